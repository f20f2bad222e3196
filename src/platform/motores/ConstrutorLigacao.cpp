/*
 * Turns the collected settings into a connection description, choosing the engine by the server
 * name. Any other name gets ODBC with the chosen driver. A server name that servidorEmbutido
 * accepts gets the embedded engine, with a database file inside that server's folder once the
 * folder and name are checked.
 */
#include "platform/motores/ConstrutorLigacao.h"

#include "platform/motores/ControladorOdbc.h"
#include "platform/motores/ServidorEmbutido.h"

namespace m10 {

Resultado<DescricaoLigacao> ConstrutorLigacao::Descricao() const
{
    // Works on a copy, so Descricao stays const and gives the same result each time it is called.
    DescricaoLigacao descricao = descricao_;
    if (!servidorEmbutido(descricao.servidor)) {
        descricao.motor = DescricaoLigacao::Motor::Odbc;
        descricao.controlador = controladorOdbc();
        return descricao;
    }

    const QString pasta = pastaEmbutida(descricao.servidor);
    if (pasta.isEmpty())
        return Falha{Origem::Configuracao,
                     QStringLiteral("O servidor \"%1\" não indica a pasta das bases de dados.")
                         .arg(descricao.servidor)};
    if (descricao.baseDados.isEmpty())
        return Falha{Origem::Configuracao, QStringLiteral("Não foi indicada a base de dados.")};
    // The name becomes a file name inside the folder: it must not lead out of it.
    if (descricao.baseDados.contains(u'/') || descricao.baseDados.contains(u'\\') ||
        descricao.baseDados.contains(QChar(0)))
        return Falha{Origem::Configuracao,
                     QStringLiteral("O nome da base de dados \"%1\" não é válido.").arg(descricao.baseDados)};
    // Only a name free of path separators and NUL reaches ficheiroBaseEmbutida.
    descricao.motor = DescricaoLigacao::Motor::Embutido;
    descricao.ficheiro = ficheiroBaseEmbutida(pasta, descricao.baseDados);
    return descricao;
}

}  // namespace m10
