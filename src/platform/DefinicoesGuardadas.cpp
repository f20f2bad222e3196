/*
 * Reads and writes the connection settings kept in Viduva10.zan in the program's folder. Server,
 * user and password are stored encoded under the keys of Chaves, which pairs each key with its
 * DefinicoesLigacao member so reading and writing walk the same three pairs. Reading stops at the
 * first value that cannot be read or decoded, naming the key and the file. The query time limit
 * comes from the caller when given, otherwise from an optional plain-text key read as seconds.
 */
#include "platform/DefinicoesGuardadas.h"

#include "platform/CodificadorTexto.h"

#include <QDir>

namespace m10 {
namespace {

// A pointer to member lets one loop read or write any of the three fields.
struct Chave {
    QStringView nome;
    QString DefinicoesLigacao::*campo;
};

const Chave Chaves[] = {
    {u"Servidor", &DefinicoesLigacao::servidor},
    {u"UserName", &DefinicoesLigacao::utilizador},
    {u"PassWord", &DefinicoesLigacao::password},
};

}  // namespace

QString caminhoConfiguracao(const QString& pastaPrograma)
{
    return QDir(pastaPrograma).filePath(QStringLiteral("Viduva10.zan"));
}

Resultado<DefinicoesLigacao> lerDefinicoesGuardadas(const FicheiroConfiguracao& ficheiro,
                                                    std::optional<int> tempoLimite)
{
    DefinicoesLigacao definicoes;
    for (const Chave& chave : Chaves) {
        const Resultado<QString> guardado =
            ficheiro.LerValor(SeccaoDefinicoes.toString(), chave.nome.toString());
        // A failure to read the file is passed on unchanged.
        if (!guardado) return guardado.falha();
        const Resultado<QString> texto = CodificadorTexto::Descodificar(*guardado);
        if (!texto) {
            return Falha{
                texto.falha().origem,
                QStringLiteral(
                    "O valor \"%1\" da secção \"%2\" do ficheiro de configuração %3 é "
                    "ilegível. %4\nApague o ficheiro (ou esse valor) para voltar a configurar o programa.")
                    .arg(chave.nome, SeccaoDefinicoes, QDir::toNativeSeparators(ficheiro.ficheiro()),
                         texto.falha().descricao),
                texto.falha().numero};
        }
        definicoes.*chave.campo = *texto;
    }
    // A limit given by the caller wins and the file's key is not read, so an invalid value there
    // then goes unnoticed.
    if (tempoLimite) {
        definicoes.tempoLimiteConsulta = *tempoLimite;
        return definicoes;
    }
    // Added by hand, in plain text, where the office's server is slow.
    const QString chaveLimite = QStringLiteral("TempoLimiteConsulta");
    const Resultado<QString> limite = ficheiro.LerValor(SeccaoDefinicoes.toString(), chaveLimite);
    if (!limite) return limite.falha();
    // An empty value leaves tempoLimiteConsulta as DefinicoesLigacao sets it by default.
    if (!limite->isEmpty()) {
        const std::optional<int> segundos = lerTempoLimiteConsulta(*limite);
        if (!segundos) {
            return Falha{
                Origem::Configuracao,
                QStringLiteral("O valor \"%1\" da secção \"%2\" do ficheiro de configuração %3 não é "
                               "válido: indique um número de segundos, de 1 a %4.")
                    .arg(chaveLimite, SeccaoDefinicoes, QDir::toNativeSeparators(ficheiro.ficheiro()))
                    .arg(TempoLimiteConsultaMaximo)};
        }
        definicoes.tempoLimiteConsulta = *segundos;
    }
    return definicoes;
}

Estado guardarDefinicoes(FicheiroConfiguracao& ficheiro, const DefinicoesLigacao& definicoes)
{
    // One write: a failure never leaves a new server with the old login.
    QList<std::pair<QString, QString>> valores;
    // Only the three keys of Chaves are written; the time limit is never stored by this function.
    for (const Chave& chave : Chaves) {
        valores.append({chave.nome.toString(), CodificadorTexto::Codificar(definicoes.*chave.campo)});
    }
    return ficheiro.GravarValores(SeccaoDefinicoes.toString(), valores);
}

}  // namespace m10
