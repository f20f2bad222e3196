#include "platform/motores/TextoLigacaoOdbc.h"

#include "platform/motores/ControladorOdbc.h"
#include "platform/motores/LoginDaSessao.h"
#include "platform/servidor/ResolucaoInstancias.h"

#include <QStringList>

namespace m10 {

namespace {

constexpr qsizetype ComprimentoMaximoSqlServer = 128;
// Where a default instance of SQL Server listens.
constexpr int PortaOmissaoSqlServer = 1433;

// Where the server name says which port or instance to reach.
struct Destino {
    QString anfitriao;
    QString instancia;
    QString porta;
};

Resultado<Destino> lerServidor(const QString& servidor, FamiliaControlador familia)
{
    QString texto = servidor.trimmed();
    if (texto.startsWith(QStringLiteral("tcp:"), Qt::CaseInsensitive)) texto = texto.mid(4);
    Destino destino;
    const qsizetype virgula = texto.indexOf(u',');
    if (virgula >= 0) {
        destino.porta = texto.mid(virgula + 1).trimmed();
        texto = texto.left(virgula).trimmed();
        bool numero = false;
        const uint porta = destino.porta.toUInt(&numero);
        if (!numero || porta == 0 || porta > 65535)
            return Falha{Origem::Configuracao,
                         QStringLiteral("A porta \"%1\" do servidor \"%2\" não é válida.")
                             .arg(destino.porta, servidor)};
        destino.porta = QString::number(porta);
    }
    const qsizetype barra = texto.indexOf(u'\\');
    if (barra >= 0) {
        // With an explicit port the instance is not looked up, as SQL Server's own clients do.
        if (destino.porta.isEmpty()) destino.instancia = texto.mid(barra + 1).trimmed();
        texto = texto.left(barra).trimmed();
        if (destino.porta.isEmpty() && destino.instancia.isEmpty())
            return Falha{Origem::Configuracao,
                         QStringLiteral("Falta o nome da instância no servidor \"%1\".").arg(servidor)};
    }
    // FreeTDS knows no name for this machine; SQL Server's drivers do, and
    // reach a local server by shared memory too, where TCP may well be off.
    if (familia == FamiliaControlador::FreeTds &&
        (texto == u'.' || texto.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0))
        texto = QStringLiteral("127.0.0.1");
    if (texto.isEmpty())
        return Falha{Origem::Configuracao, QStringLiteral("Não foi indicado o servidor SQL Server.")};
    destino.anfitriao = texto;
    return destino;
}

// SQL Server's drivers take ODBC's own rule: braces, with "}" doubled, and
// every character can be carried. The driver manager in front of FreeTDS ends
// a braced value at the first "}" that is not doubled and reads "}}" as one
// "}"; this FreeTDS ends it at the first "};" and keeps "}}" as it is, while
// newer ones undouble it. Only a value without "}" reads the same everywhere,
// so there one with "}" is refused rather than risk a different password, or
// an attribute smuggled in.
Resultado<QString> entreChavetas(FamiliaControlador familia, const QString& nome, const QString& valor)
{
    if (familia == FamiliaControlador::SqlServer) {
        QString dobrado = valor;
        dobrado.replace(u'}', QStringLiteral("}}"));
        return u'{' + dobrado + u'}';
    }
    if (valor.contains(u'}'))
        return Falha{
            Origem::Configuracao,
            QStringLiteral("O controlador ODBC FreeTDS não consegue receber intacto %1 porque contém o "
                           "carácter \"}\". Altere-o no servidor e na configuração.")
                .arg(nome)};
    return u'{' + valor + u'}';
}

Resultado<QString> atributosServidor(FamiliaControlador familia, const QString& nome, const Destino& destino,
                                     std::chrono::seconds tempoLigacao, AlvoLigacao* alvo)
{
    if (familia == FamiliaControlador::SqlServer) {
        // The name goes as the user wrote it: the driver finds an instance's port, and a local server,
        // itself.
        QString servidor = destino.anfitriao;
        if (!destino.instancia.isEmpty()) servidor += u'\\' + destino.instancia;
        if (!destino.porta.isEmpty()) servidor += u',' + destino.porta;
        return QStringLiteral("Server=") + *entreChavetas(familia, nome, servidor) + u';';
    }
    QString porta = destino.porta;
    if (!destino.instancia.isEmpty()) {
        // FreeTDS would ask for the port itself, but it keeps asking for some
        // 16 seconds whatever the login timeout, and then only says that the
        // server is unavailable.
        auto resolvida = portaDaInstancia(destino.anfitriao, destino.instancia, tempoLigacao);
        if (!resolvida) return resolvida.falha();
        porta = QString::number(*resolvida);
    }
    // FreeTDS has no port of its own for a name given without one (it reads
    // no freetds.conf for a Server=), and would try none.
    if (porta.isEmpty()) porta = QString::number(PortaOmissaoSqlServer);
    if (alvo) *alvo = AlvoLigacao{destino.anfitriao, porta.toInt()};
    QString texto = QStringLiteral("Server=") + *entreChavetas(familia, nome, destino.anfitriao) + u';' +
                    QStringLiteral("Port=") + porta + u';';
    return texto + QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
}

// Opcional: encrypted when the server asks for it, the office's own
// certificate accepted, which version 17 and the old driver do by
// themselves; version 18 would check that certificate unless told to trust
// it. Obrigatoria: always encrypted, and the certificate checked where the
// driver can check one. FreeTDS, as Debian ships it, takes no certificate
// authority in a connection string: there the connection is encrypted and
// the certificate is not checked.
Resultado<QString> atributosEncriptacao(FamiliaControlador familia, const QString& controlador,
                                        ModoEncriptacao modo)
{
    const bool obrigatoria = modo == ModoEncriptacao::Obrigatoria;
    if (familia == FamiliaControlador::FreeTds)
        return obrigatoria ? QStringLiteral("Encryption=require;") : QString();
    const int versao = versaoControlador(controlador);
    if (versao >= 18)
        return obrigatoria ? QStringLiteral("Encrypt=Mandatory;TrustServerCertificate=No;")
                           : QStringLiteral("Encrypt=Optional;TrustServerCertificate=Yes;");
    if (!obrigatoria) return QString();
    if (versao > 0) return QStringLiteral("Encrypt=Yes;TrustServerCertificate=No;");
    return Falha{
        Origem::Configuracao,
        QStringLiteral("%1, no ficheiro de configuração, pede que o certificado do servidor seja "
                       "verificado, e o controlador ODBC \"%2\" não o sabe verificar. Instale o \"ODBC "
                       "Driver 18 for SQL Server\", ou retire essa linha para que a ligação seja cifrada "
                       "só quando o servidor o pede, sem verificar o certificado.")
            .arg(linhaEncriptacaoObrigatoria(), controlador)};
}

// FreeTDS makes a Windows login either with the session's Kerberos ticket (no
// user name) or with NTLM from an account's domain, name and password.
Estado verificarContaDominio(const QString& utilizador)
{
    const qsizetype barra = utilizador.indexOf(u'\\');
    if (barra > 0 && barra < utilizador.size() - 1) return {};
    return Falha{
        Origem::Configuracao,
        QStringLiteral("No Linux, o início de sessão do Windows faz-se com o bilhete Kerberos da "
                       "sessão (sem utilizador nem palavra-passe) ou com uma conta do domínio: "
                       "indique o utilizador na forma DOMINIO\\utilizador (por exemplo GABINETE\\ana) "
                       "e a sua palavra-passe. \"%1\" não diz o domínio.")
            .arg(utilizador)};
}

}  // namespace

Resultado<QString> textoLigacaoOdbc(const DescricaoLigacao& descricao, AlvoLigacao* alvo)
{
    const FamiliaControlador familia = familiaControlador(descricao.controlador);
    auto destino = lerServidor(descricao.servidor, familia);
    if (!destino) return destino.falha();
    const bool windows = descricao.autenticacao == ModoAutenticacao::Windows;
    // The session's own credentials, which the driver finds itself.
    const bool daSessao = ligacaoDaSessao(descricao);
    if (windows && !daSessao) {
        if (const Estado conta = verificarContaDominio(descricao.utilizador); !conta) return conta.falha();
    }

    const QString nomeServidor = QStringLiteral("o nome do servidor");
    QList<std::pair<QString, QString>> valores = {
        {nomeServidor, destino->anfitriao + u'\\' + destino->instancia},
        {QStringLiteral("o nome da base de dados"),
         descricao.baseDados.isEmpty() ? QStringLiteral("master") : descricao.baseDados},
    };
    if (!daSessao) {
        valores.append({QStringLiteral("o utilizador"), descricao.utilizador});
        valores.append({QStringLiteral("a palavra-passe"), descricao.password});
    }
    QStringList chavetas;
    for (const auto& [nome, valor] : valores) {
        if (valor.contains(QChar(0)))
            return Falha{
                Origem::Configuracao,
                QStringLiteral("O controlador ODBC não consegue receber %1 porque contém um carácter nulo.")
                    .arg(nome)};
        // Qt's ODBC driver takes any connection text with ".dsn" in it for the name of a file data source.
        if (valor.contains(QStringLiteral(".dsn"), Qt::CaseInsensitive))
            return Falha{Origem::Configuracao,
                         QStringLiteral("O controlador ODBC não consegue receber %1 porque contém \".dsn\".")
                             .arg(nome)};
        // SQL Server's names and passwords hold at most 128 characters; the
        // driver would cut a longer one and reach another database.
        if (nome != nomeServidor && valor.size() > ComprimentoMaximoSqlServer) {
            return Falha{Origem::Configuracao,
                         QStringLiteral("Não é possível ligar: %1 tem %2 caracteres e o SQL Server só aceita "
                                        "até %3.")
                             .arg(nome)
                             .arg(valor.size())
                             .arg(ComprimentoMaximoSqlServer)};
        }
        auto chaveta = entreChavetas(familia, nome, valor);
        if (!chaveta) return chaveta.falha();
        chavetas.append(*chaveta);
    }

    auto servidor = atributosServidor(familia, nomeServidor, *destino, descricao.tempoLigacao, alvo);
    if (!servidor) return servidor.falha();
    auto encriptacao = atributosEncriptacao(familia, descricao.controlador, descricao.encriptacao);
    if (!encriptacao) return encriptacao.falha();
    QString texto = QStringLiteral("DRIVER={%1};").arg(descricao.controlador) + *servidor + *encriptacao;
    // FreeTDS answers a domain's challenge with NTLMv2; older ones default to version 1.
    if (windows && !daSessao) texto += QStringLiteral("UseNTLMv2=Yes;");
    texto += QStringLiteral("Database=") + chavetas[1] + u';';
    if (daSessao) return texto + QStringLiteral("Trusted_Connection=Yes;");
    return texto + QStringLiteral("UID=") + chavetas[2] + QStringLiteral(";PWD=") + chavetas[3] + u';';
}

}  // namespace m10
