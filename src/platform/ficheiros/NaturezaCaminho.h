#pragma once

#include <QString>

namespace m10 {

// What a path names, without following a symbolic link at its end.
struct NaturezaCaminho {
    enum class Tipo { Inexistente, Ficheiro, Pasta, Ligacao, Especial };
    Tipo tipo = Tipo::Inexistente;
    // With its article, for messages: "uma pasta", "um pipe com nome (FIFO)", ...
    QString descricao;
};

NaturezaCaminho naturezaCaminho(const QString& caminho);

}  // namespace m10
