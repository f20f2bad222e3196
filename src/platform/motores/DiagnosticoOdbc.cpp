#include "platform/motores/DiagnosticoOdbc.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace m10 {

namespace {

// SQL Server refusing a login: failed, account disabled or locked, password
// expired or to be changed.
constexpr qint64 NumerosLoginRecusado[] = {18456, 18470, 18486, 18487, 18488};
// SQL Server refusing a Windows login that comes from a domain it does not trust.
constexpr qint64 NumeroDominioNaoConfiavel = 18452;
// Windows could not make a Windows login's security context (Kerberos):
// the drivers say so in words alone, with no number of their own.
const QString TextoContextoSeguranca = QStringLiteral("Cannot generate SSPI context");
// SQL Server not opening a database: the one asked for, the login's default
// one, one that does not exist, one the login may not enter.
constexpr qint64 NumerosBaseInacessivel[] = {4060, 4062, 4064, 911, 916};
// A host name nobody knows: FreeTDS's "unknown host", and Windows' own
// WSAHOST_NOT_FOUND, which its drivers pass on.
constexpr qint64 NumerosServidorDesconhecido[] = {20013, 11001};
// The connection broken under the client: FreeTDS's read failed, write
// failed and end of stream, which may come alone, as a warning's SQLSTATE.
constexpr qint64 NumerosLigacaoCortada[] = {20004, 20006, 20017};
// The encrypted connection (TLS) failing on Windows, as SQL Server's drivers
// pass on what the system said: no protocol or algorithm in common, a broken
// message, a certificate that is untrusted, expired or for another name.
constexpr qint64 NumerosCifra[] = {
    -2146893054,  // SEC_E_UNSUPPORTED_FUNCTION
    -2146893048,  // SEC_E_INVALID_TOKEN
    -2146893022,  // SEC_E_WRONG_PRINCIPAL
    -2146893019,  // SEC_E_UNTRUSTED_ROOT
    -2146893018,  // SEC_E_ILLEGAL_MESSAGE
    -2146893017,  // SEC_E_CERT_UNKNOWN
    -2146893016,  // SEC_E_CERT_EXPIRED
    -2146893007,  // SEC_E_ALGORITHM_MISMATCH
    -2146762495,  // CERT_E_EXPIRED
    -2146762487,  // CERT_E_UNTRUSTEDROOT
    -2146762481,  // CERT_E_CN_NO_MATCH
};
// FreeTDS's "connection failed" when it stands alone: the server answered
// the pre-login, and the login never went out. FreeTDS says nothing more when
// the encryption (TLS) fails there, nor when what answered was no SQL Server
// (a reply of impossible length); a server that refuses a login, or goes
// away, adds its own records. Only where the connection had to be encrypted
// is it told as the encryption's failure.
constexpr qint64 NumeroLigacaoFalhou = 20002;
// FreeTDS: a token it does not know, so the rest of the reply cannot be read.
constexpr qint64 NumeroRespostaIlegivel = 20020;
// Microsoft's drivers give no number of their own for a broken reply; FreeTDS
// none for a packet whose length cannot be (shorter than its own header).
const QString TextosRespostaIlegivel[] = {QStringLiteral("Protocol error in TDS stream"),
                                          QStringLiteral("]Unknown error")};
// Reached, and then no login: FreeTDS's "connection failed" and end of
// stream, Windows' connection reset by the other end. Only "unavailable"
// says nothing was reached at all.
constexpr qint64 NumerosSemLogin[] = {20002, 20017, 10054};
constexpr qint64 NumeroServidorIndisponivel = 20009;

template <std::size_t N>
bool entre(qint64 numero, const qint64 (&numeros)[N])
{
    return std::find(std::begin(numeros), std::end(numeros), numero) != std::end(numeros);
}

// A number the server gave, not the driver or the system: FreeTDS numbers
// its own from 20000, Windows its sockets' from 10000 to 11999, and the
// security provider's are negative.
bool numeroDoServidor(qint64 numero)
{
    return numero > 0 && !(numero >= 10000 && numero < 12000) && !(numero >= 20000 && numero < 21000);
}

Causa causaDe(const QList<RegistoDiagnostico>& registos, FaseOdbc fase)
{
    const auto algum = [&registos](const std::function<bool(const RegistoDiagnostico&)>& diz) {
        return std::any_of(registos.begin(), registos.end(), diz);
    };
    // Most telling first: every failed login also carries the generic
    // "unable to connect" record, and a lost connection a timeout's.
    if (algum([](const auto& r) { return r.sqlstate == u"HY008"; })) return Causa::Cancelada;
    if (algum([](const auto& r) { return r.numero == NumeroDominioNaoConfiavel; }))
        return Causa::DominioNaoConfiavel;
    if (algum([](const auto& r) { return r.texto.contains(TextoContextoSeguranca); }))
        return Causa::ContextoSeguranca;
    if (algum([](const auto& r) { return r.sqlstate == u"28000" || entre(r.numero, NumerosLoginRecusado); }))
        return Causa::LoginRecusado;
    if (algum([](const auto& r) { return entre(r.numero, NumerosBaseInacessivel); }))
        return Causa::BaseInacessivel;
    if (algum([](const auto& r) { return r.sqlstate.startsWith(u"08") && entre(r.numero, NumerosCifra); }))
        return Causa::CifraRecusada;
    if (fase == FaseOdbc::LigacaoCifrada &&
        std::all_of(registos.begin(), registos.end(),
                    [](const auto& r) { return r.numero == 0 || r.numero == NumeroLigacaoFalhou; }) &&
        algum([](const auto& r) { return r.numero == NumeroLigacaoFalhou; }))
        return Causa::CifraRecusada;
    if (algum([](const auto& r) { return r.sqlstate == u"HYT00" || r.sqlstate == u"HYT01"; }))
        return Causa::TempoEsgotado;
    // A server that refused the connection for a reason of its own did
    // answer, whatever the driver adds: its own words say why.
    if (fase != FaseOdbc::Consulta && algum([](const auto& r) { return numeroDoServidor(r.numero); }))
        return Causa::Outra;
    if (fase != FaseOdbc::Consulta &&
        algum([](const auto& r) { return entre(r.numero, NumerosServidorDesconhecido); }))
        return Causa::ServidorDesconhecido;
    if (algum([](const auto& r) {
            return r.numero == NumeroRespostaIlegivel ||
                   std::any_of(std::begin(TextosRespostaIlegivel), std::end(TextosRespostaIlegivel),
                               [&r](const QString& texto) { return r.texto.contains(texto); });
        }))
        return Causa::RespostaIlegivel;
    if (fase != FaseOdbc::Consulta && algum([](const auto& r) { return entre(r.numero, NumerosSemLogin); }) &&
        !algum([](const auto& r) { return r.numero == NumeroServidorIndisponivel; }))
        return Causa::OutroServico;
    // Class 08 is the connection itself: one being opened was never there to lose.
    if (algum([](const auto& r) {
            return r.sqlstate.startsWith(u"08") || entre(r.numero, NumerosLigacaoCortada);
        }))
        return fase != FaseOdbc::Consulta ? Causa::ServidorInacessivel : Causa::LigacaoPerdida;
    // SQL Server: invalid object name, invalid column name.
    if (algum([](const auto& r) {
            return r.sqlstate == u"42S02" || r.sqlstate == u"42S22" || r.numero == 208 || r.numero == 207;
        }))
        return Causa::ObjetoInexistente;
    return Causa::Outra;
}

// Class 01 states that still mean a value or a row was not read whole.
const QStringList AvisosQueSaoErros = {QStringLiteral("01004"), QStringLiteral("01S01")};

}  // namespace

bool soAvisos(const QList<RegistoDiagnostico>& registos)
{
    // FreeTDS tells a connection lost between the results of a request as a
    // warning, and then a result that is not there.
    return std::all_of(registos.begin(), registos.end(), [](const RegistoDiagnostico& r) {
        return r.sqlstate.startsWith(u"01") && !AvisosQueSaoErros.contains(r.sqlstate) &&
               !entre(r.numero, NumerosLigacaoCortada) && r.numero != NumeroRespostaIlegivel;
    });
}

ErroMotor erroOdbc(const QList<RegistoDiagnostico>& registos, FaseOdbc fase)
{
    ErroMotor erro;
    erro.causa = causaDe(registos, fase);
    QStringList textos;
    for (const RegistoDiagnostico& registo : registos) {
        if (!erro.numero && registo.numero != 0) erro.numero = registo.numero;
        textos << registo.texto;
    }
    erro.texto = textos.join(u' ');
    return erro;
}

}  // namespace m10
