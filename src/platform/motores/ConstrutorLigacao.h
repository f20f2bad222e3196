#pragma once

#include "declaration/Resultado.h"
#include "platform/motores/DescricaoLigacao.h"

#include <QString>

namespace m10 {

// Describes one database to open. Server names "sqlite:FOLDER" name the
// embedded engine, where each FOLDER/NAME.db is the database NAME; any other
// name is a SQL Server ("HOST", "HOST\INSTANCE", "HOST,PORT") reached through
// ODBC.
class ConstrutorLigacao {
public:
    void Servidor(const QString& servidor) { descricao_.servidor = servidor; }
    void BaseDados(const QString& baseDados) { descricao_.baseDados = baseDados; }
    void Utilizador(const QString& utilizador) { descricao_.utilizador = utilizador; }
    void Password(const QString& password) { descricao_.password = password; }
    // Seconds every query may take.
    void TempoLimiteConsulta(int segundos) { descricao_.limiteConsulta = std::chrono::seconds(segundos); }
    // Queries per request, where the engine sends several together.
    void Limites(const LimitesPedido& limites) { descricao_.limites = limites; }
    void Encriptacao(ModoEncriptacao modo) { descricao_.encriptacao = modo; }
    void Autenticacao(ModoAutenticacao modo) { descricao_.autenticacao = modo; }

    // A failure when the embedded engine's folder or database name will not
    // do. What the ODBC driver cannot be given is found where its connection
    // string is made.
    Resultado<DescricaoLigacao> Descricao() const;

private:
    DescricaoLigacao descricao_;
};

}  // namespace m10
