#include "gui/JanelaProgresso.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>

namespace m10 {

namespace {

constexpr int PassosPorBase = 1000;
// Past about this many characters a list of databases is cut.
constexpr int LarguraNomes = 60;

}  // namespace

JanelaProgresso::JanelaProgresso(QWidget* pai, std::chrono::milliseconds espera, int totalBases)
    : QProgressDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Modelo 10"));
    setWindowModality(Qt::ApplicationModal);
    setCancelButtonText(QStringLiteral("Cancelar"));
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(static_cast<int>(espera.count()));
    setRange(0, std::max(1, totalBases) * PassosPorBase);
    setValue(0);
}

void JanelaProgresso::mostrar(const Progresso& p)
{
    QString texto = (p.ligada ? QStringLiteral("A ler a base de dados %1 (%2 de %3)")
                              : QStringLiteral("A ligar à base de dados %1 (%2 de %3)…"))
                        .arg(p.nomeBase)
                        .arg(p.base)
                        .arg(p.totalBases);
    int passo = 0;
    if (p.totalFuncionarios > 0) {
        texto += QStringLiteral("\nFuncionário %1 de %2").arg(p.funcionario).arg(p.totalFuncionarios);
        passo = static_cast<int>(qint64{p.funcionario} * (PassosPorBase - 1) / p.totalFuncionarios);
    }
    setLabelText(texto);
    // Never back to the minimum, which would restart the wait before showing.
    setValue(std::max(1, (p.base - 1) * PassosPorBase + passo));
}

void JanelaProgresso::mostrar(const ProgressoLote& p)
{
    const bool verificacao = p.fase == ProgressoLote::Fase::Verificacao;
    QString texto = (verificacao ? QStringLiteral("A verificar a base de dados %1 (%2 de %3)…")
                                 : QStringLiteral("A declarar a empresa %1 (%2 de %3)…"))
                        .arg(p.nome)
                        .arg(p.posicao)
                        .arg(p.total);
    // The clerk knows the companies by their databases, not by their tax numbers.
    if (!p.bases.isEmpty()) {
        const QString bases = fontMetrics().elidedText(p.bases.join(QStringLiteral(", ")), Qt::ElideRight,
                                                       fontMetrics().averageCharWidth() * LarguraNomes);
        texto += (p.bases.size() == 1 ? QStringLiteral("\nA ler a base de dados %1")
                                      : QStringLiteral("\nA ler as bases de dados %1"))
                     .arg(bases);
    }
    setLabelText(texto);
    // Only what is done moves the bar: with several read at once, what was
    // begun would run it ahead and leave it standing there.
    const qint64 feitos = p.terminados;
    const qint64 total = std::max(1, p.total);
    const qint64 quarto = maximum() / 4;
    const qint64 valor =
        verificacao ? feitos * quarto / total : quarto + feitos * (maximum() - quarto) / total;
    // Never back to the minimum, which would restart the wait before showing.
    setValue(static_cast<int>(std::max<qint64>(1, valor)));
}

void JanelaProgresso::respirar()
{
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void JanelaProgresso::reject()
{
    cancel();
}

void JanelaProgresso::closeEvent(QCloseEvent* evento)
{
    evento->ignore();
    cancel();
}

}  // namespace m10
