/*
 * Writes a database failure for the user. falhaBaseDados takes an opening from introducaoLigar or
 * introducaoConsulta, adds the plain-language clause that textoCausa gives for the failure's
 * cause, then adds the driver's own text. Before it is added, textoMotor strips that text's
 * bracketed labels and FreeTDS's generic line. The context tells textoCausa who logged in, how,
 * with which driver and what encryption, so the same cause can read differently. The resulting
 * Falha keeps the driver's first native number and the cause.
 */
#include "platform/motores/ErroBaseDados.h"

#include "declaration/TextoQuantidade.h"
#include "platform/motores/ControladorOdbc.h"

namespace m10 {

namespace {

// The driver's "[vendor][driver]" labels out of its text (by hand: no
// regular expression on the batch's threads, see docs/CONVENCOES.md).
QString semEtiquetas(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();) {
        // Only a '[' with a later ']' starts a label; a lone '[' is kept as text. "[FreeTDS][SQL
        // Server]Login failed" becomes "Login failed".
        const qsizetype fecho = texto.at(i) == u'[' ? texto.indexOf(u']', i + 1) : -1;
        if (fecho < 0) {
            limpo.append(texto.at(i++));
        } else {
            // The label is dropped with both brackets, and the next character is examined afresh,
            // so labels in a row all go.
            i = fecho + 1;
        }
    }
    return limpo;
}

QString textoMotor(QString texto)
{
    texto = semEtiquetas(texto);
    // FreeTDS adds this to every failed connection; alone it says nothing more than the lead does.
    const QString generico = QStringLiteral("Unable to connect to data source");
    // Every occurrence of the generic line is removed. If nothing else is left, the generic text
    // itself is kept, so the user still reads something.
    const QString especifico = QString(texto).remove(generico).simplified();
    return especifico.isEmpty() ? texto.simplified() : especifico;
}

QString textoLogin(const ContextoErro& contexto)
{
    QString texto = contexto.loginWindows ? QStringLiteral("o servidor recusou o início de sessão do Windows")
                                          : QStringLiteral("o servidor recusou o início de sessão");
    if (!contexto.utilizador.isEmpty())
        texto += QStringLiteral(" do utilizador \"%1\"").arg(contexto.utilizador);
    // This clause adds to the user's name: '… do utilizador "x", que foi tentado sem
    // palavra-passe'.
    if (contexto.semPassword) texto += QStringLiteral(", que foi tentado sem palavra-passe");
    // The account is who it says (the domain vouched for it): the server does not let it in.
    if (contexto.daSessao)
        texto += QStringLiteral(
            ": o SQL Server não tem login para essa conta do domínio, ou não lhe dá acesso. O administrador "
            "do servidor cria-o com CREATE LOGIN [DOMINIO\\utilizador] FROM WINDOWS");
    return texto;
}

QString textoCifra(const ContextoErro& contexto)
{
    // Both messages name the configuration line that forces encryption, as
    // linhaEncriptacaoObrigatoria writes it.
    const QString linha = linhaEncriptacaoObrigatoria();
    // When the configuration requires encryption, the failure is laid on that setting. Otherwise
    // the server asked for encryption and the driver could not provide it.
    if (contexto.encriptacao == ModoEncriptacao::Obrigatoria)
        return QStringLiteral(
                   "a ligação cifrada que %1, no ficheiro de configuração, exige não se fez: o servidor não "
                   "a "
                   "aceita, ou o seu certificado não vem de uma autoridade em que este computador confia. "
                   "Sem "
                   "essa linha, a ligação é cifrada quando o servidor o pede e o certificado do próprio "
                   "gabinete é aceite")
            .arg(linha);
    QString texto =
        QStringLiteral(
            "a ligação cifrada que o servidor pede não se fez: o controlador ODBC e o servidor não "
            "têm uma versão de TLS em comum, ou o certificado do servidor não foi aceite (sem %1 no "
            "ficheiro de configuração, o certificado do próprio gabinete é aceite)")
            .arg(linha);
    // The old driver knows no TLS newer than its Windows does.
    if (familiaControlador(contexto.controlador) == FamiliaControlador::SqlServer &&
        versaoControlador(contexto.controlador) == 0)
        texto += QStringLiteral(". Instale o \"%1\", que sabe cifrar como os servidores atuais")
                     .arg(ControladorSqlServerRecomendado);
    return texto;
}

// Each clause starts in lower case with no final stop, because falhaBaseDados adds the stop and
// places the clause after the opening. An empty result means the cause adds nothing, and only the
// driver's text follows.
QString textoCausa(Causa causa, const ContextoErro& contexto)
{
    switch (causa) {
        case Causa::TempoEsgotado:
            // The limit's count is passed to textoQuantidade with both the singular and the plural
            // word.
            return QStringLiteral("o servidor não respondeu em %1")
                .arg(textoQuantidade(contexto.limite.count(), "segundo", "segundos"));
        case Causa::Cancelada:
            return QStringLiteral("cancelada pelo utilizador");
        case Causa::BaseOcupada:
            return QStringLiteral("a base de dados está a ser usada por outro programa");
        case Causa::BaseDanificada:
            return QStringLiteral("o ficheiro da base de dados está danificado");
        case Causa::LigacaoPerdida:
            return QStringLiteral("a ligação ao servidor perdeu-se");
        case Causa::LoginRecusado:
            return textoLogin(contexto);
        case Causa::DominioNaoConfiavel:
            return QStringLiteral(
                "o servidor recusou o início de sessão do Windows, que vem de um domínio em que não confia. "
                "É o "
                "que acontece num computador fora do domínio do gabinete, ou com o servidor indicado pelo "
                "endereço IP, com que o Windows não consegue usar o Kerberos e recorre a um método que o "
                "servidor recusa: indique o servidor pelo nome, num computador do domínio, ou use a "
                "autenticação do SQL Server");
        case Causa::ContextoSeguranca:
            return QStringLiteral(
                "o Windows não conseguiu criar o contexto de segurança do início de sessão do Windows "
                "(Kerberos). É o que acontece quando o nome de serviço (SPN) do SQL Server falta ou está "
                "repetido no domínio, ou quando a hora deste computador difere da do domínio: peça ao "
                "administrador do domínio que o confirme, ou use a autenticação do SQL Server");
        case Causa::BaseInacessivel:
            return QStringLiteral(
                "o servidor não abriu a base de dados: não existe nesse servidor, ou o utilizador não tem "
                "permissão para a abrir");
        case Causa::ServidorInacessivel:
            return QStringLiteral(
                "nenhum SQL Server atendeu nesse endereço: confirme o nome do servidor (e a porta ou a "
                "instância), e que o SQL Server está a funcionar e aceita ligações pela rede");
        case Causa::ServidorDesconhecido:
            return QStringLiteral("o nome do servidor não é conhecido na rede: confirme-o");
        case Causa::RespostaIlegivel:
            return QStringLiteral("o controlador ODBC não conseguiu ler a resposta do servidor");
        case Causa::OutroServico:
            return QStringLiteral(
                "alguma coisa atendeu nesse endereço, mas não respondeu como um SQL Server responde: "
                "confirme o "
                "nome do servidor e a porta (pode ser a de outro serviço), e que o SQL Server está a "
                "funcionar");
        case Causa::CifraRecusada:
            return textoCifra(contexto);
        case Causa::SemBilhete:
            return QStringLiteral(
                "não há bilhete Kerberos da sessão do Windows neste computador, ou já expirou, e é com ele "
                "que "
                "o início de sessão do Windows se faz sem utilizador nem palavra-passe: obtenha-o com kinit "
                "utilizador@DOMINIO (o domínio em maiúsculas, por exemplo kinit ana@GABINETE.PT) e tente de "
                "novo, ou indique uma conta do domínio, DOMINIO\\utilizador, com a sua palavra-passe");
        case Causa::RelogioDesacertado:
            return QStringLiteral(
                "o domínio não deu o bilhete Kerberos para o servidor porque a hora deste computador difere "
                "da do domínio mais do que o Kerberos tolera (em regra 5 minutos): acerte o relógio deste "
                "computador, e o seu fuso horário, pelos do domínio");
        case Causa::ServidorPorEndereco:
            // The address quoted is contexto.anfitriao as given.
            return QStringLiteral(
                       "o servidor foi indicado pelo endereço IP %1, e o Kerberos só dá bilhetes para o nome "
                       "do servidor: indique-o pelo nome, como está registado no domínio (por exemplo "
                       "SERVIDOR.GABINETE.PT), em vez do endereço")
                .arg(contexto.anfitriao);
        case Causa::ServicoDesconhecido:
            return QStringLiteral(
                "o domínio não conhece nenhum SQL Server com esse nome (o seu nome de serviço, SPN, não está "
                "registado), e sem ele não há bilhete Kerberos: confirme o nome do servidor, ou peça ao "
                "administrador do domínio que registe o SPN do SQL Server");
        case Causa::BilheteRecusado:
            return QStringLiteral(
                "o servidor não aceitou o bilhete Kerberos que o domínio deu para ele: a chave com que o lê "
                "não é a que o domínio tem para o seu nome de serviço (SPN), o que acontece quando o SPN "
                "está registado noutra conta de serviço ou a palavra-passe da conta do serviço mudou, ou a "
                "hora do servidor difere da do domínio. Peça ao administrador do domínio que o confirme, ou "
                "use uma conta do domínio com a sua palavra-passe");
        case Causa::BilheteIndisponivel:
            return QStringLiteral(
                "o Kerberos não deu um bilhete para o servidor: confirme que este computador chega ao "
                "controlador do domínio");
        case Causa::ObjetoInexistente:
        // These causes get no clause of their own: the driver's words, or the opening alone,
        // describe them.
        case Causa::PasswordInacessivel:
        case Causa::Outra:
            break;
    }
    // Reached through the breaks above, or for any value outside the cases. The empty clause makes
    // falhaBaseDados leave it out.
    return {};
}

}  // namespace

