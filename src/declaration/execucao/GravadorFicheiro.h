#pragma once

#include "declaration/Resultado.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace m10 {

// A run's hold on its file: while it lives, no other run writes that file.
class ReservaFicheiro {
public:
    virtual ~ReservaFicheiro() = default;
};

// Where a declaration goes. Only a declaration is ever replaced: the path
// must be missing or a regular file (a link to one is written through) that
// is neither a database of the run's server nor any database file.
class GravadorFicheiro {
public:
    virtual ~GravadorFicheiro() = default;

    // Checks the path as `Gravar` will and holds it against other runs until
    // the reservation is released, or says why the path cannot take a
    // declaration. A run asks once, before it reads any database.
    virtual Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString& caminho) = 0;

    // Puts the whole content at the path, replacing what was there, or leaves
    // the path as it was and says why.
    virtual Estado gravar(const QString& caminho, const QByteArray& conteudo) = 0;

    // What names the file the path leads to: two paths with the same
    // identity are one file (a link, a hard link), and a declaration written
    // to one replaces the other's. Here, each path is a file of its own.
    virtual QString identidade(const QString& caminho) const { return caminho; }
};

}  // namespace m10
