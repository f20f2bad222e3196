#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace m10 {

// The year a declaration is for, read once from what the user typed. It goes
// unquoted into the query texts and unchanged into the file's fixed columns,
// so it is always four digits, and within the years the window accepts.
class Ano {
public:
    static constexpr int Minimo = 2010;
    static constexpr int Maximo = 2099;

    // The first year accepted: a set of fields is built before its year is known.
    constexpr Ano() = default;

    // Exactly four ASCII digits from Minimo to Maximo; nothing else, not
    // even blanks around them.
    static std::optional<Ano> deTexto(QStringView texto);

    constexpr int valor() const { return valor_; }
    // Its four digits.
    QString texto() const { return QString::number(valor_); }

    friend constexpr auto operator<=>(Ano, Ano) = default;

private:
    constexpr explicit Ano(int valor) : valor_(valor) {}
    int valor_ = Minimo;
};

// What the user is told of a year that is not one of those.
inline const QString TextoAnoInvalido = QStringLiteral("Valor inválido!");

}  // namespace m10
