/*
 * Builds a declaration file's bytes and hands them to a saver. conteudoDeclaracao first checks the
 * employee count, the date, the company values and each employee's tax number. It then writes
 * records 001 to 005, J01, one J02 per employee, J99, 006 and 999, in that order, through
 * Construtor. Each record must be exactly LarguraRegisto bytes and is followed by CR LF. Any
 * failure returns at once through M10_TENTA, so content is returned only when every record was
 * built.
 */
#include "declaration/EscritorDeclaracao.h"

#include "declaration/CamposRegisto.h"
#include "declaration/TextoAbreviado.h"
#include "declaration/Windows1252.h"

#include <QByteArrayView>

#include <cstring>

namespace m10 {
namespace {

// Every record is 172 bytes before its CR LF, and each record's pieces below add up to it. For
// example, 001 is 3 + 7 + 4 + 2 + 2 + 154.
constexpr qsizetype LarguraRegisto = 172;
constexpr qsizetype LarguraNif = 9;

Falha falha(const QString& descricao)
{
    return {Origem::Dados, descricao};
}

// The window's values as the bytes that go into the file.
struct ValoresEmpresa {
    QByteArray ano;
    QByteArray nif;
    QByteArray repFinancas;
    QByteArray nifToc;
    QByteArray nifRepLegal;
};

Resultado<ValoresEmpresa> valoresEmpresa(const CamposDeclaracao& campos)
{
    // Control characters are refused before conversion. A line break inside a value would split
    // its record across lines.
    for (const CampoDeclaracao parametro : ParametrosEmpresa) {
        if (temCaracterControlo(valorParametro(campos, parametro))) {
            return falha(QStringLiteral("O campo \"%1\" contém caracteres de controlo (por exemplo, uma "
                                        "mudança de linha), que não podem ir para a declaração.")
                             .arg(definicaoCampo(parametro).rotulo));
        }
    }
    // The year is written as it is with fixo, so only fechaRegisto checks its width. The other
    // values are cut or space-filled to their columns by texto.
    return ValoresEmpresa{campos.ano.texto().toLatin1(), paraWindows1252(campos.nif),
                          paraWindows1252(campos.repFinancas), paraWindows1252(campos.nifToc),
                          paraWindows1252(campos.nifRepLegal)};
}

// An employee tax number is copied as it is: one that is not of 9 characters
// would move every later column of its J02 record.
Estado verificaNifsFuncionarios(const TotaisDeclaracao& totais)
{
    const QVector<QString>& nifs = totais.Nifs();
    // Slots run from 1 to N, the numbering the J02 records use.
    for (int slot = 1; slot <= totais.N(); ++slot) {
        const QString& nif = nifs[slot];
        if (temCaracterControlo(nif)) {
            return falha(QStringLiteral("O NIF do funcionário %1 contém caracteres de controlo (por exemplo, "
                                        "uma mudança de linha).")
                             .arg(totais.numeros()[slot]));
        }
        // The length is counted in Windows-1252 bytes because windows1252() copies the number into
        // J02 without cutting or padding.
        if (bytesWindows1252(nif) != LarguraNif) {
            return falha(QStringLiteral("O NIF do funcionário %1 (\"%2\") não tem 9 caracteres.")
                             .arg(totais.numeros()[slot], textoAbreviado(nif)));
        }
    }
    return {};
}

// Builds each record in a buffer of exactly one record, so one that would come
// out too long is caught rather than overrunning, and checks its width before
// adding it and its line end to the file's bytes.
class Construtor {
public:
    Construtor(const TotaisDeclaracao& totais, qsizetype registos) : totais_(totais)
    {
        bytes_.reserve(registos * (LarguraRegisto + 2));
    }

    // Resets the count and writes the type. Only the pointer is kept, for messages, so it must
    // stay valid while the record is built.
    void novoRegisto(const char* tipo)
    {
        tamanho_ = 0;
        tipo_ = tipo;
        fixo(tipo);
    }

    void fixo(QByteArrayView texto)
    {
        // Once reserva refuses, writers skip writing but their size is still counted. An overlong
        // record is then reported by fechaRegisto instead of being written past linha_.
        if (char* p = reserva(texto.size())) std::memcpy(p, texto.data(), static_cast<size_t>(texto.size()));
    }
    void windows1252(QStringView texto)
    {
        if (char* p = reserva(bytesWindows1252(texto))) escreveWindows1252(p, texto);
    }
    void repete(char c, qsizetype vezes)
    {
        if (char* p = reserva(vezes)) std::memset(p, c, static_cast<size_t>(vezes));
    }
    void texto(QByteArrayView valor, qsizetype largura)
    {
        if (char* p = reserva(largura)) escreveTexto(p, valor, largura);
    }
    void numero(quint64 valor, qsizetype largura)
    {
        if (char* p = reserva(largura)) escreveNumero(p, valor, largura);
    }

