#pragma once

#include "declaration/Resultado.h"
#include "platform/DefinicoesLigacao.h"
#include "platform/FicheiroConfiguracao.h"

#include <QString>

namespace m10 {

// The settings file's section that holds the program's settings.
inline constexpr QStringView SeccaoDefinicoes = u"SQL";

// The settings file in the programs' own folder (not the working folder).
QString caminhoConfiguracao(const QString& pastaPrograma);

// Server, login and password as stored in section "SQL" ("Servidor",
// "UserName", "PassWord"), each through CodificadorTexto, and the queries'
// time limit ("TempoLimiteConsulta", plain seconds, written by hand). Missing
// keys read as empty (the limit as its default); a value that does not decode
// or a limit out of its range is a failure naming its key.
Resultado<DefinicoesLigacao> lerDefinicoesGuardadas(const FicheiroConfiguracao& ficheiro);
Estado guardarDefinicoes(FicheiroConfiguracao& ficheiro, const DefinicoesLigacao& definicoes);

}  // namespace m10
