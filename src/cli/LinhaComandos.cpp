/*
 * Routes the whole argument list to one subcommand. comSubcomando looks up the second argument,
 * drops it when it names a subcommand, and builds the call from the remaining arguments, that
 * subcommand's help text and a hint pointing to its help. executarLinhaComandos runs the
 * subcommand. lerLinhaComandos only reads its options: both streams write into a string that is
 * then dropped, and the environment is a default AmbienteCli.
 */
#include "cli/LinhaComandos.h"

#include "cli/TabelaSubcomandos.h"

namespace m10 {
namespace {

// The subcommand the arguments name, and what it is given: its own
// arguments, its help and the hint after a mistake.
template <typename Funcao>
auto comSubcomando(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                   const AmbienteCli& ambiente, Funcao funcao)
{
    // With only the program's name, an empty view is looked up. A result with an empty nome means
    // the argument named no subcommand.
    const Subcomando& comando =
        subcomando(argumentos.size() > 1 ? QStringView(argumentos[1]) : QStringView());
    QStringList resto = argumentos;
    // Only a named subcommand's argument is removed, so the rest still begins with the program's
    // name, which LeituraOpcoes::analisar expects first.
    if (!comando.nome.isEmpty()) resto.removeAt(1);
    // The trailing space is added only with a name: nome "x" gives "Veja modelo10-cli x --help.",
    // and no name gives "Veja modelo10-cli --help.".
    const QString nome = comando.nome.isEmpty() ? QString() : comando.nome.toString() + u' ';
    const ChamadaSubcomando chamada{resto,
                                    saida,
                                    erros,
                                    ambiente,
                                    textoAjuda(comando),
                                    QStringLiteral("Veja modelo10-cli %1--help.").arg(nome)};
    return funcao(comando, chamada);
}

}  // namespace

int executarLinhaComandos(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                          const AmbienteCli& ambiente)
{
    return comSubcomando(argumentos, saida, erros, ambiente,
                         [](const Subcomando& comando, const ChamadaSubcomando& chamada) {
                             return comando.executar(chamada);
                         });
}

Estado lerLinhaComandos(const QStringList& argumentos)
{
    QString descartado;
    QTextStream saida(&descartado);
    QTextStream erros(&descartado);
    return comSubcomando(argumentos, saida, erros, AmbienteCli{},
                         [](const Subcomando& comando, const ChamadaSubcomando& chamada) {
                             return comando.lerOpcoes(chamada);
                         });
}

}  // namespace m10
