// Any bytes as the settings file, edited by hand or damaged: read, decoded
// (the password as a stored password too), and written over with values that
// must read back intact.

#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/definicoes/ProtecaoPassword.h"
#include "platform/motores/CodificadorTexto.h"

#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

using namespace m10;

namespace {

QString texto(FuzzedDataProvider& dados)
{
    return QString::fromStdString(dados.ConsumeRandomLengthString(256));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t tamanho)
{
    static const QTemporaryDir pasta;
    FuzzedDataProvider dados(bytes, tamanho);
    const DefinicoesLigacao novas{texto(dados), texto(dados), texto(dados)};
    const QString chave = texto(dados);
    const QString valor = texto(dados);
    // Each write is synced to disk: one per input.
    const bool definicoes = dados.ConsumeBool();
    const std::string conteudo = dados.ConsumeRemainingBytesAsString();

    const QString caminho = pasta.filePath(QStringLiteral("Viduva10.zan"));
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        ficheiro.write(conteudo.data(), static_cast<qint64>(conteudo.size())) != qint64(conteudo.size()))
        std::abort();
    ficheiro.close();

    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminho);
    (void)lerDefinicoesGuardadas(configuracao);
    // A value as stored, decoded whatever it holds.
    (void)CodificadorTexto::Descodificar(valor);
    (void)ProtecaoPassword::Abrir(valor);
    const Resultado<QString> volta = CodificadorTexto::Descodificar(CodificadorTexto::Codificar(valor));
    if (!volta || *volta != valor) std::abort();
    const Resultado<QString> protegida = ProtecaoPassword::Proteger(valor);
    if (!protegida) std::abort();
    const Resultado<QString> aberta = ProtecaoPassword::Abrir(*protegida);
    if (!aberta || *aberta != valor) std::abort();

    // Written into whatever the file holds, each value reads back as it was.
    if (definicoes) {
        if (!guardarDefinicoes(configuracao, novas)) return 0;
        const QString seccao = SeccaoDefinicoes.toString();
        for (const auto& [nome, esperado] : {std::pair{QStringLiteral("Servidor"), novas.servidor},
                                             std::pair{QStringLiteral("UserName"), novas.utilizador},
                                             std::pair{QStringLiteral("PassWord"), novas.password}}) {
            const Resultado<QString> guardado = configuracao.LerValor(seccao, nome);
            if (!guardado) std::abort();
            const Resultado<QString> lido = nome == QStringLiteral("PassWord")
                                                ? ProtecaoPassword::Abrir(*guardado)
                                                : CodificadorTexto::Descodificar(*guardado);
            if (!lido || *lido != esperado) std::abort();
        }
    } else if (configuracao.GravarValor(SeccaoDefinicoes.toString(), chave, valor)) {
        const Resultado<QString> lido = configuracao.LerValor(SeccaoDefinicoes.toString(), chave);
        if (!lido || *lido != valor) std::abort();
    }
    return 0;
}
