/*
 * Builds a wait that keeps processing events other than user input, which stays queued meanwhile.
 */
#include "platform/motores/EsperaBd.h"

#include <QCoreApplication>

namespace m10 {

EsperaBd esperaSemInteracao()
{
    EsperaBd espera;
    espera.processarEventos = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return espera;
}

}  // namespace m10
