// Server, database, login and password quoted into the ODBC connection text,
// for each driver the text is written for (FreeTDS and SQL Server's own, each
// login and encryption), read back by a strict reader of that text's
// grammar: each value is refused or comes back intact, and none adds an
// attribute of its own.

#include "platform/definicoes/ModoAutenticacao.h"
#include "platform/definicoes/ModoEncriptacao.h"
#include "platform/motores/DescricaoLigacao.h"
#include "platform/motores/TextoLigacaoOdbc.h"

#include <QList>
#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

using namespace m10;

namespace {

using Atributos = QList<std::pair<QString, QString>>;

// KEY=VALUE pairs, each ended by ";" (the last may end the text). A value in
// braces ends at a "}" not doubled, "}}" standing for one "}", and the brace
// must end the pair; any other value ends at the next ";". A key holds no
// "=", ";", "{" or "}". Anything else is not a connection text.
std::optional<Atributos> lerAtributos(QStringView texto)
{
    Atributos atributos;
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype igual = texto.indexOf(u'=', i);
        if (igual <= i) return std::nullopt;
        const QStringView chave = texto.mid(i, igual - i);
        for (const QChar c : chave) {
            if (c == u';' || c == u'{' || c == u'}') return std::nullopt;
        }
        i = igual + 1;
        QString valor;
        if (i < texto.size() && texto[i] == u'{') {
            for (++i;; ++i) {
                if (i >= texto.size()) return std::nullopt;
                if (texto[i] == u'}') {
                    if (i + 1 < texto.size() && texto[i + 1] == u'}') {
                        valor += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += texto[i];
            }
            if (i < texto.size() && texto[i] != u';') return std::nullopt;
        } else {
            const qsizetype fim = texto.indexOf(u';', i);
            const qsizetype ate = fim < 0 ? texto.size() : fim;
            valor = texto.mid(i, ate - i).toString();
            if (valor.contains(u'{') || valor.contains(u'}')) return std::nullopt;
            i = ate;
        }
        atributos.append({chave.toString(), valor});
        ++i;  // the ";"
    }
    return atributos;
}

QString texto(FuzzedDataProvider& dados)
{
    return QString::fromStdString(dados.ConsumeRandomLengthString(300));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t tamanho)
{
    FuzzedDataProvider dados(bytes, tamanho);
    DescricaoLigacao descricao;
    const QString controladores[] = {
        QStringLiteral("FreeTDS"), QStringLiteral("ODBC Driver 18 for SQL Server"),
        QStringLiteral("ODBC Driver 17 for SQL Server"), QStringLiteral("SQL Server")};
    const int escolhido = dados.ConsumeIntegralInRange(0, 3);
    descricao.controlador = controladores[escolhido];
    const bool freeTds = escolhido == 0;
    descricao.autenticacao = dados.ConsumeBool() ? ModoAutenticacao::Windows : ModoAutenticacao::SqlServer;
    descricao.encriptacao = dados.ConsumeBool() ? ModoEncriptacao::Obrigatoria : ModoEncriptacao::Opcional;
    descricao.servidor = texto(dados);
    descricao.baseDados = texto(dados);
    descricao.utilizador = texto(dados);
    descricao.password = texto(dados);
    descricao.tempoLigacao = std::chrono::seconds(dados.ConsumeIntegralInRange(0, 100));

    // A named instance without a port is asked of its host over the network:
    // with a port it never is, and nothing here leaves the process.
    if (descricao.servidor.contains(u'\\') && !descricao.servidor.contains(u','))
        descricao.servidor += QStringLiteral(",1433");

    const Resultado<QString> ligacao = textoLigacaoOdbc(descricao);
    if (!ligacao) {
        if (ligacao.falha().descricao.isEmpty()) std::abort();
        return 0;
    }
    // The driver reads the text up to its first NUL.
    if (ligacao->contains(QChar(0))) std::abort();
    const std::optional<Atributos> atributos = lerAtributos(*ligacao);
    if (!atributos) std::abort();

    QStringList chaves;
    for (const auto& [chave, valor] : *atributos) chaves.append(chave.toUpper());
    const bool windows = descricao.autenticacao == ModoAutenticacao::Windows;
    const bool obrigatoria = descricao.encriptacao == ModoEncriptacao::Obrigatoria;
    // SQL Server's drivers log the signed-in Windows user in, and FreeTDS the
    // session's Kerberos ticket when no user is named: no name or password goes.
    const bool daSessao = windows && (!freeTds || descricao.utilizador.isEmpty());
    QStringList esperadas{QStringLiteral("DRIVER"), QStringLiteral("SERVER")};
    if (freeTds) {
        if (chaves.contains(QStringLiteral("PORT"))) esperadas.append(QStringLiteral("PORT"));
        esperadas += QStringList{QStringLiteral("TDS_VERSION"), QStringLiteral("CLIENTCHARSET")};
        if (obrigatoria) esperadas.append(QStringLiteral("ENCRYPTION"));
        if (windows && !daSessao) esperadas.append(QStringLiteral("USENTLMV2"));
    } else if (escolhido == 1 || obrigatoria) {
        esperadas += QStringList{QStringLiteral("ENCRYPT"), QStringLiteral("TRUSTSERVERCERTIFICATE")};
    }
    esperadas.append(QStringLiteral("DATABASE"));
    esperadas += daSessao ? QStringList{QStringLiteral("TRUSTED_CONNECTION")}
                          : QStringList{QStringLiteral("UID"), QStringLiteral("PWD")};
    if (chaves != esperadas) std::abort();
    const auto valorDe = [&](const QString& chave) { return (*atributos)[chaves.indexOf(chave)].second; };
    const QString base = descricao.baseDados.isEmpty() ? QStringLiteral("master") : descricao.baseDados;
    if (valorDe(QStringLiteral("DATABASE")) != base) std::abort();
    if (!daSessao && (valorDe(QStringLiteral("UID")) != descricao.utilizador ||
                      valorDe(QStringLiteral("PWD")) != descricao.password))
        std::abort();
    // The server is one of the names in what was given (or this machine's own
    // address); SQL Server's drivers get the instance and port after it.
    QString anfitriao = valorDe(QStringLiteral("SERVER"));
    if (!freeTds) anfitriao = anfitriao.section(u',', 0, 0).section(u'\\', 0, 0);
    if (anfitriao.isEmpty() || (!descricao.servidor.contains(anfitriao) && anfitriao != u"127.0.0.1"))
        std::abort();
    return 0;
}
