#include "cli/OpcaoComando.h"

#include <QStringList>

namespace m10 {
namespace {

// Where each option's text begins; a longer name and value take a line of their own.
constexpr qsizetype ColunaTexto = 24;

QString linhasOpcao(const QString& uso, const QString& texto)
{
    QString linhas = QStringLiteral("  ") + uso;
    if (linhas.size() + 2 > ColunaTexto)
        linhas += u'\n' + QString(ColunaTexto, u' ');
    else
        linhas = linhas.leftJustified(ColunaTexto);
    linhas += QString(texto).replace(u'\n', u'\n' + QString(ColunaTexto, u' '));
    return linhas + u'\n';
}

}  // namespace

OpcaoComando OpcaoComando::comAjuda(const QString& texto) const
{
    OpcaoComando outra = *this;
    outra.ajuda = texto;
    return outra;
}

QString ajudaOpcoes(const QList<OpcaoComando>& opcoes)
{
    QString texto;
    for (const OpcaoComando& opcao : opcoes) {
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
    if (nomes.size() < 2) return nomes.join(QString());
    const QString ultimo = nomes.takeLast();
    return nomes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

}  // namespace m10
