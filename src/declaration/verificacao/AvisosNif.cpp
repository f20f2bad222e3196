/*
 * Finds what a declaration's tax numbers, tax-office code and year draw a warning for, and turns
 * it into text or a strict refusal. verificarNifs fills an AvisosNif from the company values and
 * the totals' slots; repetidos is filled apart, from nifsRepetidos over the totals and each slot's
 * database. recusaEstrita decides from a filled AvisosNif, and texto, tipos and breve render it at
 * three lengths.
 */
#include "declaration/verificacao/AvisosNif.h"

#include "declaration/TextoAbreviado.h"
#include "declaration/verificacao/AnoPosterior.h"
#include "declaration/verificacao/NifValido.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace m10 {

bool repFinancasValida(QAnyStringView codigo)
{
    // Size is in code units; in UTF-8 a non-ASCII character takes more bytes, but each of them
    // fails the digit test anyway.
    if (codigo.size() != 4) return false;
    return codigo.visit([](auto texto) {
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const auto c = texto[i];
            // Views of QChar compare through unicode(); views of bytes compare the char directly.
            if constexpr (requires { c.unicode(); }) {
                if (c.unicode() < u'0' || c.unicode() > u'9') return false;
            } else {
                if (c < '0' || c > '9') return false;
            }
        }
        return true;
    });
}

AvisosNif verificarNifs(const CamposDeclaracao& campos, const TotaisDeclaracao& totais, QDate gravacao)
{
    AvisosNif avisos;
    // The company's own tax numbers.
    for (const CampoDeclaracao campo :
         {CampoDeclaracao::Nif, CampoDeclaracao::NifToc, CampoDeclaracao::NifRepLegal}) {
        const QString nif = valorParametro(campos, campo);
        // An empty value also fails nifValido, as its size is not nine, so a missing company
        // number is listed and shown as "(vazio)".
        if (!nifValido(nif)) avisos.nifs.append({nif, definicaoCampo(campo).nome.toString()});
    }
    // Set only when invalid, so an empty optional means the code passed.
    if (!repFinancasValida(campos.repFinancas)) avisos.repFinancas = campos.repFinancas;
    avisos.ano = anoPosterior(campos.ano.valor(), gravacao);

    QSet<std::pair<QString, QString>> vistos;
    const QVector<QString>& nifs = totais.Nifs();
    const QVector<QString>& numeros = totais.numeros();
    // Slots run from 1 to N; slot 0 is never read.
    for (int slot = 1; slot <= totais.N(); ++slot) {
        if (nifValido(nifs[slot])) continue;
        // Keyed by employee number and tax number together: the same employee read twice is named
        // once, while one tax number under two employee numbers is named for each.
        if (vistos.contains({numeros[slot], nifs[slot]})) continue;
        vistos.insert({numeros[slot], nifs[slot]});
        avisos.nifs.append({nifs[slot], QStringLiteral("funcionário %1").arg(numeros[slot])});
    }
    return avisos;
}

QList<NifRepetido> nifsRepetidos(const TotaisDeclaracao& totais, const QStringList& bases)
{
    QList<NifRepetido> porNif;
    QHash<QString, qsizetype> posicao;
    const QVector<QString>& nifs = totais.Nifs();
    const QVector<QString>& numeros = totais.numeros();
    for (int slot = 1; slot <= totais.N(); ++slot) {
        // operator[] inserts 0 for a number not yet seen, which is why positions are stored from
        // 1.
        qsizetype& onde = posicao[nifs[slot]];
        if (onde == 0) {
            porNif.append({nifs[slot], {}});
            onde = porNif.size();  // 1-based: 0 is "not yet seen"
        }
        // value gives an empty name when bases has no entry for this slot.
        porNif[onde - 1].registos.append({numeros[slot], bases.value(slot - 1)});
    }
    QList<NifRepetido> repetidos;
    for (NifRepetido& nif : porNif) {
        // porNif is discarded afterwards, so its entries are moved rather than copied.
        if (nif.registos.size() > 1) repetidos.append(std::move(nif));
    }
    return repetidos;
}

