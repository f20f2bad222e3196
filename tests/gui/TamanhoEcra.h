#pragma once

// The screen of the offscreen platform, set to a size for a test and given
// back as it was when the test ends: a window that sizes itself to its
// screen is tried on the screens the offices have.

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

class QOffscreenPlatformNativeInterface;

namespace m10::teste {

class TamanhoEcra {
public:
    TamanhoEcra()
    {
        nativa_ = QGuiApplication::platformNativeInterface();
        if (!nativa_) return;
        definir_ = reinterpret_cast<Definir>(nativa_->nativeResourceForIntegration("setConfiguration"));
        const auto ler = reinterpret_cast<Ler>(nativa_->nativeResourceForIntegration("configuration"));
        if (ler) original_ = ler(offscreen());
    }

    ~TamanhoEcra()
    {
        if (definir_ && !original_.isEmpty()) aplicar(original_);
    }

    TamanhoEcra(const TamanhoEcra&) = delete;
    TamanhoEcra& operator=(const TamanhoEcra&) = delete;

    // False (after a test failure) where the platform is not the offscreen one.
    [[nodiscard]] bool definir(QSize tamanho)
    {
        EXPECT_TRUE(definir_) << "a plataforma dos testes não é a offscreen";
        if (!definir_) return false;
        QJsonObject ecra = original_.value(QStringLiteral("screens")).toArray().first().toObject();
        ecra[QStringLiteral("width")] = tamanho.width();
        ecra[QStringLiteral("height")] = tamanho.height();
        QJsonObject configuracao = original_;
        configuracao[QStringLiteral("screens")] = QJsonArray{ecra};
        return aplicar(configuracao);
    }

private:
    using Definir = void (*)(const QJsonObject&, QOffscreenPlatformNativeInterface*);
    using Ler = QJsonObject (*)(QOffscreenPlatformNativeInterface*);

    // The platform's own interface, whose functions take it as their last argument.
    QOffscreenPlatformNativeInterface* offscreen() const
    {
        return reinterpret_cast<QOffscreenPlatformNativeInterface*>(nativa_);
    }

    // The change reaches the screen through the event queue.
    bool aplicar(const QJsonObject& configuracao)
    {
        definir_(configuracao, offscreen());
        const QJsonObject ecra = configuracao.value(QStringLiteral("screens")).toArray().first().toObject();
        const QSize tamanho(ecra.value(QStringLiteral("width")).toInt(),
                            ecra.value(QStringLiteral("height")).toInt());
        const bool chegou = QTest::qWaitFor(
            [&] { return QGuiApplication::primaryScreen()->availableGeometry().size() == tamanho; });
        EXPECT_TRUE(chegou) << "o ecrã não mudou de tamanho";
        return chegou;
    }

    QPlatformNativeInterface* nativa_ = nullptr;
    Definir definir_ = nullptr;
    QJsonObject original_;
};

}  // namespace m10::teste