namespace {

QString doServidor(const QString& servidor)
{
    // An empty server name adds nothing, so the sentence still reads whole.
    return servidor.isEmpty() ? QString() : QStringLiteral(" do servidor %1").arg(servidor);
}

}  // namespace

QString introducaoLigar(const QString& baseDados, const QString& servidor)
{
    // With no database the server itself is the subject, so it is named only once: "" and "SRV"
    // give "Não foi possível ligar ao servidor SRV".
    if (baseDados.isEmpty()) return QStringLiteral("Não foi possível ligar ao servidor %1").arg(servidor);
    return QStringLiteral("Não foi possível ligar à base de dados %1").arg(baseDados) + doServidor(servidor);
}

QString introducaoConsulta(const QString& baseDados, const QString& servidor)
{
    // Same shape as introducaoLigar: with no database, the server alone is named.
    if (baseDados.isEmpty()) return QStringLiteral("Erro ao consultar o servidor %1").arg(servidor);
    return QStringLiteral("Erro ao consultar a base de dados %1").arg(baseDados) + doServidor(servidor);
}

Falha falhaBaseDados(const ErroMotor& erro, const QString& introducao, const ContextoErro& contexto)
{
    QStringList partes;
    // The cause's clause comes first and the driver's text second; each is left out when empty.
    if (const QString causa = textoCausa(erro.causa, contexto); !causa.isEmpty()) partes << causa + u'.';
    if (const QString texto = textoMotor(erro.texto); !texto.isEmpty()) partes << texto;
    // Cause LigacaoPerdida with driver text "Read from the server failed" gives "<opening>: a
    // ligação ao servidor perdeu-se. Read from the server failed". With neither part, the opening
    // just gets a stop.
    const QString descricao =
        partes.isEmpty() ? introducao + u'.' : introducao + QStringLiteral(": ") + partes.join(u' ');
    // The number is erroOdbc's first non-zero native number; it and the cause pass through
    // unchanged.
    return Falha{Origem::BaseDados, descricao, erro.numero, erro.causa};
}

}  // namespace m10
