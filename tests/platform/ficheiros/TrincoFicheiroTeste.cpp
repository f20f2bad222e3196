// The lock beside a file a run writes: its name never leads to an empty or
// half-written lock file, and what runs killed half-way leave beside it is
// cleared only where it is surely theirs.

#include "platform/ficheiros/TrincoFicheiro.h"
#include "support/FicheirosTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace m10;
using teste::cria;
using teste::entradas;

namespace {

const QByteArray Marca = "Modelo 10: ficheiro de bloqueio, formato 1\n";

// Whoever looks at the lock's name while runs take it and let it go finds
// nothing there, or a lock file of this program's whole: never an empty or
// half-written one, which a run killed at that moment would leave behind for
// good (an empty file is never taken over).
TEST(TrincoFicheiro, ONomeNuncaLevaAUmFicheiroVazioOuAMeio)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString trinco = pasta.filePath(QStringLiteral("m10.txt.lock"));
    std::atomic<bool> parar{false};
    std::atomic<int> vistos{0};
    std::atomic<int> incompletos{0};
    std::thread vigia([&] {
        while (!parar) {
            QFile ficheiro(trinco);
            if (!ficheiro.open(QIODevice::ReadOnly)) continue;
            const QByteArray inicio = ficheiro.read(Marca.size());
            ++vistos;
            if (inicio != Marca) ++incompletos;
        }
    });
    // Until the watcher has looked often enough, within reason.
    for (int i = 0; i < 300 || (vistos < 100 && i < 3000); ++i) {
        const auto tomado = TrincoFicheiro::tomar(trinco, pasta.filePath(QStringLiteral("m10.txt")));
        ASSERT_TRUE(tomado.ok()) << tomado.falha().descricao.toStdString();
    }
    parar = true;
    vigia.join();
    EXPECT_GT(vistos, 0);
    EXPECT_EQ(incompletos, 0) << "of " << vistos << " looks";
}

// A temporary lock file left by a run killed before it was put in place is
// removed by the next run that takes the lock, but only when it surely is
// one: its name, a regular file, this program's first line, no run holding
// it. Anything else of a like name stays as it was.
TEST(TrincoFicheiro, TemporariosDeixadosSoSaemQuandoSaoNossos)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath(QStringLiteral("m10.txt"));
    const QString trinco = alvo + QStringLiteral(".lock");
    const QByteArray nosso = Marca + "computador=outro\nprocesso=1\n";
    cria(trinco + QStringLiteral(".a1b2c3.tmp"), nosso);
    cria(trinco + QStringLiteral(".d4e5f6.tmp"), QByteArray());
    cria(trinco + QStringLiteral(".g7h8i9.tmp"), "notas de alguém\n");
    cria(trinco + QStringLiteral(".outro.tmp"), nosso);
    cria(pasta.filePath(QStringLiteral("outro.txt.lock.j1k2l3.tmp")), nosso);

    // Another run, under way, holds its own.
    const auto emCurso = TrincoFicheiro::tomar(pasta.filePath(QStringLiteral("ocupado.lock")), alvo);
    ASSERT_TRUE(emCurso.ok());
    ASSERT_TRUE(QFile::rename(pasta.filePath(QStringLiteral("ocupado.lock")),
                              trinco + QStringLiteral(".m4n5o6.tmp")));

    {
        const auto tomado = TrincoFicheiro::tomar(trinco, alvo);
        ASSERT_TRUE(tomado.ok()) << tomado.falha().descricao.toStdString();
    }
    EXPECT_EQ(
        entradas(pasta),
        (QStringList{QStringLiteral("m10.txt.lock.d4e5f6.tmp"), QStringLiteral("m10.txt.lock.g7h8i9.tmp"),
                     QStringLiteral("m10.txt.lock.m4n5o6.tmp"), QStringLiteral("m10.txt.lock.outro.tmp"),
                     QStringLiteral("outro.txt.lock.j1k2l3.tmp")}));
}

// A lock file that is empty is not this program's, whoever left it: never
// taken, changed or removed.
TEST(TrincoFicheiro, UmFicheiroVazioNuncaETomado)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath(QStringLiteral("m10.txt"));
    cria(alvo + QStringLiteral(".lock"), QByteArray());
    const auto tomado = TrincoFicheiro::tomar(alvo + QStringLiteral(".lock"), alvo);
    ASSERT_FALSE(tomado.ok());
    EXPECT_TRUE(tomado.falha().descricao.contains(QStringLiteral("não é um bloqueio do Modelo 10")))
        << tomado.falha().descricao.toStdString();
    EXPECT_EQ(entradas(pasta), QStringList{QStringLiteral("m10.txt.lock")});
    QFile ficheiro(alvo + QStringLiteral(".lock"));
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ficheiro.readAll().isEmpty());
}

}  // namespace
