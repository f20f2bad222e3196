#include "cli/LinhaComandos.h"

#include "cli/ComandoAmostra.h"
#include "cli/ComandoConfigurar.h"
#include "cli/ComandoDeclarar.h"
#include "cli/ComandoVerificar.h"

#include <QCoreApplication>

namespace m10 {

int EstadoSaida(const Falha& falha)
{
    return falha.origem == Origem::Utilizacao ? SaidaUtilizacao : SaidaFalha;
}

AmbienteCli AmbienteDoProcesso()
{
    AmbienteCli ambiente;
    ambiente.pastaPrograma = QCoreApplication::applicationDirPath();
    if (qEnvironmentVariableIsSet("MODELO10_PASSWORD")) {
        ambiente.passwordAmbiente = qEnvironmentVariable("MODELO10_PASSWORD");
    }
    return ambiente;
}

int ExecutarLinhaComandos(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                          const AmbienteCli& ambiente)
{
    if (argumentos.size() > 1 && argumentos[1] == QStringLiteral("amostra")) {
        QStringList resto = argumentos;
        resto.removeAt(1);
        return ComandoAmostra(resto, saida, erros);
    }
    if (argumentos.size() > 1 && argumentos[1] == QStringLiteral("configurar")) {
        QStringList resto = argumentos;
        resto.removeAt(1);
        return ComandoConfigurar(resto, saida, erros, ambiente);
    }
    if (argumentos.size() > 1 && argumentos[1] == QStringLiteral("verificar")) {
        QStringList resto = argumentos;
        resto.removeAt(1);
        return ComandoVerificar(resto, saida, erros);
    }
    return ComandoDeclarar(argumentos, saida, erros, ambiente);
}

}  // namespace m10
