/*
 * Reads and writes the connection settings in section SQL of the settings file. The Chaves table
 * ties each stored key to a DefinicoesLigacao field by member pointer, so reading and saving walk
 * the same three keys in the same order. The password passes through ProtecaoPassword and the
 * other two through CodificadorTexto. The plain-text keys (authentication, time limit, encryption)
 * go through lerValorSimples, where a missing or empty value becomes the caller's default.
 * lerDefinicoesGuardadas reads the login first, then authentication, time limit and encryption,
 * and stops at the first failure.
 */
#include "platform/definicoes/DefinicoesGuardadas.h"

#include "platform/definicoes/ProtecaoPassword.h"
#include "platform/motores/CodificadorTexto.h"

#include <QDir>

namespace m10 {
namespace {

// The key's name in the file, and the DefinicoesLigacao field it fills or is saved from.
struct Chave {
    QStringView nome;
    QString DefinicoesLigacao::*campo;
};

// This order is the order keys are read (the first failure ends the read) and the order they are
// written.
const Chave Chaves[] = {
    {u"Servidor", &DefinicoesLigacao::servidor},
    {u"UserName", &DefinicoesLigacao::utilizador},
    {u"PassWord", &DefinicoesLigacao::password},
};

// The password entry is found by its member pointer, not by its name.
bool ePassword(const Chave& chave)
{
    return chave.campo == &DefinicoesLigacao::password;
}

// The password under the user's key, where the system has one; the others
// only hidden from a casual look.
Resultado<QString> paraGuardar(const Chave& chave, const QString& texto)
{
    if (ePassword(chave)) return ProtecaoPassword::Proteger(texto);
    return CodificadorTexto::Codificar(texto);
}

// The reverse of paraGuardar, key by key.
Resultado<QString> lido(const Chave& chave, const QString& valor)
{
    if (ePassword(chave)) return ProtecaoPassword::Abrir(valor);
    return CodificadorTexto::Descodificar(valor);
}

// Paths in messages use the system's own separators.
QString nomeFicheiro(const FicheiroConfiguracao& ficheiro)
{
    return QDir::toNativeSeparators(ficheiro.ficheiro());
}

// A key written in plain text: nothing when it is missing or empty, a
// failure that names it and says what it takes (`aceite`) when it does not read.
template <typename T>
Resultado<std::optional<T>> lerValorSimples(const FicheiroConfiguracao& ficheiro, const QString& chave,
                                            std::optional<T> (*ler)(QStringView), const QString& aceite)
{
    // LerValor returns empty text for a missing key, so missing and empty read alike.
    const Resultado<QString> texto = ficheiro.LerValor(SeccaoDefinicoes.toString(), chave);
    if (!texto) return texto.falha();
    // An empty optional, which the caller's value_or turns into its default.
    if (texto->isEmpty()) return std::optional<T>();
    const std::optional<T> valor = ler(*texto);
    // For example, "0" as a time limit: the reader gives nothing, and the failure names the key
    // and what it accepts.
    if (!valor) {
        return Falha{Origem::Configuracao,
                     QStringLiteral("O valor \"%1\" da secção \"%2\" do ficheiro de configuração %3 não é "
                                    "válido: %4.")
                         .arg(chave, SeccaoDefinicoes, nomeFicheiro(ficheiro), aceite)};
    }
    return valor;
}

}  // namespace

QString caminhoConfiguracao(const QString& pastaPrograma)
{
    // For example, folder "C:/M10" gives "C:/M10/Viduva10.zan".
    return QDir(pastaPrograma).filePath(NomeFicheiroConfiguracao.toString());
}

Resultado<DefinicoesLigacao> lerLoginGuardado(const FicheiroConfiguracao& ficheiro,
                                              const std::optional<QString>& password)
{
    DefinicoesLigacao definicoes;
    for (const Chave& chave : Chaves) {
        // A given password takes the stored one's place, and the stored value is neither read nor
        // opened, so a password this user cannot open raises no failure here.
        if (ePassword(chave) && password) {
            definicoes.password = *password;
            continue;
        }
        const Resultado<QString> valor =
            ficheiro.LerValor(SeccaoDefinicoes.toString(), chave.nome.toString());
        if (!valor) return valor.falha();
        const Resultado<QString> texto = lido(chave, *valor);
        // Keeps the cause and the system's number, and only prefixes the description with the
        // file's name, so the caller can still recognise a password to store again.
        if (!texto && texto.falha().causa == Causa::PasswordInacessivel) {
            // Not the file's fault: storing the password again mends it.
            Falha falha = texto.falha();
            falha.descricao =
                QStringLiteral(
                    "A palavra-passe guardada no ficheiro de configuração %1 não pode ser aberta: %2")
                    .arg(nomeFicheiro(ficheiro), falha.descricao);
            return falha;
        }
        // Any other value that does not decode keeps its origin and number, and the user is told
        // to delete the file or the value.
        if (!texto) {
            return Falha{
                texto.falha().origem,
                QStringLiteral(
                    "O valor \"%1\" da secção \"%2\" do ficheiro de configuração %3 é "
                    "ilegível. %4\nApague o ficheiro (ou esse valor) para voltar a configurar o programa.")
                    .arg(chave.nome, SeccaoDefinicoes, nomeFicheiro(ficheiro), texto.falha().descricao),
                texto.falha().numero};
        }
        // Writes through the member pointer into the field this key names.
        definicoes.*chave.campo = *texto;
    }
    return definicoes;
}

Resultado<int> lerTempoLimiteGuardado(const FicheiroConfiguracao& ficheiro)
{
    // Added by hand, in plain text, where the office's server is slow.
    auto limite = lerValorSimples<int>(
        ficheiro, ChaveTempoLimiteConsulta.toString(), lerTempoLimiteConsulta,
        QStringLiteral("indique um número de segundos, de 1 a %1").arg(TempoLimiteConsultaMaximo));
    if (!limite) return limite.falha();
    // A missing key gives TempoLimiteConsultaOmissao, 120 seconds.
    return limite->value_or(TempoLimiteConsultaOmissao);
}

Resultado<ModoEncriptacao> lerEncriptacaoGuardada(const FicheiroConfiguracao& ficheiro)
{
    // Added by hand, where the office's server has a certificate from an authority.
    auto encriptacao = lerValorSimples<ModoEncriptacao>(
        ficheiro, ChaveEncriptacao.toString(), lerModoEncriptacao,
        QStringLiteral("indique %1 ou %2").arg(TextoEncriptacaoOpcional, TextoEncriptacaoObrigatoria));
    if (!encriptacao) return encriptacao.falha();
    // A missing key means encryption is optional.
    return encriptacao->value_or(ModoEncriptacao::Opcional);
}

Resultado<DefinicoesLigacao> lerDefinicoesGuardadas(const FicheiroConfiguracao& ficheiro,
                                                    std::optional<int> tempoLimite,
                                                    const std::optional<QString>& password)
{
    Resultado<DefinicoesLigacao> definicoes = lerLoginGuardado(ficheiro, password);
    if (!definicoes) return definicoes;
    const Resultado<ModoAutenticacao> autenticacao = lerAutenticacaoGuardada(ficheiro);
    if (!autenticacao) return autenticacao.falha();
    definicoes->autenticacao = *autenticacao;
    // A limit given by the caller means the stored one is never read, so a malformed stored value
    // does not fail the read.
    if (tempoLimite) {
        definicoes->tempoLimiteConsulta = *tempoLimite;
    } else {
        const Resultado<int> limite = lerTempoLimiteGuardado(ficheiro);
        if (!limite) return limite.falha();
        definicoes->tempoLimiteConsulta = *limite;
    }
    const Resultado<ModoEncriptacao> encriptacao = lerEncriptacaoGuardada(ficheiro);
    if (!encriptacao) return encriptacao.falha();
    definicoes->encriptacao = *encriptacao;
    return definicoes;
}

Resultado<ModoAutenticacao> lerAutenticacaoGuardada(const FicheiroConfiguracao& ficheiro)
{
    auto autenticacao = lerValorSimples<ModoAutenticacao>(
        ficheiro, ChaveAutenticacao.toString(), lerModoAutenticacao,
        QStringLiteral("indique %1 (autenticação do Windows) ou %2 (autenticação do SQL Server)")
            .arg(TextoAutenticacaoWindows, TextoAutenticacaoSql));
    if (!autenticacao) return autenticacao.falha();
    // A missing key means a SQL Server login.
    return autenticacao->value_or(ModoAutenticacao::SqlServer);
}

Estado guardarDefinicoes(FicheiroConfiguracao& ficheiro, const DefinicoesLigacao& definicoes,
                         const QList<std::pair<QString, QString>>& correcoes)
{
    // One write: a failure never leaves a new server with the old login.
    QList<std::pair<QString, QString>> valores;
    // Every key is encoded before anything is written, so a password that cannot be protected
    // returns before GravarValores.
    for (const Chave& chave : Chaves) {
        const Resultado<QString> texto = paraGuardar(chave, definicoes.*chave.campo);
        if (!texto) {
            return Falha{texto.falha().origem,
                         QStringLiteral("Não foi possível gravar o ficheiro de configuração %1: %2 Nada foi "
                                        "gravado.")
                             .arg(nomeFicheiro(ficheiro), texto.falha().descricao),
                         texto.falha().numero};
        }
        valores.append({chave.nome.toString(), *texto});
    }
    // In plain text: it is no secret, and it may be changed by hand.
    valores.append({ChaveAutenticacao.toString(), textoModoAutenticacao(definicoes.autenticacao)});
    // The corrections come last. Values are applied in order, so a correction naming a key already
    // in the list gives that key the correction's value.
    valores.append(correcoes);
    // One GravarValores call writes every value, or none.
    return ficheiro.GravarValores(SeccaoDefinicoes.toString(), valores);
}

}  // namespace m10
