#include "cli/DefinicoesCli.h"

#include "cli/LinhaComandos.h"
#include "platform/FicheiroConfiguracao.h"

#include <QDir>

namespace m10 {

QString CaminhoConfiguracao(const QString& pastaPrograma)
{
    return pastaPrograma + QStringLiteral("/Viduva10.zan");
}

Resultado<DefinicoesLigacao> DefinicoesCli(const QString& servidor, const QString& utilizador,
                                           const std::optional<QString>& passwordAmbiente,
                                           const QString& pastaPrograma)
{
    DefinicoesLigacao definicoes;
    if (!servidor.isEmpty()) {
        definicoes.servidor = servidor;
        definicoes.utilizador = utilizador;
        definicoes.password = passwordAmbiente.value_or(QString());
        return definicoes;
    }

    FicheiroConfiguracao configuracao;
    const QString caminho = CaminhoConfiguracao(pastaPrograma);
    configuracao.DefinirFicheiro(caminho);
    const auto ler = [&](const QString& chave) -> Resultado<QString> {
        const Resultado<QString> guardado = configuracao.LerValor(QStringLiteral("SQL"), chave);
        if (!guardado) return guardado;
        const Resultado<QString> valor = CodificadorTexto::Descodificar(*guardado);
        if (!valor) {
            return Falha{SaidaFalha,
                         QStringLiteral("O valor %1 do ficheiro de configuração \"%2\" não pôde ser "
                                        "lido. %3")
                             .arg(chave, QDir::toNativeSeparators(caminho), valor.falha().descricao)};
        }
        return valor;
    };
    for (const auto& [chave, destino] : {std::pair{QStringLiteral("Servidor"), &definicoes.servidor},
                                         std::pair{QStringLiteral("UserName"), &definicoes.utilizador},
                                         std::pair{QStringLiteral("PassWord"), &definicoes.password}}) {
        const Resultado<QString> valor = ler(chave);
        if (!valor) return Falha{SaidaFalha, valor.falha().descricao};
        *destino = *valor;
    }
    if (definicoes.servidor.isEmpty()) {
        return Falha{
            SaidaUtilizacao,
            QStringLiteral("Não há servidor configurado em \"%1\". Indique-o com --servidor, ou configure "
                           "o programa abrindo o Modelo 10.")
                .arg(QDir::toNativeSeparators(caminho))};
    }
    if (!utilizador.isEmpty()) definicoes.utilizador = utilizador;
    if (passwordAmbiente) definicoes.password = *passwordAmbiente;
    return definicoes;
}

}  // namespace m10
