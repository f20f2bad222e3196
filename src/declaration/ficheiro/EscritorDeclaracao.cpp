/*
 * Turns a run's company fields and employee totals into the declaration's bytes and saves them.
 * conteudoDeclaracao refuses, before any byte is laid out, too many employees, a writing date
 * without four year digits, company values with control characters and employee tax numbers that
 * are not LarguraNif bytes. Construtor then walks DesenhoDeclaracao record by record and writes
 * each field at its column into one buffer sized in advance. An amount too wide for its field
 * shows up only during this walk, and it stops the walk with a failure. EscreveTxt supplies the
 * clock's date and passes the bytes to the file writer.
 */
#include "declaration/ficheiro/EscritorDeclaracao.h"

#include "declaration/TextoAbreviado.h"
#include "declaration/TextoMontante.h"
#include "declaration/ficheiro/CamposRegisto.h"
#include "declaration/ficheiro/DesenhoDeclaracao.h"
#include "declaration/ficheiro/Windows1252.h"

#include <array>
#include <cstring>

namespace m10 {
namespace {

// Every failure raised in this file is a data failure.
Falha falha(const QString& descricao)
{
    return {Origem::Dados, descricao};
}

// The company values as the bytes that go into the file, by CampoDeclaracao.
using ValoresEmpresa = std::array<QByteArray, 6>;

// Each company value is converted once, before any record is written. A record field then only
// copies ready bytes. A control character stops the conversion with a failure that names the
// field's label.
Resultado<ValoresEmpresa> valoresEmpresa(const CamposDeclaracao& campos)
{
    ValoresEmpresa valores;
    for (const CampoDeclaracao parametro : ParametrosEmpresa) {
        const QString valor = valorParametro(campos, parametro);
        if (temCaracterControlo(valor)) {
            return falha(QStringLiteral("O campo \"%1\" contém caracteres de controlo (por exemplo, uma "
                                        "mudança de linha), que não podem ir para a declaração.")
                             .arg(definicaoCampo(parametro).rotulo));
        }
        // Indexed by the parameter's enum value, the same index escreverRegisto uses to read it
        // back for a ParametroEmpresa field.
        valores[static_cast<std::size_t>(parametro)] = paraWindows1252(valor);
    }
    return valores;
}

// An employee tax number is copied as it is: one that is not of LarguraNif
// characters would move every later column of its J02 record.
Estado verificarNifsFuncionarios(const TotaisDeclaracao& totais)
{
    const QVector<QString>& nifs = totais.Nifs();
    // Starts at 1 because slot 0 is the placeholder and is never declared.
    for (int slot = 1; slot <= totais.N(); ++slot) {
        const QString& nif = nifs[slot];
        if (temCaracterControlo(nif)) {
            return falha(QStringLiteral("O NIF do funcionário %1 contém caracteres de controlo (por exemplo, "
                                        "uma mudança de linha).")
                             .arg(totais.numeros()[slot]));
        }
        // Counted in Windows-1252 bytes, with a surrogate pair counting once, because that is what
        // is copied into the J02 record.
        if (bytesWindows1252(nif) != LarguraNif) {
            // The message names the employee by their payroll number, not by their slot.
            return falha(QStringLiteral("O NIF do funcionário %1 (\"%2\") não tem 9 caracteres.")
                             .arg(totais.numeros()[slot], textoAbreviado(nif)));
        }
    }
    return {};
}

// Lays the records out by the layout, straight into the file's bytes: the
// layout gives every field its width and every record its full length, and
// the values that could break them were refused before.
class Construtor {
public:
    Construtor(const CamposDeclaracao& campos, const ValoresEmpresa& empresa, const TotaisDeclaracao& totais,
               QDate dataEscrita)
        : campos_(campos), empresa_(empresa), totais_(totais), data_(dataEscrita)
    {
    }

