/*
 * Turns server, database and login into a connection text: names with the embedded prefix become
 * that prefix plus the absolute path of NAME.db inside the named folder, checked here, and every
 * other name goes with all five values to textoLigacaoOdbc. The prefix test ignores case.
 */
#include "platform/ConstrutorLigacao.h"

#include "platform/TextoLigacao.h"
#include "platform/TextoLigacaoOdbc.h"

#include <QDir>

namespace m10 {

namespace {

Resultado<QString> textoLigacaoEmbutida(const QString& servidor, const QString& baseDados)
{
    const QString pasta = pastaEmbutida(servidor);
    if (pasta.isEmpty())
        return Falha{
            Origem::Configuracao,
            QStringLiteral("O servidor \"%1\" não indica a pasta das bases de dados.").arg(servidor)};
    if (baseDados.isEmpty())
        return Falha{Origem::Configuracao, QStringLiteral("Não foi indicada a base de dados.")};
    // The name becomes a file name inside the folder: it must not lead out of it.
    if (baseDados.contains(u'/') || baseDados.contains(u'\\') || baseDados.contains(QChar(0)))
        return Falha{Origem::Configuracao,
                     QStringLiteral("O nome da base de dados \"%1\" não é válido.").arg(baseDados)};
    return PrefixoEmbutido.toString() + QDir(pasta).absoluteFilePath(baseDados + QStringLiteral(".db"));
}

}  // namespace

bool servidorEmbutido(const QString& servidor)
{
    return servidor.startsWith(PrefixoEmbutido, Qt::CaseInsensitive);
}

QString pastaEmbutida(const QString& servidor)
{
    // Drops as many characters as the prefix has without checking them; TextoLigacao calls it only
    // after servidorEmbutido.
    return servidor.mid(PrefixoEmbutido.size());
}

Resultado<QString> ConstrutorLigacao::TextoLigacao() const
{
    if (servidorEmbutido(servidor_)) return textoLigacaoEmbutida(servidor_, baseDados_);
    return textoLigacaoOdbc(ParametrosOdbc{servidor_, baseDados_, utilizador_, password_, tempoLigacao_});
}

}  // namespace m10
