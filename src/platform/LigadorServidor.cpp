/*
 * Opens a connection to one company database on the configured server. LIgarBd builds the
 * connection text from the stored server, login and password plus the given database, then opens a
 * new Ligacao with this object's wait. A failure in either step is returned as it is.
 */
#include "platform/LigadorServidor.h"

#include "platform/ConstrutorLigacao.h"
#include "platform/Ligacao.h"

namespace m10 {

LigadorServidor::LigadorServidor(DefinicoesLigacao definicoes, EsperaBd espera)
    : definicoes_(std::move(definicoes)), espera_(std::move(espera))
{
    // The configured query limit overrides whatever limit the given wait carried.
    espera_.limiteConsulta = std::chrono::seconds(definicoes_.tempoLimiteConsulta);
}

Resultado<std::unique_ptr<FonteDados>> LigadorServidor::LIgarBd(const QString& empresa)
{
    ConstrutorLigacao construtor;
    construtor.Servidor(definicoes_.servidor);
    construtor.BaseDados(empresa);
    construtor.Utilizador(definicoes_.utilizador);
    construtor.Password(definicoes_.password);
    auto texto = construtor.TextoLigacao();
    if (!texto) return texto.falha();

    auto ligacao = std::make_unique<Ligacao>();
    if (auto aberta = ligacao->Abrir(*texto, espera_); !aberta) return aberta.falha();
    return std::unique_ptr<FonteDados>(std::move(ligacao));
}

}  // namespace m10
