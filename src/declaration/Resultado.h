#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace m10 {

// What kind of failure it was, where the caller must tell them apart.
enum class Causa {
    Outra,
    ObjetoInexistente,  // the database answered: no such table or column
    TempoEsgotado,      // the server did not answer within the time limit
    Cancelada,          // the user cancelled
    BaseOcupada,        // another program holds the database locked
    BaseDanificada,     // not a database, or a damaged one
    LigacaoPerdida,     // the connection dropped
};

// A failure as it reaches the user: the number given by whoever failed (the
// database's own error number, the system's errno, ...) and a description in
// Portuguese, followed by the database's own text where there is one.
struct Falha {
    qint64 numero = 0;
    QString descricao;
    Causa causa = Causa::Outra;
};

// A value or the failure that prevented it. Failures cross layers as values;
// nothing is thrown.
template <typename T>
class [[nodiscard]] Resultado {
public:
    Resultado(T valor) : valor_(std::move(valor)) {}
    Resultado(Falha falha) : falha_(std::move(falha)) {}

    bool ok() const { return valor_.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& valor() const& { return *valor_; }
    T& valor() & { return *valor_; }
    T&& valor() && { return std::move(*valor_); }
    const T& operator*() const& { return *valor_; }
    T& operator*() & { return *valor_; }
    const T* operator->() const { return &*valor_; }
    T* operator->() { return &*valor_; }

    const Falha& falha() const { return falha_; }

private:
    std::optional<T> valor_;
    Falha falha_;
};

template <>
class [[nodiscard]] Resultado<void> {
public:
    Resultado() = default;
    Resultado(Falha falha) : falhou_(true), falha_(std::move(falha)) {}

    bool ok() const { return !falhou_; }
    explicit operator bool() const { return ok(); }
    const Falha& falha() const { return falha_; }

private:
    bool falhou_ = false;
    Falha falha_;
};

using Estado = Resultado<void>;

}  // namespace m10
