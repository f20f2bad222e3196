/*
 * Reads the run's Kerberos domain from the M10_KERBEROS* environment variables. It runs
 * support/bilhete_kerberos.py to obtain or check tickets in a cache of the test's own, passing the
 * cache path through caminhoParaScript. SessaoKerberosNoProcesso sets KRB5_CONFIG and KRB5CCNAME
 * in this process from a prepared environment. On destruction it restores the earlier values, or
 * unsets them.
 */
#include "support/DominioKerberos.h"

#include "support/ScriptApoio.h"

namespace m10::teste {
namespace {

// kinit asks the KDC on loopback; a loaded machine may be slow.
constexpr int EsperaKinitMs = 60000;

const char* const VariaveisSessao[] = {"KRB5_CONFIG", "KRB5CCNAME"};

}  // namespace

std::unique_ptr<DominioKerberos> DominioKerberos::daExecucao(QString* razao)
{
#ifdef Q_OS_WIN
    definirErro(razao, QStringLiteral("Sob o Wine o bilhete chega ao programa do Windows na prova do zip "
                                      "(scripts/windows.sh), não nos testes."));
    return nullptr;
#else
    std::unique_ptr<DominioKerberos> dominio(new DominioKerberos);
    dominio->pasta_ = qEnvironmentVariable("M10_KERBEROS_PASTA");
    // Both the flag and the folder must be set. The other values are read as they are and are
    // empty when unset.
    if (qEnvironmentVariable("M10_KERBEROS").isEmpty() || dominio->pasta_.isEmpty()) {
        definirErro(razao,
                    QStringLiteral("Sem domínio Kerberos nesta execução (M10_KERBEROS não está definida: "
                                   "scripts/test.sh inicia-o onde há o KDC e o motor T-SQL)."));
        return nullptr;
    }
    dominio->conta_ = qEnvironmentVariable("M10_KERBEROS_CONTA");
    dominio->semLogin_ = qEnvironmentVariable("M10_KERBEROS_SEM_LOGIN");
    dominio->password_ = qEnvironmentVariable("M10_KERBEROS_PASSWORD");
    dominio->dominio_ = qEnvironmentVariable("M10_KERBEROS_DOMINIO");
    return dominio;
#endif
}

// Starts from this process's whole environment, so only the configuration file in the domain's
// folder and the FILE: cache differ.
QProcessEnvironment DominioKerberos::ambiente(const QString& cache) const
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("KRB5_CONFIG"), pasta_ + QStringLiteral("/krb5.conf"));
    ambiente.insert(QStringLiteral("KRB5CCNAME"), QStringLiteral("FILE:") + cache);
    return ambiente;
}

Estado DominioKerberos::obterBilhete(const QString& cache, const QString& principal,
                                     const QString& validade) const
{
    QStringList argumentos{QStringLiteral("obter"), caminhoParaScript(cache), principal};
    if (!validade.isEmpty()) argumentos << validade;
    QString erro;
    const ArranqueScript kinit = iniciarScript("bilhete_kerberos.py", argumentos, &erro, EsperaKinitMs);
    // Success depends only on the script answering BILHETE; any other answer becomes a
    // configuration failure carrying the script's error text.
    if (kinit.linha != u"BILHETE")
        return Falha{Origem::Configuracao, QStringLiteral("kinit %1 falhou: %2").arg(principal, erro)};
    return {};
}

bool DominioKerberos::expirado(const QString& cache) const
{
    const ArranqueScript klist =
        iniciarScript("bilhete_kerberos.py", {QStringLiteral("expirado"), caminhoParaScript(cache)}, nullptr,
                      EsperaKinitMs);
    // Any other answer, a failed start included, counts as not expired.
    return klist.linha == u"EXPIRADO";
}

SessaoKerberosNoProcesso::SessaoKerberosNoProcesso(const QProcessEnvironment& ambiente)
{
    for (const char* nome : VariaveisSessao) {
        anteriores_.append(
            {nome, qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt});
        // A variable missing from `ambiente` is set to empty, not removed.
        qputenv(nome, ambiente.value(QString::fromLatin1(nome)).toLocal8Bit());
    }
}

SessaoKerberosNoProcesso::~SessaoKerberosNoProcesso()
{
    // Variables that were unset before are removed again rather than left empty.
    for (const auto& [nome, valor] : anteriores_) {
        if (valor)
            qputenv(nome.constData(), *valor);
        else
            qunsetenv(nome.constData());
    }
}

}  // namespace m10::teste
