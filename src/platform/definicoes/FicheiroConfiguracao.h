#pragma once

#include "declaration/Resultado.h"

#include <QList>
#include <QString>

#include <utility>

namespace m10 {

// No settings file of this program comes near this: a larger one is refused
// rather than read whole.
inline constexpr qint64 TamanhoMaximoConfiguracao = 1024 * 1024;

// The settings file: sections of keys and texts. A missing file or key reads
// as the empty text. Created readable and writable by its owner only. A
// symbolic link at its name is written through, and stays a link, only when
// it leads to a settings file (empty, or with the section "[SQL]"): a link to
// anything else is refused, so that nothing unrelated is ever overwritten.
class FicheiroConfiguracao {
public:
    void DefinirFicheiro(const QString& caminho) { caminho_ = caminho; }
    const QString& ficheiro() const { return caminho_; }

    Resultado<QString> LerValor(const QString& seccao, const QString& chave) const;
    Estado GravarValor(const QString& seccao, const QString& chave, const QString& valor);
    // Several keys of one section in a single write: all are stored or none.
    Estado GravarValores(const QString& seccao, const QList<std::pair<QString, QString>>& valores);

private:
    QString caminho_;
};

}  // namespace m10
