/*
 * Opens a fresh Ligacao per company database from stored server settings. The factory gives each
 * worker its own LigadorServidor holding a copy of the settings and that worker's cancel check, so
 * workers share no state.
 */
#include "platform/motores/LigadorServidor.h"

#include "platform/motores/ConstrutorLigacao.h"
#include "platform/motores/Ligacao.h"
#include "platform/motores/ServidorEmbutido.h"

namespace m10 {

LigadorServidor::LigadorServidor(DefinicoesLigacao definicoes, EsperaBd espera)
    : definicoes_(std::move(definicoes)), espera_(std::move(espera))
{
}

Resultado<std::unique_ptr<FonteDados>> LigadorServidor::LIgarBd(const QString& empresa)
{
    // The company becomes the database name; the other settings are copied as stored.
    ConstrutorLigacao construtor;
    construtor.Servidor(definicoes_.servidor);
    construtor.BaseDados(empresa);
    construtor.Utilizador(definicoes_.utilizador);
    construtor.Password(definicoes_.password);
    construtor.TempoLimiteConsulta(definicoes_.tempoLimiteConsulta);
    construtor.Limites(definicoes_.limites);
    construtor.Encriptacao(definicoes_.encriptacao);
    construtor.Autenticacao(definicoes_.autenticacao);
    auto descricao = construtor.Descricao();
    // Settings the builder rejects fail here, before any connection is tried.
    if (!descricao) return descricao.falha();

    auto ligacao = std::make_unique<Ligacao>();
    if (auto aberta = ligacao->Abrir(*descricao, espera_); !aberta) return aberta.falha();
    return std::unique_ptr<FonteDados>(std::move(ligacao));
}

bool LigadorServidor::valeGuardarLigacoes() const
{
    // Keeping connections open pays only when the server is not the embedded one.
    return !servidorEmbutido(definicoes_.servidor);
}

FabricaLigador fabricaLigadorServidor(DefinicoesLigacao definicoes)
{
    // Each call builds an opener with no event callback, so its waits only check the cancel.
    return [definicoes = std::move(definicoes)](const std::function<bool()>& cancelado) {
        EsperaBd espera;
        espera.cancelado = cancelado;
        return std::make_unique<LigadorServidor>(definicoes, espera);
    };
}

}  // namespace m10
