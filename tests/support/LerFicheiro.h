#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace m10::teste {

// A file's bytes as they are on disk; empty when it cannot be read.
inline QByteArray lerFicheiro(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace m10::teste
