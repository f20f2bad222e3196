#include "cli/LinhaComandos.h"

#include "cli/ComandoAmostra.h"
#include "cli/ComandoConfigurar.h"
#include "cli/ComandoDeclarar.h"
#include "cli/ComandoVerificar.h"

#include <QCoreApplication>

namespace m10 {

int estadoSaida(const Falha& falha)
{
    return falha.origem == Origem::Utilizacao ? SaidaUtilizacao : SaidaFalha;
}

AmbienteCli ambienteDoProcesso()
{
    AmbienteCli ambiente;
    ambiente.pastaPrograma = QCoreApplication::applicationDirPath();
    if (qEnvironmentVariableIsSet("MODELO10_PASSWORD")) {
        ambiente.passwordAmbiente = qEnvironmentVariable("MODELO10_PASSWORD");
    }
    return ambiente;
}

int executarLinhaComandos(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                          const AmbienteCli& ambiente)
{
    if (argumentos.size() > 1 && argumentos[1] == QStringLiteral("amostra")) {
        QStringList resto = argumentos;
        resto.removeAt(1);
        return comandoAmostra(resto, saida, erros);
    }
    if (argumentos.size() > 1 && argumentos[1] == QStringLiteral("configurar")) {
        QStringList resto = argumentos;
        resto.removeAt(1);
        return comandoConfigurar(resto, saida, erros, ambiente);
    }
    if (argumentos.size() > 1 && argumentos[1] == QStringLiteral("verificar")) {
        QStringList resto = argumentos;
        resto.removeAt(1);
        return comandoVerificar(resto, saida, erros);
    }
    return comandoDeclarar(argumentos, saida, erros, ambiente);
}

}  // namespace m10