    Resultado<QByteArray> declaracao()
    {
        const int n = totais_.N();
        // Sized exactly. With 3 employees there are 9 + 3 = 12 records of 174 bytes, so 2088
        // bytes. With no employees there are still 9 records. The layout's fields run from column
        // 1 to 172 without a gap, as coerente asserts, and the CR LF follows them.
        QByteArray bytes(numeroRegistos(n) * (LarguraRegisto + 2), Qt::Uninitialized);
        linha_ = bytes.data();
        for (const DesenhoRegisto& registo : DesenhoDeclaracao) {
            // A per-employee record repeats for slots 1 to n, and with n = 0 no J02 is written.
            // Every other record is written once, with slot 1, which its fields do not read.
            for (int slot = 1; slot <= (registo.porFuncionario ? n : 1); ++slot) {
                // On the first failure the partly written buffer is dropped.
                if (Estado escrito = escreverRegisto(registo, slot); !escrito) return escrito.falha();
            }
        }
        return bytes;
    }

private:
    // `slot`: the employee of a record with one per employee.
    Estado escreverRegisto(const DesenhoRegisto& registo, int slot)
    {
        for (const DesenhoCampo& campo : registo.campos) {
            // primeira counts from 1, so column 1 is the record's first byte.
            char* const p = linha_ + campo.primeira - 1;
            const qsizetype largura = campo.largura;
            switch (campo.conteudo) {
                case ConteudoCampo::Fixo:
                    std::memcpy(p, campo.fixo.data(), campo.fixo.size());
                    break;
                case ConteudoCampo::Espacos:
                    std::memset(p, ' ', static_cast<size_t>(largura));
                    break;
                case ConteudoCampo::Zeros:
                    std::memset(p, '0', static_cast<size_t>(largura));
                    break;
                case ConteudoCampo::DataGravacao:
                    // Each call returns the position after its digits, so the date is written in
                    // sequence as AAAAMMDD. For example, 7 March 2024 gives "20240307".
                    escreverNumero(escreverNumero(escreverNumero(p, static_cast<quint64>(data_.year()), 4),
                                                  static_cast<quint64>(data_.month()), 2),
                                   static_cast<quint64>(data_.day()), 2);
                    break;
                case ConteudoCampo::Ano:
                    escreverNumero(p, static_cast<quint64>(campos_.ano.valor()), largura);
                    break;
                case ConteudoCampo::ParametroEmpresa:
                    // The company bytes are fitted to the field's width at this point, not when
                    // they were converted.
                    escreverTexto(p, empresa_[static_cast<std::size_t>(campo.parametro)], largura);
                    break;
                case ConteudoCampo::NumeroRegisto:
                    escreverNumero(p, static_cast<quint64>(slot), largura);
                    break;
                case ConteudoCampo::NifFuncionario:
                    // Of exactly this width: checked before anything is laid out.
                    escreverWindows1252(p, totais_.Nifs()[slot]);
                    break;
                case ConteudoCampo::Montante:
                    // escreverMontante reports an amount whose cents do not fit the width.
                    // Stopping here leaves the rest of the buffer unwritten, but it is discarded
                    // anyway.
                    if (!escreverMontante(p, totais_.valores(campo.coluna)[slot], largura))
                        return montanteNaoCabe(campo, registo, slot);
                    break;
                case ConteudoCampo::Total:
                    if (!escreverMontante(p, totais_.total(campo.coluna), largura))
                        return totalNaoCabe(campo, registo);
                    break;
                case ConteudoCampo::Contagem:
                    // With 3 employees, J99 gets 3, 006 gets 8 and 999 gets 10. At the maximum of
                    // 32760, 999 gets 32767.
                    escreverNumero(p, static_cast<quint64>(totais_.N() + campo.maisFuncionarios), largura);
                    break;
            }
        }
        // The CR LF goes right after column 172, and linha_ then moves 174 bytes to the next
        // record's start.
        linha_[LarguraRegisto] = '\r';
        linha_[LarguraRegisto + 1] = '\n';
        linha_ += LarguraRegisto + 2;
        return {};
    }

    // Names the employee by number and tax number, with the exact amount that overflowed and the
    // width it had to fit.
    Falha montanteNaoCabe(const DesenhoCampo& campo, const DesenhoRegisto& registo, int slot) const
    {
        return falha(
            QStringLiteral("O valor de %1 do funcionário %2 (NIF %3), %4 €, não cabe nas %5 posições "
                           "do registo %6.")
                .arg(nomeColuna(campo.coluna), totais_.numeros()[slot], totais_.Nifs()[slot],
                     textoMontante(totais_.valores(campo.coluna)[slot], EstiloMontante::Exato),
                     QString::number(campo.largura), QLatin1StringView(registo.tipo)));
    }

    Falha totalNaoCabe(const DesenhoCampo& campo, const DesenhoRegisto& registo) const
    {
        return falha(QStringLiteral("O total de %1, %2 €, não cabe nas %3 posições do registo %4.")
                         .arg(nomeColuna(campo.coluna),
                              textoMontante(totais_.total(campo.coluna), EstiloMontante::Exato),
                              QString::number(campo.largura), QLatin1StringView(registo.tipo)));
    }

    const CamposDeclaracao& campos_;
    const ValoresEmpresa& empresa_;
    const TotaisDeclaracao& totais_;
    const QDate data_;
    char* linha_ = nullptr;  // in the file's bytes, where the record being laid out begins
};

}  // namespace

Resultado<QByteArray> conteudoDeclaracao(const CamposDeclaracao& campos, const TotaisDeclaracao& totais,
                                         QDate dataEscrita)
{
    // Checked first: past this maximum the counts N + 5 and N + 7 would no longer be 16-bit
    // numbers.
    if (totais.N() > MaximoFuncionariosDeclaracao) return falhaDemasiadosFuncionarios();
    // The year must fit the four digits that DataGravacao writes.
    if (!dataEscrita.isValid() || dataEscrita.year() < 1 || dataEscrita.year() > 9999) {
        return falha(QStringLiteral("A data de escrita da declaração não é válida."));
    }
    const Resultado<ValoresEmpresa> empresa = valoresEmpresa(campos);
    if (!empresa) return empresa.falha();
    // Company values are checked before tax numbers, so a bad company value is the failure
    // reported first.
    if (Estado nifs = verificarNifsFuncionarios(totais); !nifs) return nifs.falha();
    return Construtor(campos, *empresa, totais, dataEscrita).declaracao();
}

Estado EscreveTxt(const CamposDeclaracao& campos, const TotaisDeclaracao& totais, const Relogio& relogio,
                  GravadorFicheiro& gravador)
{
    // Nothing is saved unless the whole content was built.
    const Resultado<QByteArray> conteudo = conteudoDeclaracao(campos, totais, relogio.hoje());
    if (!conteudo) return conteudo.falha();
    return gravador.gravar(campos.ficheiro, *conteudo);
}

}  // namespace m10
