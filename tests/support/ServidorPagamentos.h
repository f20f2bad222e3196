#pragma once

#include "declaration/ExecucaoDeclaracao.h"
#include "platform/LigadorServidor.h"
#include "support/BasePagamentos.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace m10::teste {

// A `sqlite:` server in a temporary folder, whose databases the test creates.
class ServidorPagamentos {
public:
    QString pasta() const { return dir_.path(); }
    QString nomeServidor() const { return QStringLiteral("sqlite:") + dir_.path(); }
    DefinicoesLigacao definicoes() const { return {nomeServidor(), {}, {}}; }

    void criar(const QString& nome, const BasePagamentos& base)
    {
        const Estado criada = criarBasePagamentos(dir_.filePath(nome + QStringLiteral(".db")), base);
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    }

    std::unique_ptr<FonteDados> ligar(const QString& nome)
    {
        LigadorServidor ligador(definicoes());
        auto ligada = ligador.LIgarBd(nome);
        EXPECT_TRUE(ligada.ok()) << ligada.falha().descricao.toStdString();
        return ligada ? std::move(*ligada) : nullptr;
    }

private:
    QTemporaryDir dir_;
};

// Passes every query to a real connection and keeps its text.
class FonteRegistada final : public FonteDados {
public:
    explicit FonteRegistada(std::unique_ptr<FonteDados> real) : real_(std::move(real)) {}
    Resultado<Registos> Consultar(const QString& sql) override
    {
        consultas.append(sql);
        return real_->Consultar(sql);
    }
    void Fechar() override
    {
        ++fechos;
        real_->Fechar();
    }

    QStringList consultas;
    int fechos = 0;

private:
    std::unique_ptr<FonteDados> real_;
};

inline ::testing::AssertionResult contem(const QString& texto, const QString& parte)
{
    if (texto.contains(parte)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << texto.toStdString() << "\" does not contain \"" << parte.toStdString() << "\"";
}

inline QString descricaoFalha(const Estado& estado)
{
    return estado.ok() ? QString() : estado.falha().descricao;
}

}  // namespace m10::teste
