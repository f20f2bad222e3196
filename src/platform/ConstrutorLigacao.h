#pragma once

#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// Whether a server name names the embedded engine ("sqlite:FOLDER").
bool servidorEmbutido(const QString& servidor);
// The folder of an embedded engine's server name.
QString pastaEmbutida(const QString& servidor);

// Builds the connection text. Server names "sqlite:FOLDER" name the embedded
// engine, where each FOLDER/NAME.db is the database NAME; any other name is a
// SQL Server ("HOST", "HOST\INSTANCE", "HOST,PORT") reached through ODBC.
class ConstrutorLigacao {
public:
    void Servidor(const QString& servidor) { servidor_ = servidor; }
    void BaseDados(const QString& baseDados) { baseDados_ = baseDados; }
    void Utilizador(const QString& utilizador) { utilizador_ = utilizador; }
    void Password(const QString& password) { password_ = password; }
    // Seconds a login may take before it fails.
    void TempoLigacao(int segundos) { tempoLigacao_ = segundos; }

    // A failure when a value cannot be carried intact, or when the port of a
    // named instance cannot be had from its host.
    Resultado<QString> TextoLigacao() const;

private:
    QString servidor_;
    QString baseDados_;
    QString utilizador_;
    QString password_;
    int tempoLigacao_ = 15;
};

}  // namespace m10
