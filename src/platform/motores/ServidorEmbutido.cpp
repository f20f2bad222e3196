/*
 * Recognises a server name that points at the embedded engine and splits off its folder. It maps
 * between a folder's files and database names by the exact, case-sensitive ".db" suffix.
 */
#include "platform/motores/ServidorEmbutido.h"

#include <QDir>

namespace m10 {

bool servidorEmbutido(const QString& servidor)
{
    return servidor.startsWith(PrefixoEmbutido, Qt::CaseInsensitive);
}

QString pastaEmbutida(const QString& servidor)
{
    // Cuts by the prefix's length alone, so any casing of it works. Example: "SQLite:/dados" gives
    // "/dados".
    return servidor.mid(PrefixoEmbutido.size());
}

namespace {

const QString SufixoBase = QStringLiteral(".db");

}  // namespace

QFileInfoList ficheirosBasesEmbutidas(const QString& pasta)
{
    // Filtered by hand: a name filter is a regular expression (docs/CONVENCOES.md).
    QFileInfoList bases;
    for (const QFileInfo& ficheiro : QDir(pasta).entryInfoList(QDir::Files, QDir::Name)) {
        if (ficheiro.fileName().endsWith(SufixoBase, Qt::CaseSensitive)) bases.append(ficheiro);
    }
    return bases;
}

QString ficheiroBaseEmbutida(const QString& pasta, const QString& nome)
{
    return QDir(pasta).absoluteFilePath(nome + SufixoBase);
}

bool existeComEsseNome(const QString& ficheiro)
{
    const QFileInfo info(ficheiro);
    // isFile alone would accept UP.DB asked for as up.db on a file system that ignores case;
    // comparing against the listed names case-sensitively refuses it.
    return info.isFile() && QDir(info.absolutePath())
                                .entryList(QDir::Files | QDir::Hidden | QDir::System)
                                .contains(info.fileName(), Qt::CaseSensitive);
}

}  // namespace m10
