#pragma once

#include <QByteArrayView>
#include <QString>

namespace m10 {

// A kind of file the program writes. A new one replaces only nothing, or a
// file that is already one of its kind: never a user's text, report or
// spreadsheet that happens to have the name.
struct TipoFicheiroGravado {
    QString objeto;    // what a failure to write it names: "o ficheiro", "o resumo de conferência"
    QString nome;      // with its article, for messages: "uma declaração"
    QString ficheiro;  // "um ficheiro de declaração", where the path is not a file at all
    bool vazioSubstituivel = false;
    // Whether a file's first bytes (BytesDescricaoConteudo of them, fewer
    // when it is shorter) are one of this kind.
    bool (*reconhece)(QByteArrayView inicio) = nullptr;
};

// The declaration: a file that begins as one, or an empty one, is replaced.
TipoFicheiroGravado tipoDeclaracao();

}  // namespace m10
