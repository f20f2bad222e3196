#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {

// Writes `conteudo` as the whole of the file, failing the test when it cannot.
inline void cria(const QString& caminho, const QByteArray& conteudo)
{
    QFile ficheiro(caminho);
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(ficheiro.write(conteudo), conteudo.size());
}

// Everything in the folder, hidden and system entries included: what a run
// left behind.
inline QStringList entradas(const QTemporaryDir& pasta)
{
    return QDir(pasta.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace m10::teste
