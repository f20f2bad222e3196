#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace m10 {

// A failure as it reaches the user: the number given by whoever failed (the
// database's own error number, the system's errno, ...) and a description in
// Portuguese, followed by the database's own text where there is one.
struct Falha {
    qint64 numero = 0;
    QString descricao;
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
