#pragma once

#include <QString>

namespace m10 {

// A value as a message quotes it: whole up to 40 characters, otherwise its
// first 40 followed by "…", so that a runaway value read from a database
// (a tax number of a million characters) cannot bury the message.
QString textoAbreviado(const QString& valor);

}  // namespace m10
