#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringView>

namespace m10 {

// What makes a server name "sqlite:FOLDER" name the embedded engine, where
// each FOLDER/NAME.db is the database NAME.
inline constexpr QStringView PrefixoEmbutido = u"sqlite:";

// Whether a server name names the embedded engine.
bool servidorEmbutido(const QString& servidor);
// The folder of an embedded engine's server name.
QString pastaEmbutida(const QString& servidor);

// The files of a folder's databases, in name order, and the file of one of
// them. A name ends in exactly ".db", on a system whose file names ignore
// case as on one whose names keep it: every database listed opens, and one
// that opens is listed.
QFileInfoList ficheirosBasesEmbutidas(const QString& pasta);
QString ficheiroBaseEmbutida(const QString& pasta, const QString& nome);
// Whether the folder holds a file of exactly that name, case included.
bool existeComEsseNome(const QString& ficheiro);

}  // namespace m10
