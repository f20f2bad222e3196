#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace m10 {

// A declaration for a year after the date it is written: the year has not
// ended, so its income cannot all be known. The run and the file check say
// it in these words: a warning, an error with --estrito.
std::optional<QString> anoPosterior(int ano, QDate gravacao);

// The same in a few words, where there is room for no more.
inline const QString TextoAnoPosterior = QStringLiteral("ano posterior ao da gravação");

}  // namespace m10
