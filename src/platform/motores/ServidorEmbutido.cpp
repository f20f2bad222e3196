#include "platform/motores/ServidorEmbutido.h"

#include <QDir>

namespace m10 {

bool servidorEmbutido(const QString& servidor)
{
    return servidor.startsWith(PrefixoEmbutido, Qt::CaseInsensitive);
}

QString pastaEmbutida(const QString& servidor)
{
    return servidor.mid(PrefixoEmbutido.size());
}

namespace {

const QString SufixoBase = QStringLiteral(".db");

}  // namespace

QFileInfoList ficheirosBasesEmbutidas(const QString& pasta)
{
    return QDir(pasta).entryInfoList({u'*' + SufixoBase}, QDir::Files | QDir::CaseSensitive, QDir::Name);
}

QString ficheiroBaseEmbutida(const QString& pasta, const QString& nome)
{
    return QDir(pasta).absoluteFilePath(nome + SufixoBase);
}

bool existeComEsseNome(const QString& ficheiro)
{
    const QFileInfo info(ficheiro);
    return info.isFile() && QDir(info.absolutePath())
                                .entryList(QDir::Files | QDir::Hidden | QDir::System)
                                .contains(info.fileName(), Qt::CaseSensitive);
}

}  // namespace m10
