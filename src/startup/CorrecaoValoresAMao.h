#pragma once

#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/definicoes/FicheiroConfiguracao.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace m10 {

// The keys written by hand ("Encriptacao", "TempoLimiteConsulta") that do not
// read, mended while the settings are asked again: otherwise the dialog
// would store its own values and the same failure would come back at every
// start. The clerk chooses the encryption (never weakened without asking);
// an unreadable time limit goes back to its default, as the clerk is told.
// `propostas` takes what was chosen; the values to write come back (none
// when every key reads). Nothing when the clerk left the question.
std::optional<QList<std::pair<QString, QString>>> corrigirValoresAMao(const FicheiroConfiguracao& ficheiro,
                                                                      DefinicoesLigacao& propostas);

}  // namespace m10
