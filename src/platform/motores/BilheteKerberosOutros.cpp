/*
 * Asks the system's GSSAPI, with Kerberos codes for its errors, about the session's ticket: whom
 * it names, whether it is still valid, and, after a failed login, why one for the SQL Server
 * service could not be had. Small owning structs release each GSSAPI handle when they leave scope,
 * so every early return frees what was acquired. textoEstado turns status codes into the library's
 * text. semCredencial and a switch on the minor code sort failures into ErroMotor's Causa values.
 */
#include "platform/motores/BilheteKerberos.h"

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_krb5.h>
#include <krb5/krb5.h>
#include <netdb.h>

namespace m10 {
namespace {

// Handles released on every way out.
struct Credencial {
    gss_cred_id_t id = GSS_C_NO_CREDENTIAL;
    Credencial() = default;
    // Copies are deleted so that each handle is released once only.
    Credencial(const Credencial&) = delete;
    Credencial& operator=(const Credencial&) = delete;
    ~Credencial()
    {
        OM_uint32 menor = 0;
        if (id != GSS_C_NO_CREDENTIAL) gss_release_cred(&menor, &id);
    }
};

struct Nome {
    gss_name_t id = GSS_C_NO_NAME;
    Nome() = default;
    Nome(const Nome&) = delete;
    Nome& operator=(const Nome&) = delete;
    ~Nome()
    {
        OM_uint32 menor = 0;
        if (id != GSS_C_NO_NAME) gss_release_name(&menor, &id);
    }
};

struct Contexto {
    gss_ctx_id_t id = GSS_C_NO_CONTEXT;
    // Holds the output token of gss_init_sec_context, which the destructor releases together with
    // the context.
    gss_buffer_desc testemunho = GSS_C_EMPTY_BUFFER;
    Contexto() = default;
    Contexto(const Contexto&) = delete;
    Contexto& operator=(const Contexto&) = delete;
    ~Contexto()
    {
        OM_uint32 menor = 0;
        gss_release_buffer(&menor, &testemunho);
        if (id != GSS_C_NO_CONTEXT) gss_delete_sec_context(&menor, &id, GSS_C_NO_BUFFER);
    }
};

QString textoBuffer(const gss_buffer_desc& buffer)
{
    return QString::fromUtf8(static_cast<const char*>(buffer.value), static_cast<qsizetype>(buffer.length));
}

// What the library says of a status: Kerberos's own words where it gave a
// code (the minor one), GSSAPI's otherwise.
QString textoEstado(OM_uint32 maior, OM_uint32 menor)
{
    // A nonzero minor code is the mechanism's own and more specific, so it is shown in place of
    // the major one. For example, GSS_S_FAILURE with minor KRB5KRB_AP_ERR_SKEW shows Kerberos's
    // text for the skew.
    const OM_uint32 codigo = menor != 0 ? menor : maior;
    const int tipo = menor != 0 ? GSS_C_MECH_CODE : GSS_C_GSS_CODE;
    QStringList partes;
    OM_uint32 seguinte = 0;
    // One status may take several messages. `seguinte` carries the loop on until it returns to 0,
    // and a failed call ends it with the parts had so far.
    do {
        OM_uint32 m = 0;
        gss_buffer_desc texto = GSS_C_EMPTY_BUFFER;
        if (GSS_ERROR(gss_display_status(&m, codigo, tipo, GSS_C_NO_OID, &seguinte, &texto))) break;
        partes << textoBuffer(texto);
        gss_release_buffer(&m, &texto);
    } while (seguinte != 0);
    return partes.join(u' ');
}

// The default credentials of the session, for starting a login; their validity in seconds.
OM_uint32 credencialSessao(Credencial& credencial, OM_uint32& menor, OM_uint32& validade)
{
    // No name and an indefinite lifetime ask for the default cache's credential for starting
    // contexts. `validade` receives the seconds left.
    return gss_acquire_cred(&menor, GSS_C_NO_NAME, GSS_C_INDEFINITE, GSS_C_NO_OID_SET, GSS_C_INITIATE,
                            &credencial.id, nullptr, &validade);
}

// A host named without its domain is completed as FreeTDS completes it: by
// the canonical name the system gives it, where that has a domain.
QString nomeCompleto(const QString& anfitriao)
{
    // A name with a dot is used as given. A name like "sql" is looked up and replaced by its
    // canonical name, but only if that name has a dot.
    if (anfitriao.contains(u'.')) return anfitriao;
    const QByteArray nome = anfitriao.toUtf8();
    addrinfo pedido{};
    pedido.ai_family = AF_UNSPEC;
    pedido.ai_socktype = SOCK_STREAM;
    pedido.ai_flags = AI_V4MAPPED | AI_ADDRCONFIG | AI_CANONNAME;
    addrinfo* enderecos = nullptr;
    QString completo = anfitriao;
    if (getaddrinfo(nome.constData(), nullptr, &pedido, &enderecos) == 0 && enderecos &&
        enderecos->ai_canonname) {
        const QString canonico = QString::fromUtf8(enderecos->ai_canonname);
        if (canonico.contains(u'.')) completo = canonico;
    }
    if (enderecos) freeaddrinfo(enderecos);
    return completo;
}

bool semCredencial(OM_uint32 maior, OM_uint32 menor)
{
    // Only the routine part of the major status is compared, leaving out calling and supplementary
    // bits.
    const OM_uint32 rotina = GSS_ROUTINE_ERROR(maior);
    if (rotina == GSS_S_NO_CRED || rotina == GSS_S_CREDENTIALS_EXPIRED) return true;
    const auto codigo = static_cast<krb5_error_code>(menor);
    // The minor code is read as a Kerberos error. An expired ticket, a missing cache file, a cache
    // without the credential, or an unsupported cache all mean no ticket.
    return codigo == KRB5KRB_AP_ERR_TKT_EXPIRED || codigo == KRB5_FCC_NOFILE || codigo == KRB5_CC_NOTFOUND ||
           codigo == KRB5_CC_NOSUPP;
}

}  // namespace

QString principalBilheteSessao()
{
    Credencial credencial;
    OM_uint32 menor = 0;
    OM_uint32 validade = 0;
    // A credential valid for 0 seconds is expired, so no principal is given.
    if (GSS_ERROR(credencialSessao(credencial, menor, validade)) || validade == 0) return {};
    Nome nome;
    if (GSS_ERROR(gss_inquire_cred(&menor, credencial.id, &nome.id, nullptr, nullptr, nullptr))) return {};
    gss_buffer_desc texto = GSS_C_EMPTY_BUFFER;
    if (GSS_ERROR(gss_display_name(&menor, nome.id, &texto, nullptr))) return {};
    const QString principal = textoBuffer(texto);
    gss_release_buffer(&menor, &texto);
    return principal;
}

std::optional<ErroMotor> faltaBilheteSessao()
{
    Credencial credencial;
    OM_uint32 menor = 0;
    OM_uint32 validade = 0;
    const OM_uint32 maior = credencialSessao(credencial, menor, validade);
    if (GSS_ERROR(maior)) return ErroMotor{Causa::SemBilhete, {}, textoEstado(maior, menor)};
    // The library hands over an expired ticket, valid for no more seconds.
    if (validade == 0) return ErroMotor{Causa::SemBilhete, {}, textoEstado(GSS_S_CREDENTIALS_EXPIRED, 0)};
    return std::nullopt;
}

std::optional<ErroMotor> causaBilheteRecusado(const QString& anfitriao, int porta)
{
    const QByteArray servico =
        QStringLiteral("MSSQLSvc/%1:%2").arg(nomeCompleto(anfitriao)).arg(porta).toUtf8();
    gss_buffer_desc texto{static_cast<size_t>(servico.size()), const_cast<char*>(servico.constData())};
    Nome alvo;
    OM_uint32 menor = 0;
    // A Kerberos principal's name, as the driver gives it.
    if (GSS_ERROR(gss_import_name(&menor, &texto, GSS_KRB5_NT_PRINCIPAL_NAME, &alvo.id))) return std::nullopt;
    Contexto contexto;
    const OM_uint32 maior = gss_init_sec_context(
        &menor, GSS_C_NO_CREDENTIAL, &contexto.id, alvo.id, GSS_C_NO_OID,
        GSS_C_REPLAY_FLAG | GSS_C_INTEG_FLAG | GSS_C_MUTUAL_FLAG, 0, GSS_C_NO_CHANNEL_BINDINGS,
        GSS_C_NO_BUFFER, nullptr, &contexto.testemunho, nullptr, nullptr);
    // A context started without error means a ticket for the service was obtained. The failed
    // login is then put on the server not reading it.
    if (!GSS_ERROR(maior)) return ErroMotor{Causa::BilheteRecusado, {}, {}};
    const QString palavras = textoEstado(maior, menor);
    if (semCredencial(maior, menor)) return ErroMotor{Causa::SemBilhete, {}, palavras};
    switch (static_cast<krb5_error_code>(menor)) {
        case KRB5KDC_ERR_S_PRINCIPAL_UNKNOWN:
            // An address has no name a service can be registered under.
            return ErroMotor{
                QHostAddress(anfitriao).isNull() ? Causa::ServicoDesconhecido : Causa::ServidorPorEndereco,
                {},
                palavras};
        // The clocks of this machine and the domain differ by more than Kerberos allows.
        case KRB5KRB_AP_ERR_SKEW:
            return ErroMotor{Causa::RelogioDesacertado, {}, palavras};
        // Any other Kerberos code is said as a ticket not to be had, with the library's words
        // kept.
        default:
            return ErroMotor{Causa::BilheteIndisponivel, {}, palavras};
    }
}

}  // namespace m10
