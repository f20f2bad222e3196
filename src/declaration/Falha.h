#pragma once

#include <QString>

#include <optional>

namespace m10 {

// Where a failure comes from, which also says what a program that stops on it
// tells its caller (the command line's exit status).
enum class Origem {
    Dados,         // what the payroll database or the user's values hold
    BaseDados,     // reaching or reading a database
    Ficheiro,      // a file of the system's: the declaration, a report, a sample
    Rede,          // the network, outside a database connection
    Configuracao,  // the settings, or values a connection cannot carry
    Utilizacao,    // how the program was asked to work (a command line)
};

// What kind of failure it was, where the caller must tell them apart.
enum class Causa {
    Outra,
    ObjetoInexistente,     // the database answered: no such table or column
    TempoEsgotado,         // the server did not answer within the time limit
    Cancelada,             // the user cancelled
    BaseOcupada,           // another program holds the database locked
    BaseDanificada,        // not a database, or a damaged one
    LigacaoPerdida,        // an open connection dropped
    LoginRecusado,         // the server refused the user or the password
    DominioNaoConfiavel,   // a Windows login from a domain the server does not trust
    ContextoSeguranca,     // Windows could not make the security context of a Windows login
    BaseInacessivel,       // the server has no such database, or will not open it for this login
    ServidorInacessivel,   // nothing answered at the server's address (a connection never opened)
    ServidorDesconhecido,  // the server's name is not known on the network
    RespostaIlegivel,      // the driver could not read what the server sent
    PasswordInacessivel,   // the stored password is under a key this user, here, does not have
    OutroServico,          // something answered at the server's address, but not as a SQL Server does
    CifraRecusada,         // the encrypted connection (TLS) failed, or the server's certificate was refused
    // A login with the session's Kerberos ticket (a Windows login away from Windows):
    SemBilhete,           // the session holds no ticket, or only expired ones
    RelogioDesacertado,   // this computer's clock is further from the domain's than Kerberos allows
    ServidorPorEndereco,  // the server named by its IP address, for which the domain has no service
    ServicoDesconhecido,  // the domain has no service principal (SPN) for the server's name
    BilheteRecusado,      // the ticket was had, and the server could not read it: its key is another
    BilheteIndisponivel,  // Kerberos gave no ticket for the server, for another reason
};

// A failure as it reaches the user: where it comes from, a description in
// Portuguese (followed by the database's or the system's own text where there
// is one), and the number the failing party gave it (the database's error
// number, the system's error code), only when it gave one.
struct Falha {
    Origem origem = Origem::Dados;
    QString descricao;
    std::optional<qint64> numero = {};
    Causa causa = Causa::Outra;
};

}  // namespace m10