std::optional<Falha> recusaEstritaDosValores(const CamposDeclaracao& campos, QDate gravacao)
{
    // Empty totals leave only the company values and the year to judge.
    return recusaEstrita(verificarNifs(campos, TotaisDeclaracao(), gravacao));
}

std::optional<Falha> recusaEstrita(const AvisosNif& avisos)
{
    if (!avisos.recusaEstrito()) return std::nullopt;
    // When both a number and the year are at fault, the reason names the number.
    const QString razao = !avisos.nifs.isEmpty() || avisos.repFinancas
                              ? QStringLiteral("um número que não passa a verificação")
                              : QStringLiteral("um ano posterior ao da data de gravação");
    return Falha{Origem::Dados,
                 avisos.texto() + u'\n' +
                     QStringLiteral("Com --estrito, %1 é um erro: nenhum ficheiro foi gravado.").arg(razao)};
}

QString AvisosNif::breve() const
{
    // The year's words are used only when the year is the sole refused cause; a bad tax-office
    // code alone still reads as an invalid tax number.
    return nifs.isEmpty() && !repFinancas && ano ? TextoAnoPosterior : TextoNifInvalido;
}

QString AvisosNif::tipos() const
{
    QStringList partes;
    if (!nifs.isEmpty()) partes.append(TextoNifInvalido);
    if (repFinancas) partes.append(TextoRepFinancasInvalida);
    if (ano) partes.append(TextoAnoPosterior);
    if (!repetidos.isEmpty()) partes.append(TextoNifRepetido);
    return partes.join(QStringLiteral(", "));
}

QString AvisosNif::texto() const
{
    QStringList linhas;
    if (!nifs.isEmpty()) {
        linhas.append(nifs.size() == 1 ? QStringLiteral("Atenção: este NIF não é válido:")
                                       : QStringLiteral("Atenção: estes NIF não são válidos:"));
        // Example: 13 invalid numbers list the first 10, then "e mais 3.".
        for (qsizetype i = 0; i < nifs.size() && i < MaximoListados; ++i) {
            const QString nif =
                nifs[i].nif.isEmpty() ? QStringLiteral("(vazio)") : textoAbreviado(nifs[i].nif);
            linhas.append(QStringLiteral("  %1 (%2)").arg(nif, nifs[i].dono));
        }
        if (nifs.size() > MaximoListados)
            linhas.append(QStringLiteral("  e mais %1.").arg(nifs.size() - MaximoListados));
    }
    if (repFinancas) {
        linhas.append(
            QStringLiteral("Atenção: o código da Repartição de Finanças (\"%1\") não tem 4 algarismos.")
                .arg(textoAbreviado(*repFinancas)));
    }
    if (ano) linhas.append(QStringLiteral("Atenção: %1.").arg(*ano));
    if (!repetidos.isEmpty()) {
        linhas.append(repetidos.size() == 1
                          ? QStringLiteral("Atenção: este NIF está em mais de um registo J02:")
                          : QStringLiteral("Atenção: estes NIF estão em mais de um registo J02:"));
        for (qsizetype i = 0; i < repetidos.size() && i < MaximoListados; ++i) {
            QStringList registos;
            const QList<RegistoNif>& deste = repetidos[i].registos;
            // Each number's records are capped at the same limit, independently of the limit on
            // numbers.
            for (qsizetype r = 0; r < deste.size() && r < MaximoListados; ++r) {
                registos.append(QStringLiteral("funcionário %1 (base de dados %2)")
                                    .arg(textoAbreviado(deste[r].numero), deste[r].base));
            }
            if (deste.size() > MaximoListados)
                registos.append(QStringLiteral("e mais %1").arg(deste.size() - MaximoListados));
            linhas.append(
                QStringLiteral("  %1: %2").arg(repetidos[i].nif, registos.join(QStringLiteral(", "))));
        }
        if (repetidos.size() > MaximoListados)
            linhas.append(QStringLiteral("  e mais %1.").arg(repetidos.size() - MaximoListados));
    }
    // With nothing set, no line is added and the text is empty.
    return linhas.join(u'\n');
}

}  // namespace m10
