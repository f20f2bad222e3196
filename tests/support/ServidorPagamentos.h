/*
 * Wraps a temporary folder as a "sqlite:" server name. Tests create payroll databases in it as .db
 * files and connect to them through LigadorServidor, and the folder is removed when the object
 * goes.
 */
#pragma once

#include "declaration/execucao/LinhasConsulta.h"
#include "platform/motores/LigadorServidor.h"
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
        // ASSERT_TRUE returns from this void function at once on failure.
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    }

    std::unique_ptr<FonteDados> ligar(const QString& nome)
    {
        LigadorServidor ligador(definicoes());
        auto ligada = ligador.LIgarBd(nome);
        EXPECT_TRUE(ligada.ok()) << ligada.falha().descricao.toStdString();
        // A failed connection marks the test as failed but lets it go on with null.
        return ligada ? std::move(*ligada) : nullptr;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace m10::teste
