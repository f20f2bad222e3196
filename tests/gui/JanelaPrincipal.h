#pragma once

// A main window on an embedded server of payroll databases, driven as a
// person drives it: clicks and keys go through the window, message boxes and
// the file dialog are answered by the seams.

#include "controls/CaixaMensagem.h"
#include "controls/Validacao.h"
#include "gui/frmImportacao.h"
#include "support/BasePagamentos.h"
#include "support/Interacao.h"
#include "support/RelogioFixo.h"
#include "support/RespostasTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace m10::teste {

// Two companies whose parameters and employees differ, so that whose values
// end up where shows.
inline BasePagamentos empresaA()
{
    BasePagamentos base;
    base.func1 = {{"1", "123456789"}, {"2", "234567891"}};
    base.mov = {
        {2024, "1", "001", "1000.00", 1}, {2024, "1", "001", "1000.00", 2}, {2024, "1", "053", "150.00", 1},
        {2024, "1", "054", "110.00", 1},  {2024, "2", "001", "850.50", 1},  {2024, "2", "070", "8.51", 1},
        {2024, "2", "053", "42.10", 1},   {2023, "1", "001", "999.00", 12},
    };
    base.empresa = {{QVariant(qint64{501234567}), "1234", "211111111", "222222222"}};
    return base;
}

inline BasePagamentos empresaB()
{
    BasePagamentos base;
    base.func1 = {{"7", "345678912"}};
    base.mov = {
        {2024, "7", "001", "2000.00", 3},
        {2024, "7", "071", "12.00", 3},
        {2024, "7", "073", "5.00", 4},
    };
    base.empresa = {{QVariant(qint64{509999999}), "4321", "233333333", "244444444"}};
    return base;
}

class JanelaPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        teste::RespostasTeste::ativar();
        instalarValidacao();
    }

    void TearDown() override
    {
        janela.reset();
        teste::RespostasTeste::desativar();
    }

    QString servidor() const { return QStringLiteral("sqlite:") + pasta.path(); }

    void criarBase(const QString& nome, const BasePagamentos& base)
    {
        ASSERT_TRUE(criarBasePagamentos(pasta.filePath(nome + ".db"), base).ok()) << nome.toStdString();
    }

    // Loads and shows the window; the focus is on the year, as at start.
    void abrirJanela()
    {
        janela = std::make_unique<frmImportacao>(DefinicoesLigacao{servidor(), {}, {}}, relogio);
        janela->definirTerminar([this] { ++terminado; });
        ASSERT_TRUE(janela->carregar());
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        janela->Campo[0]->setFocus();
        QApplication::processEvents();
        teste::RespostasTeste::limparMostradas();
    }

    static void clicar(QWidget* w, QPoint ponto = {}) { teste::clicar(w, ponto); }

    void clicarEntrada(int posicao)
    {
        QListWidget* lista = janela->Lista;
        clicar(lista->viewport(), lista->visualItemRect(lista->item(posicao)).center());
    }

    void teclar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = {})
    {
        teste::teclar(janela.get(), tecla, modificadores);
    }

    static QStringList mensagens()
    {
        QStringList textos;
        for (const CaixaMensagem::Mensagem& m : teste::RespostasTeste::mostradas()) textos.append(m.texto);
        return textos;
    }

    QStringList parametros() const
    {
        return {janela->Campo[2]->valor(), janela->Campo[3]->valor(), janela->Campo[4]->valor(),
                janela->Campo[5]->valor()};
    }

    QStringList escolhidas() const
    {
        QStringList nomes;
        for (const QListWidgetItem* item : janela->Lista->selectedItems()) nomes.append(item->text());
        return nomes;
    }

    // The `Campo` index of the field holding the focus, or -1.
    int campoComFoco() const
    {
        for (int i = 0; i < 6; ++i) {
            if (janela->Campo[i]->editor()->hasFocus()) return i;
        }
        return -1;
    }

    QTemporaryDir pasta;
    RelogioFixo relogio{QDate(2025, 2, 14)};
    std::unique_ptr<frmImportacao> janela;
    int terminado = 0;
};

}  // namespace m10::teste
