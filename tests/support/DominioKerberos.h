#pragma once

#include "declaration/Resultado.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace m10::teste {

// The run's Kerberos domain (scripts/kerberos.sh), into which a test signs in
// as a clerk does, with kinit, into a ticket cache of its own. Its engine is
// MotorTsql::doDominio. Not under Wine: there the zip's trial
// (scripts/windows.sh) carries a ticket to the Windows program.
class DominioKerberos {
public:
    // The run's domain; null, with the reason, where the run has none.
    static std::unique_ptr<DominioKerberos> daExecucao(QString* razao);

    // The principal whose Windows login the engine has ("clerk"), one whose
    // it has not, and the login as the server names the first ("M10\clerk").
    QString conta() const { return conta_; }
    QString semLogin() const { return semLogin_; }
    QString loginWindows() const { return dominio_ + u'\\' + conta_; }
    QString pasta() const { return pasta_; }

    // A ticket of `principal` (its password is the domain's one), obtained with
    // kinit into the cache `cache`, valid for `validade` in kinit's words
    // ("2s"; the domain's usual when empty), by support/bilhete_kerberos.py.
    Estado obterBilhete(const QString& cache, const QString& principal, const QString& validade = {}) const;
    // Whether the tickets of `cache` are all expired (klist -s says none is valid).
    bool expirado(const QString& cache) const;
    // A clerk's session: the domain's configuration, and `cache` as its ticket cache.
    QProcessEnvironment ambiente(const QString& cache) const;

private:
    DominioKerberos() = default;

    QString pasta_;
    QString conta_;
    QString semLogin_;
    QString password_;
    QString dominio_;
};

// The session's Kerberos variables of this process set to `ambiente`'s while
// it lives, for code under test that runs here; then as they were.
class SessaoKerberosNoProcesso {
public:
    explicit SessaoKerberosNoProcesso(const QProcessEnvironment& ambiente);
    ~SessaoKerberosNoProcesso();
    SessaoKerberosNoProcesso(const SessaoKerberosNoProcesso&) = delete;
    SessaoKerberosNoProcesso& operator=(const SessaoKerberosNoProcesso&) = delete;

private:
    QList<std::pair<QByteArray, std::optional<QByteArray>>> anteriores_;
};

}  // namespace m10::teste
