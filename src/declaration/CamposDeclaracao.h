#pragma once

#include "declaration/Resultado.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <array>

namespace m10 {

// The window's fields as the declaration uses them, by `Campo` index.
struct CamposDeclaracao {
    QString ano;          // 0 "Ano"
    QString ficheiro;     // 1 "Ficheiro"
    QString nif;          // 2 "NIF"
    QString repFinancas;  // 3 "Rep.Finanças"
    QString nifToc;       // 4 "NIF TOC"
    QString nifRepLegal;  // 5 "NIF Rep.Legal"
};

// The value of a field by its `Campo` index (0 to 5).
const QString& ValorCampo(const CamposDeclaracao& campos, int indice);

// The fields a declaration needs besides the year, in the order they are
// checked, each with the message that names it when it is empty.
struct CampoObrigatorio {
    int indice;
    QStringView mensagem;
};
const std::array<CampoObrigatorio, 5>& CamposObrigatorios();

// The year goes unquoted into the query texts and unchanged into the file's
// fixed columns: anything but four digits would change what is read or move
// every later column.
Estado VerificarAno(const QString& ano);

// Today's local date; tests set it.
class Relogio {
public:
    virtual ~Relogio() = default;
    virtual QDate hoje() const = 0;
};

class RelogioSistema final : public Relogio {
public:
    QDate hoje() const override { return QDate::currentDate(); }
};

}  // namespace m10
