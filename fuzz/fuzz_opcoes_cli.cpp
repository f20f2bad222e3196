// Any argument list given to modelo10-cli, read and never run: a run could
// reach a server or write files. Either a clear message and status 2, or
// options that would run.

#include "cli/CodigoSaida.h"
#include "cli/LinhaComandos.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace m10;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Reading the options may look at the files they name: only here.
    static const QTemporaryDir pasta;
    if (!pasta.isValid() || !QDir::setCurrent(pasta.path())) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    // Arguments as the system hands them over: separated by NULs.
    QStringList argumentos{QStringLiteral("modelo10-cli")};
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    for (const QByteArray& argumento : bytes.split('\0')) {
        // A path leading out of the scratch folder could name a device.
        if (argumento.contains('/')) return 0;
        argumentos.append(QString::fromUtf8(argumento));
    }
    const Estado lido = lerLinhaComandos(argumentos);
    if (!lido && (codigoSaida(lido.falha()) != SaidaUtilizacao || lido.falha().descricao.trimmed().isEmpty()))
        std::abort();
    return 0;
}
