#pragma once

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

}  // namespace m10
