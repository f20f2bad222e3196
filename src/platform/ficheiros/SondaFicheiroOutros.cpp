// What only trying tells of a target, on systems other than Windows.

#include "platform/ficheiros/SondaFicheiro.h"

#include "platform/sistema/ErroSistema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace m10 {

int sondarPasta(const QString& pasta)
{
    QTemporaryFile sonda(QDir(pasta).filePath(QStringLiteral(".modelo10-XXXXXX")));
    limparErroSistema();
    return sonda.open() ? 0 : ultimoErroSistema();
}

bool abertoNoutroPrograma(const QString&)
{
    return false;
}

Resultado<QByteArray> lerInicio(const QString& ficheiro, qint64 tamanho)
{
    QFile aberto(ficheiro);
    limparErroSistema();
    if (!aberto.open(QIODevice::ReadOnly)) return falhaSistema(ultimoErroSistema());
    return aberto.read(tamanho);
}

}  // namespace m10
