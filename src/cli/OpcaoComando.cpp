/*
 * Builds a subcommand's help from its list of OpcaoComando: the line of use, the list of options
 * with their texts wrapped and aligned at one column, and the phrase naming the repeatable
 * options. comAjuda and naLinhaDeUso change a copy and return it, so a shared option can be worded
 * or placed differently per command and the shared row itself is left untouched.
 */
#include "cli/OpcaoComando.h"

#include <QStringList>

namespace m10 {
namespace {

// Where each option's text begins; a longer name and value take a line of their own.
constexpr qsizetype ColunaTexto = 24;
// How long a line of an option's text may be; a longer one is broken at a blank.
constexpr qsizetype LarguraTexto = 73;

QString quebrarLinhas(const QString& texto)
{
    QStringList linhas;
    for (QString linha : texto.split(u'\n')) {
        // lastIndexOf searches backwards from index 73, so each piece cut off holds at most 73
        // characters. A line with no space there, or with one only at index 0, is kept whole even
        // though it is longer.
        while (linha.size() > LarguraTexto) {
            qsizetype quebra = linha.lastIndexOf(u' ', LarguraTexto);
            if (quebra <= 0) break;
            linhas.append(linha.left(quebra));
            linha = linha.mid(quebra + 1);
        }
        linhas.append(linha);
    }
    return linhas.join(u'\n');
}

QString linhasOpcao(const QString& uso, const QString& texto)
{
    QString linhas = QStringLiteral("  ") + uso;
    // Two indent spaces plus the name and value, plus a two-space gap, must fit in 24 columns. "
    // --ano AAAA" (12) is padded to 24. "  --tempo-limite SEGUNDOS" (25, plus 2 is 27) is longer,
    // so its text starts on the next line after 24 spaces.
    if (linhas.size() + 2 > ColunaTexto)
        linhas += u'\n' + QString(ColunaTexto, u' ');
    else
        linhas = linhas.leftJustified(ColunaTexto);
    // Every line of the wrapped text after the first gets the 24-space indent, so the whole text
    // lines up in one column.
    linhas += quebrarLinhas(texto).replace(u'\n', u'\n' + QString(ColunaTexto, u' '));
    return linhas + u'\n';
}

}  // namespace

OpcaoComando OpcaoComando::comAjuda(const QString& texto) const
{
    OpcaoComando outra = *this;
    outra.ajuda = texto;
    return outra;
}

OpcaoComando OpcaoComando::naLinhaDeUso(NaLinhaDeUso comoSeMostra) const
{
    OpcaoComando outra = *this;
    outra.uso = comoSeMostra;
    return outra;
}

QString textoUso(const QList<OpcaoComando>& opcoes, const QString& posicionais)
{
    QStringList partes;
    if (!posicionais.isEmpty()) partes.append(posicionais);
    bool resumidas = false;
    for (const OpcaoComando& opcao : opcoes) {
        QString opcaoComValor = QStringLiteral("--") + opcao.nome;
        if (!opcao.valor.isEmpty()) opcaoComValor += u' ' + opcao.valor;
        switch (opcao.uso) {
            case NaLinhaDeUso::Resumida:
                resumidas = true;
                break;
            case NaLinhaDeUso::Obrigatoria:
                partes.append(opcaoComValor);
                // A required repeatable option is shown once plain and once bracketed with "...",
                // for example "--base-dados NOME [--base-dados NOME ...]".
                if (opcao.repetivel) partes.append(u'[' + opcaoComValor + QStringLiteral(" ...]"));
                break;
            case NaLinhaDeUso::Opcional:
                partes.append(u'[' + opcaoComValor +
                              (opcao.repetivel ? QStringLiteral(" ...]") : QStringLiteral("]")));
                break;
        }
    }
    // However many Resumida options there are, they produce a single "[opções]" at the end.
    if (resumidas) partes.append(QStringLiteral("[opções]"));
    return partes.join(u' ');
}

QString ajudaOpcoes(const QList<OpcaoComando>& opcoes)
{
    QString texto;
    for (const OpcaoComando& opcao : opcoes) {
        // Every listed option needs a help text, so a shared option whose text is empty must
        // receive one through comAjuda before it is listed.
        Q_ASSERT(!opcao.ajuda.isEmpty());
        const QString nome = QStringLiteral("--") + opcao.nome;
        texto += linhasOpcao(opcao.valor.isEmpty() ? nome : nome + u' ' + opcao.valor, opcao.ajuda);
    }
    return texto + linhasOpcao(QStringLiteral("-h, --help"), QStringLiteral("Mostra esta ajuda."));
}

QString textoRepetiveis(const QList<OpcaoComando>& opcoes)
{
    QStringList nomes;
    for (const OpcaoComando& opcao : opcoes) {
        if (opcao.repetivel) nomes.append(QStringLiteral("--") + opcao.nome);
    }
    // Zero names give the empty text and one gives that name alone. Three give "--a, --b e --c":
    // every name but the last joined by ", ", then " e " and the last.
    if (nomes.size() < 2) return nomes.join(QString());
    const QString ultimo = nomes.takeLast();
    return nomes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

}  // namespace m10
