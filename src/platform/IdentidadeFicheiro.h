#pragma once

#include <QString>

namespace m10 {

// What names the file a path leads to: the same text for every path that
// leads to one file (a symbolic link and the file it leads to, two hard
// links, two spellings of one folder), from what the system knows the file
// by (device and inode; on Windows the volume's serial number and the file's
// index). A path to no file yet is named by its folder's identity and its
// own name, so that one missing file reached through a linked folder is
// still one. Only for comparing with another: the text means nothing else.
QString identidadeFicheiro(const QString& caminho);

}  // namespace m10