    Estado montanteFuncionario(Coluna coluna, int slot, qsizetype largura)
    {
        const Moeda valor = totais_.valores(coluna)[slot];
        char* p = reserva(largura);
        // A null p means the record is already too long, and success lets fechaRegisto report it.
        // Only an amount too wide for its own column fails here.
        if (!p || escreveMontante(p, valor, largura)) return {};
        return falha(
            QStringLiteral("O valor de %1 do funcionário %2 (NIF %3), %4 €, não cabe nas %5 posições "
                           "do registo %6.")
                .arg(nomeColuna(coluna), totais_.numeros()[slot], totais_.Nifs()[slot], valor.textoEuros(),
                     QString::number(largura), QLatin1StringView(tipo_)));
    }

    Estado total(Coluna coluna, qsizetype largura)
    {
        const Moeda valor = totais_.total(coluna);
        char* p = reserva(largura);
        // Same rule as montanteFuncionario, for a column's total over all employees.
        if (!p || escreveMontante(p, valor, largura)) return {};
        return falha(QStringLiteral("O total de %1, %2 €, não cabe nas %3 posições do registo %4.")
                         .arg(nomeColuna(coluna), valor.textoEuros(), QString::number(largura),
                              QLatin1StringView(tipo_)));
    }

    Estado fechaRegisto()
    {
        // A record whose pieces do not add up to 172 stops here, before any of it reaches bytes_.
        if (tamanho_ != LarguraRegisto) {
            return falha(QStringLiteral("Erro interno: o registo %1 da declaração ficou com %2 caracteres em "
                                        "vez de %3.")
                             .arg(QLatin1StringView(tipo_))
                             .arg(tamanho_)
                             .arg(LarguraRegisto));
        }
        // CR LF goes into the two spare bytes of linha_, so a record and its line end are appended
        // in one call.
        linha_[LarguraRegisto] = '\r';
        linha_[LarguraRegisto + 1] = '\n';
        bytes_.append(linha_, LarguraRegisto + 2);
        return {};
    }

    QByteArray bytes() && { return std::move(bytes_); }

private:
    // Room for `n` more bytes of the record, or null once it is too long (the
    // size is still counted, for the message).
    char* reserva(qsizetype n)
    {
        const qsizetype inicio = tamanho_;
        tamanho_ += n;
        // Example: at 170 bytes, reserva(4) counts 174 and returns null. Later calls keep
        // counting, so the message gives the full size.
        return tamanho_ <= LarguraRegisto ? linha_ + inicio : nullptr;
    }

