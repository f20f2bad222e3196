#pragma once

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <cstdio>

namespace m10 {

// The program's standard output or error, for a QTextStream, which writes
// UTF-8 to it. A file or a pipe gets those bytes as they are. A Windows
// console gets the text itself, through the console's wide-character call:
// bytes would reach it through the C runtime and be read in a code page,
// 850 in Portugal, which garbles every accent.
class SaidaConsola final : public QIODevice {
public:
    explicit SaidaConsola(FILE* fluxo);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* dados, qint64 tamanho) override;
    qint64 writeData(const char* dados, qint64 tamanho) override;

private:
    QFile ficheiro_;
    void* consola_ = nullptr;  // the console's handle, when it is one
    // Keeps a character's first bytes until the rest arrive.
    QStringDecoder utf8_{QStringDecoder::Utf8};
};

}  // namespace m10
