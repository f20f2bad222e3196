#pragma once

#include "declaration/execucao/FonteDados.h"

#include <memory>
#include <utility>

namespace m10 {

// An open connection that is closed (Fechar) on every way out of its
// holder, unless it was handed on first.
class FonteAberta {
public:
    FonteAberta() = default;
    explicit FonteAberta(std::unique_ptr<FonteDados> bd) : bd_(std::move(bd)) {}
    FonteAberta(FonteAberta&&) noexcept = default;
    FonteAberta& operator=(FonteAberta&& outra) noexcept
    {
        if (this != &outra) {
            fechar();
            bd_ = std::move(outra.bd_);
        }
        return *this;
    }
    FonteAberta(const FonteAberta&) = delete;
    FonteAberta& operator=(const FonteAberta&) = delete;
    ~FonteAberta() { fechar(); }

    explicit operator bool() const { return bd_ != nullptr; }
    FonteDados& operator*() const { return *bd_; }
    FonteDados* operator->() const { return bd_.get(); }

    // Hands the connection on, open; nothing is left here to close.
    std::unique_ptr<FonteDados> entregar() { return std::move(bd_); }

    void fechar()
    {
        if (!bd_) return;
        bd_->Fechar();
        bd_.reset();
    }

private:
    std::unique_ptr<FonteDados> bd_;
};

}  // namespace m10
