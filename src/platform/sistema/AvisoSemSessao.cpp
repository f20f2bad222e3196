#include "platform/sistema/AvisoSemSessao.h"

#include <QString>
#include <QtGlobal>

namespace m10 {

namespace {

QtMessageHandler anterior = nullptr;

void filtrar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    // Qt gives it no category of its own: only its words tell it apart.
    if (tipo == QtWarningMsg &&
        mensagem.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    anterior(tipo, contexto, mensagem);
}

}  // namespace

void calarAvisoSemSessao()
{
    if (!anterior) anterior = qInstallMessageHandler(filtrar);
}

}  // namespace m10
