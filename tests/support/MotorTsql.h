#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "sample/BaseSqlite.h"
#include "sample/BaseTsql.h"
#include "support/BasePagamentos.h"
#include "support/SessaoTsql.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace m10::teste {

class ScriptApoio;

// A T-SQL engine that nobody here wrote, reached as a SQL Server: the run's
// own, which scripts/babelfish.sh starts once and hands to the tests
// (M10_BABELFISH "ADDRESS,PORT", M10_BABELFISH_UTILIZADOR and
// M10_BABELFISH_PASSWORD, a sysadmin login, and M10_BABELFISH_SEM_CONTAGEM),
// or one of a test's own
// (support/motor_tsql.py) where the test needs a whole server, one without
// TLS, or one it stops. The run's engine is shared by every test: each
// database a test makes has a name no other test uses, and is dropped when
// this object ends.
class MotorTsql {
public:
    // The run's engine; null, with the reason in `razao`, where the run has none.
    static std::unique_ptr<MotorTsql> daExecucao(QString* razao);
    // A server of the test's own; null, with the reason, where it cannot start.
    static std::unique_ptr<MotorTsql> proprio(QString* razao, bool cifra = true);
    // The run's engine that takes the tickets of its Kerberos domain
    // (scripts/kerberos.sh: M10_KERBEROS "localhost,PORT", and its sysadmin SQL
    // login, for what a test makes there); null, with the reason, where the run has none.
    static std::unique_ptr<MotorTsql> doDominio(QString* razao);
    // A server of the test's own in that domain, at localhost, whose key is
    // not the one the domain has for its service name: as a server whose SPN
    // is registered for another service account.
    static std::unique_ptr<MotorTsql> comChaveAlheia(QString* razao);
    ~MotorTsql();
    MotorTsql(const MotorTsql&) = delete;
    MotorTsql& operator=(const MotorTsql&) = delete;

    // The server as a clerk types it: "ADDRESS,PORT"; under Wine its address
    // alone, which reaches SQL Server's default port (see scripts/windows.sh).
    QString servidor() const;
    QString endereco() const { return endereco_; }
    quint16 porta() const { return porta_; }
    QString utilizador() const { return utilizador_; }
    QString password() const { return password_; }
    // A login of the same password whose sessions start with SET NOCOUNT ON,
    // as on a server configured so; empty on a server of the test's own.
    QString utilizadorSemContagem() const { return semContagem_; }
    DefinicoesLigacao definicoes() const { return {servidor(), utilizador_, password_}; }

    // A connection of the sysadmin login (or of the one given) to `base`, master when empty.
    Resultado<std::unique_ptr<SessaoTsql>> sessao(const QString& base = {}, const QString& utilizador = {},
                                                  const QString& password = {}) const;
    // Each request in turn, on one connection to `base`.
    Estado executar(const QStringList& pedidos, const QString& base = {}) const;
    Resultado<QList<QStringList>> consultar(const QString& sql, const QString& base = {}) const;

    // A new database whose name is `nome` and a mark of this test's own,
    // holding `tabelas` with the types `tipos` gives their columns (by
    // "TABLE.Column"; the others keep their own). Its name, as created.
    Resultado<QString> criarBase(const QString& nome, const QList<TabelaBase>& tabelas,
                                 const QMap<QString, QString>& tipos = tiposPagamentosServidor());
    // A payroll company, its columns of the types a payroll program gives them
    // on SQL Server unless the company says otherwise.
    Resultado<QString> criarBase(const QString& nome, const BasePagamentos& base);
    // A benchmark's large company (see criarEmpresaGrande), its rows sent
    // as they are made.
    Resultado<QString> criarEmpresaGrande(const QString& nome, int funcionarios, int linhas, qint64 nif);
    // A login of its own, with a password, that may open no database but master.
    Resultado<QString> criarLogin(const QString& nome, const QString& password);

    // Stops a server of the test's own, as a service is stopped: its sessions end.
    void parar();

private:
    MotorTsql() = default;
    static std::unique_ptr<MotorTsql> doScript(const QStringList& argumentos, QString* razao);
    QString textoLigacao(const QString& base, const QString& utilizador, const QString& password) const;

    QString endereco_;
    quint16 porta_ = 0;
    QString utilizador_;
    QString password_;
    QString semContagem_;
    QStringList bases_;
    QStringList logins_;
    std::unique_ptr<ScriptApoio> script_;
};

}  // namespace m10::teste