    const TotaisDeclaracao& totais_;
    QByteArray bytes_;
    char linha_[LarguraRegisto + 2];
    qsizetype tamanho_ = 0;
    const char* tipo_ = "";
};

// Ends the enclosing function with the failure, so no later record is built.
#define M10_TENTA(expressao)                  \
    do {                                      \
        const Estado estado_ = (expressao);   \
        if (!estado_) return estado_.falha(); \
    } while (false)

}  // namespace

Resultado<QByteArray> conteudoDeclaracao(const CamposDeclaracao& campos, const TotaisDeclaracao& totais,
                                         QDate dataEscrita)
{
    const int n = totais.N();
    if (n > MaximoFuncionariosDeclaracao) return falhaDemasiadosFuncionarios();
    // Years 1 to 9999 fit the 4-digit column, and numero zero-fills shorter ones: 999 becomes
    // "0999".
    if (!dataEscrita.isValid() || dataEscrita.year() < 1 || dataEscrita.year() > 9999) {
        return falha(QStringLiteral("A data de escrita da declaração não é válida."));
    }
    const Resultado<ValoresEmpresa> lidos = valoresEmpresa(campos);
    if (!lidos) return lidos.falha();
    const ValoresEmpresa& empresa = *lidos;
    M10_TENTA(verificaNifsFuncionarios(totais));

    // n + 9 records: the nine fixed ones plus one J02 per employee.
    Construtor r(totais, n + 9);

    r.novoRegisto("001");
    r.fixo("ASCII12");
    r.numero(static_cast<quint64>(dataEscrita.year()), 4);
    r.numero(static_cast<quint64>(dataEscrita.month()), 2);
    r.numero(static_cast<quint64>(dataEscrita.day()), 2);
    r.repete(' ', 154);
    M10_TENTA(r.fechaRegisto());

    r.novoRegisto("002");
    r.fixo("DANUAL");
    // texto cuts a longer value at 9 bytes and space-fills a shorter one, here and in 003 and J01.
    r.texto(empresa.nif, 9);
    r.fixo(empresa.ano);
    r.fixo("0101");
    r.fixo(empresa.ano);
    r.fixo("1231");
    r.fixo(empresa.ano);
    r.fixo("EUR");
    r.repete(' ', 131);
    M10_TENTA(r.fechaRegisto());

    // The legal representative comes before the accountant here.
    r.novoRegisto("003");
    r.texto(empresa.repFinancas, 4);
    r.fixo("000000000000000001000000000");
    r.texto(empresa.nifRepLegal, 9);
    r.texto(empresa.nifToc, 9);
    r.fixo("  00000000");
    r.repete(' ', 110);
    M10_TENTA(r.fechaRegisto());

    r.novoRegisto("004");
    r.fixo("0000000001000000");
    r.repete(' ', 153);
    M10_TENTA(r.fechaRegisto());

    r.novoRegisto("005");
    r.fixo("001");
    r.repete(' ', 166);
    M10_TENTA(r.fechaRegisto());

    r.novoRegisto("J01");
    r.texto(empresa.nif, 9);
    r.fixo(empresa.ano);
    r.repete('0', 6 * 13);
    M10_TENTA(r.total(Coluna::Retencoes, 13));
    r.repete('0', 3 * 13);
    M10_TENTA(r.total(Coluna::Quotizacoes, 13));
    r.repete(' ', 13);
    M10_TENTA(r.fechaRegisto());

    // One J02 per employee, with its slot written as its number in 7 digits.
    for (int slot = 1; slot <= n; ++slot) {
        r.novoRegisto("J02");
        r.numero(static_cast<quint64>(slot), 7);
        // Copied unpadded. The check on 9 bytes keeps every later column of J02 in place.
        r.windows1252(totais.Nifs()[slot]);
        r.repete('0', 20);
        M10_TENTA(r.montanteFuncionario(Coluna::Rendimentos, slot, 14));
        r.fixo("H  C ");
        M10_TENTA(r.montanteFuncionario(Coluna::Retencoes, slot, 13));
        M10_TENTA(r.montanteFuncionario(Coluna::Contribuicoes, slot, 13));
        r.repete('0', 13);
        M10_TENTA(r.montanteFuncionario(Coluna::Quotizacoes, slot, 13));
        r.repete(' ', 62);
        M10_TENTA(r.fechaRegisto());
    }

    // The same retention total fills three positions.
    r.novoRegisto("J99");
    M10_TENTA(r.total(Coluna::Retencoes, 15));
    M10_TENTA(r.total(Coluna::Retencoes, 15));
    M10_TENTA(r.total(Coluna::Retencoes, 15));
    M10_TENTA(r.total(Coluna::Rendimentos, 15));
    r.repete('0', 15);
    M10_TENTA(r.total(Coluna::Contribuicoes, 14));
    r.repete('0', 14);
    M10_TENTA(r.total(Coluna::Quotizacoes, 14));
    // The employee count, in the same 7 digits as each J02 number.
    r.numero(static_cast<quint64>(n), 7);
    r.repete(' ', 45);
    M10_TENTA(r.fechaRegisto());

    // Records 004 to 006, and every record but 001 and 999.
    r.novoRegisto("006");
    // Example: with 2 employees, 004, 005, J01, two J02, J99 and 006 make 7, that is n + 5.
    r.numero(static_cast<quint64>(n + 5), 9);
    r.repete(' ', 160);
    M10_TENTA(r.fechaRegisto());

    r.novoRegisto("999");
    // With 2 employees the file has 11 records. Leaving out 001 and 999 gives 9, that is n + 7.
    r.numero(static_cast<quint64>(n + 7), 9);
    r.repete(' ', 160);
    M10_TENTA(r.fechaRegisto());

    return std::move(r).bytes();
}

Estado EscreveTxt(const CamposDeclaracao& campos, const TotaisDeclaracao& totais, const Relogio& relogio,
                  GravadorFicheiro& gravador)
{
    // The date comes from the clock here. If building fails, the saver is never called.
    const Resultado<QByteArray> conteudo = conteudoDeclaracao(campos, totais, relogio.hoje());
    if (!conteudo) return conteudo.falha();
    return gravador.gravar(campos.ficheiro, *conteudo);
}

}  // namespace m10
