/*
 * Resultado<T> holds either a value in an optional or a Falha, and ok() only asks whether the
 * optional is set. Resultado<void>, aliased Estado, has no value, so it keeps a flag instead. Both
 * constructors are implicit, so a function can return a plain value or a Falha{...} directly.
 */
#pragma once

#include "declaration/Falha.h"

#include <QtGlobal>

#include <optional>
#include <utility>

namespace m10 {

// A value or the failure that prevented it. Failures cross layers as values;
// nothing is thrown.
template <typename T>
class [[nodiscard]] Resultado {
public:
    Resultado(T valor) : valor_(std::move(valor)) {}
    Resultado(Falha falha) : falha_(std::move(falha)) {}

    // A Resultado built from a Falha never holds a value, so this is false exactly for failures.
    bool ok() const { return valor_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; there must be one (ok()).
    const T& valor() const& { return (Q_ASSERT(ok()), *valor_); }
    T& valor() & { return (Q_ASSERT(ok()), *valor_); }
    // On an rvalue the value is moved out, leaving the optional holding a moved-from T.
    T&& valor() && { return (Q_ASSERT(ok()), std::move(*valor_)); }
    const T& operator*() const& { return valor(); }
    T& operator*() & { return valor(); }
    const T* operator->() const { return &valor(); }
    T* operator->() { return &valor(); }

    // On success this is the default-constructed Falha.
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
    // Set only by the Falha constructor, so a default-built Estado means success.
    bool falhou_ = false;
    Falha falha_;
};

using Estado = Resultado<void>;

}  // namespace m10
