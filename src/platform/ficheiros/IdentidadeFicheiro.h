#pragma once

#include <QString>

namespace m10 {

// What names the file a path leads to: the same text for every path that
// leads to one file (a symbolic link and the file it leads to, two hard
// links, two spellings of one folder), from what the system knows the file
// by (device and inode; on Windows the volume's serial number and the file's
// index). A path to no file yet (or a link to none yet) is named by the
// identity of the folder the file will be in and its name, so that one file
// still to be written, reached through a linked folder or a link, is one.
// Only for comparing with another: the text means nothing else.
QString identidadeFicheiro(const QString& caminho);

}  // namespace m10
