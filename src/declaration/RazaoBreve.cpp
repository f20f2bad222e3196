/*
 * Maps a Falha to a short Portuguese phrase for a list line. The specific cause decides first, and
 * only when the cause is Outra does the broader origin pick a generic phrase, so a recognised
 * cause is never hidden behind its origin's wording.
 */
#include "declaration/RazaoBreve.h"

namespace m10 {

QString razaoBreve(const Falha& falha)
{
    // Each named cause returns at once; Outra leaves the switch so the origin decides instead.
    switch (falha.causa) {
        case Causa::TempoEsgotado:
            return QStringLiteral("tempo limite esgotado");
        case Causa::Cancelada:
            return QStringLiteral("cancelada");
        case Causa::BaseOcupada:
            return QStringLiteral("base de dados ocupada");
        case Causa::BaseDanificada:
            return QStringLiteral("base de dados danificada");
        case Causa::LigacaoPerdida:
            return QStringLiteral("ligação perdida");
        case Causa::ObjetoInexistente:
            return QStringLiteral("falta uma tabela ou coluna");
        case Causa::LoginRecusado:
            return QStringLiteral("login recusado");
        case Causa::DominioNaoConfiavel:
            return QStringLiteral("login do Windows recusado");
        case Causa::ContextoSeguranca:
            return QStringLiteral("login do Windows impossível");
        case Causa::BaseInacessivel:
            return QStringLiteral("base de dados inacessível");
        case Causa::ServidorInacessivel:
            return QStringLiteral("servidor inacessível");
        case Causa::ServidorDesconhecido:
            return QStringLiteral("servidor desconhecido");
        case Causa::RespostaIlegivel:
            return QStringLiteral("resposta ilegível");
        case Causa::PasswordInacessivel:
            return QStringLiteral("palavra-passe guardada ilegível");
        case Causa::OutroServico:
            return QStringLiteral("não respondeu como um SQL Server");
        case Causa::CifraRecusada:
            return QStringLiteral("ligação cifrada impossível");
        case Causa::SemBilhete:
            return QStringLiteral("sem bilhete Kerberos");
        case Causa::RelogioDesacertado:
            return QStringLiteral("relógio desacertado");
        case Causa::ServidorPorEndereco:
            return QStringLiteral("servidor indicado pelo endereço IP");
        case Causa::ServicoDesconhecido:
            return QStringLiteral("SPN do servidor desconhecido");
        case Causa::BilheteRecusado:
            return QStringLiteral("bilhete Kerberos recusado");
        case Causa::BilheteIndisponivel:
            return QStringLiteral("bilhete Kerberos impossível");
        // No dedicated phrase exists for this cause, so control falls through to the origin switch
        // below.
        case Causa::Outra:
            break;
    }
    // Reached only for Causa::Outra. The origin (data, database, file, network, configuration or
    // use) then gives the generic wording.
    switch (falha.origem) {
        case Origem::Dados:
            return QStringLiteral("dados inválidos");
        case Origem::BaseDados:
            return QStringLiteral("erro da base de dados");
        case Origem::Ficheiro:
            return QStringLiteral("ficheiro não gravado");
        case Origem::Rede:
            return QStringLiteral("erro de rede");
        case Origem::Configuracao:
            return QStringLiteral("ligação impossível");
        case Origem::Utilizacao:
            return QStringLiteral("pedido inválido");
    }
    // A value outside both enumerations, such as one cast from an integer, ends here with the
    // empty text.
    return {};
}

}  // namespace m10
