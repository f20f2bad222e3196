#include "cli/LinhaComandos.h"

#include "cli/TabelaSubcomandos.h"

namespace m10 {

int executarLinhaComandos(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                          const AmbienteCli& ambiente)
{
    const Subcomando& comando =
        subcomando(argumentos.size() > 1 ? QStringView(argumentos[1]) : QStringView());
    QStringList resto = argumentos;
    if (!comando.nome.isEmpty()) resto.removeAt(1);
    const QString nome = comando.nome.isEmpty() ? QString() : comando.nome.toString() + u' ';
    const ChamadaSubcomando chamada{resto,
                                    saida,
                                    erros,
                                    ambiente,
                                    textoAjuda(comando),
                                    QStringLiteral("Veja modelo10-cli %1--help.").arg(nome)};
    return comando.executar(chamada);
}

}  // namespace m10
