/*
 * Tells an embedded-engine server name by its prefix, ignoring case, and strips that prefix to
 * give the folder.
 */
#include "platform/ServidorEmbutido.h"

namespace m10 {

bool servidorEmbutido(const QString& servidor)
{
    return servidor.startsWith(PrefixoEmbutido, Qt::CaseInsensitive);
}

QString pastaEmbutida(const QString& servidor)
{
    return servidor.mid(PrefixoEmbutido.size());
}

}  // namespace m10
