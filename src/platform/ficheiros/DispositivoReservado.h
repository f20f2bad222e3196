#pragma once

#include <QString>

namespace m10 {

// The device Windows opens instead of a file of this name (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9), whatever the case and whatever follows a
// dot: "nul.txt" is NUL, and so is "Nul .tar.gz". Empty for any other name.
// Said as the name's own letters in capitals, for a message.
QString dispositivoReservado(const QString& nomeFicheiro);

}  // namespace m10
