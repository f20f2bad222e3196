/*
 * Gives tests a T-SQL server to work on: the run's engine, named by environment variables, or a
 * server that a support script starts and this object owns. Each factory parses an "ADDRESS,PORT"
 * text into endereco_ and porta_ and fills in the login. Every request goes through sessao, so
 * executar and consultar open a fresh connection per call. Databases and logins made here get
 * names unique to the process and the call, and the destructor drops them unless the server is the
 * test's own.
 */
#include "support/MotorTsql.h"

#include "sample/BaseTsql.h"
#include "support/ScriptApoio.h"

#include <QAtomicInt>
#include <QCoreApplication>

#include <optional>

namespace m10::teste {
namespace {

// Starting a cluster takes seconds, more on a loaded machine.
constexpr int EsperaArranqueMotorMs = 180000;

// criarBase and criarLogin share this counter, so each name made in this process gets a number no
// earlier call got; the process id keeps names apart across tests running at once.
QAtomicInt contador;

// "ADDRESS,PORT" into its parts; false when it is not one.
bool lerServidor(const QString& texto, QString& endereco, quint16& porta)
{
    const qsizetype virgula = texto.lastIndexOf(u',');
    bool numero = false;
    const uint lida = virgula > 0 ? texto.mid(virgula + 1).toUInt(&numero) : 0;
    if (!numero || lida == 0 || lida > 65535) return false;
    endereco = texto.left(virgula);
    porta = static_cast<quint16>(lida);
    return true;
}

// The types of `base`'s own columns win over the usual ones on the server.
QMap<QString, QString> tiposDe(const BasePagamentos& base)
{
    // Starts from the server's usual types and erases each entry whose key matches a key of
    // base.tipos, ignoring case. Nothing from base.tipos is inserted.
    QMap<QString, QString> tipos = tiposPagamentosServidor();
    for (auto it = base.tipos.cbegin(); it != base.tipos.cend(); ++it) {
        for (auto usual = tipos.begin(); usual != tipos.end();) {
            if (usual.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                usual = tipos.erase(usual);
            else
                ++usual;
        }
    }
    return tipos;
}

}  // namespace

std::unique_ptr<MotorTsql> MotorTsql::daExecucao(QString* razao)
{
    const QString servidor = qEnvironmentVariable("M10_BABELFISH");
    if (servidor.isEmpty()) {
        definirErro(razao,
                    QStringLiteral("Sem motor T-SQL nesta execução (M10_BABELFISH não está definida: "
                                   "scripts/test.sh inicia-o onde está instalado ou há a cópia pronta)."));
        return nullptr;
    }
    std::unique_ptr<MotorTsql> motor(new MotorTsql);
    if (!lerServidor(servidor, motor->endereco_, motor->porta_)) {
        definirErro(razao, QStringLiteral("M10_BABELFISH não é ENDERECO,PORTA: %1").arg(servidor));
        return nullptr;
    }
#ifdef Q_OS_WIN
    // Windows builds accept only port 1433, because servidor() there gives the address alone.
    if (motor->porta_ != 1433) {
        definirErro(razao,
                    QStringLiteral("O motor T-SQL não está na porta 1433, a única que o FreeTDS, no lugar "
                                   "dos controladores do Windows, alcança sem a pôr no nome."));
        return nullptr;
    }
#endif
    motor->utilizador_ = qEnvironmentVariable("M10_BABELFISH_UTILIZADOR");
    motor->password_ = qEnvironmentVariable("M10_BABELFISH_PASSWORD");
    motor->semContagem_ = qEnvironmentVariable("M10_BABELFISH_SEM_CONTAGEM");
    return motor;
}

std::unique_ptr<MotorTsql> MotorTsql::proprio(QString* razao, bool cifra)
{
    // Only where the run has one: the installation it found is this one's too.
    if (!daExecucao(razao)) return nullptr;
    // Only the success of the daExecucao probe matters; the object it returns is discarded at
    // once. Without cifra, the script is asked for a server without TLS.
    return doScript(cifra ? QStringList{} : QStringList{"--sem-cifra"}, razao);
}

std::unique_ptr<MotorTsql> MotorTsql::doDominio(QString* razao)
{
    const QString servidor = qEnvironmentVariable("M10_KERBEROS");
    if (servidor.isEmpty()) {
        definirErro(razao,
                    QStringLiteral("Sem domínio Kerberos nesta execução (M10_KERBEROS não está definida: "
                                   "scripts/test.sh inicia-o onde há o KDC e o motor T-SQL)."));
        return nullptr;
    }
    std::unique_ptr<MotorTsql> motor(new MotorTsql);
    if (!lerServidor(servidor, motor->endereco_, motor->porta_)) {
        definirErro(razao, QStringLiteral("M10_KERBEROS não é NOME,PORTA: %1").arg(servidor));
        return nullptr;
    }
    // No M10_KERBEROS_SEM_CONTAGEM is read, so utilizadorSemContagem() stays empty for this
    // engine.
    motor->utilizador_ = qEnvironmentVariable("M10_KERBEROS_SQL_UTILIZADOR");
    motor->password_ = qEnvironmentVariable("M10_KERBEROS_SQL_PASSWORD");
    return motor;
}

std::unique_ptr<MotorTsql> MotorTsql::comChaveAlheia(QString* razao)
{
    if (!doDominio(razao)) return nullptr;
    return doScript({QStringLiteral("--chave-kerberos-alheia"), qEnvironmentVariable("M10_KERBEROS_PASTA")},
                    razao);
}

std::unique_ptr<MotorTsql> MotorTsql::doScript(const QStringList& argumentos, QString* razao)
{
    // A null script means iniciarScript has already set razao.
    ArranqueScript arranque = iniciarScript("motor_tsql.py", argumentos, razao, EsperaArranqueMotorMs);
    if (!arranque.script) return nullptr;
    const QStringList partes = arranque.linha.split(u' ');
    std::unique_ptr<MotorTsql> motor(new MotorTsql);
    if (partes.size() != 4 || partes[0] != u"SERVIDOR" ||
        !lerServidor(partes[1], motor->endereco_, motor->porta_)) {
        definirErro(razao, QStringLiteral("resposta inesperada de motor_tsql.py: %1").arg(arranque.linha));
        return nullptr;
    }
    motor->utilizador_ = partes[2];
    motor->password_ = partes[3];
    // Owning the ScriptApoio ties the server's life to this object.
    motor->script_ = std::move(arranque.script);
    return motor;
}

MotorTsql::~MotorTsql()
{
    // A server of the test's own goes whole; on the run's, what this test made.
    if (script_) return;
    // Connects to master with the stored login; if that fails, nothing is dropped. Databases go
    // before logins, and each failure is ignored so the rest are still tried.
    if (auto master = sessao(); master) {
        for (const QString& base : bases_)
            (void)(*master)->executar(QStringLiteral("DROP DATABASE ") + identificadorTsql(base));
        for (const QString& login : logins_)
            (void)(*master)->executar(QStringLiteral("DROP LOGIN ") + identificadorTsql(login));
    }
}

QString MotorTsql::servidor() const
{
#ifdef Q_OS_WIN
    return endereco_;
#else
    return QStringLiteral("%1,%2").arg(endereco_).arg(porta_);
#endif
}

QString MotorTsql::textoLigacao(const QString& base, const QString& utilizador, const QString& password) const
{
    // Each value sits in braces so that a semicolon inside it does not end the field.
    return QStringLiteral(
               "DRIVER={FreeTDS};Server=%1;Port=%2;TDS_Version=7.4;ClientCharset=UTF-8;"
               "Database={%3};UID={%4};PWD={%5};")
        .arg(endereco_)
        .arg(porta_)
        .arg(base.isEmpty() ? QStringLiteral("master") : base, utilizador, password);
}

Resultado<std::unique_ptr<SessaoTsql>> MotorTsql::sessao(const QString& base, const QString& utilizador,
                                                         const QString& password) const
{
    // An empty utilizador selects the stored login and password, and the password argument is then
    // ignored.
    return SessaoTsql::abrir(utilizador.isEmpty() ? textoLigacao(base, utilizador_, password_)
                                                  : textoLigacao(base, utilizador, password));
}

Estado MotorTsql::executar(const QStringList& pedidos, const QString& base) const
{
    auto aberta = sessao(base);
    if (!aberta) return aberta.falha();
    // Stops at the first failing request and returns that failure, so later requests are not sent.
    // An empty list still opens a session and succeeds.
    for (const QString& pedido : pedidos) {
        if (Estado feito = (*aberta)->executar(pedido); !feito) return feito;
    }
    return {};
}

Resultado<QList<QStringList>> MotorTsql::consultar(const QString& sql, const QString& base) const
{
    auto aberta = sessao(base);
    if (!aberta) return aberta.falha();
    return (*aberta)->consultar(sql);
}

Resultado<QString> MotorTsql::criarBase(const QString& nome, const QList<TabelaBase>& tabelas,
                                        const QMap<QString, QString>& tipos)
{
    // For example, nome "empresa" in process 4321 gives "empresa_4321_0", then "empresa_4321_1" on
    // the next call.
    const QString unico = QStringLiteral("%1_%2_%3")
                              .arg(nome)
                              .arg(QCoreApplication::applicationPid())
                              .arg(contador.fetchAndAddRelaxed(1));
    if (Estado criada = executar({QStringLiteral("CREATE DATABASE ") + identificadorTsql(unico)}); !criada)
        return criada.falha();
    // The name is recorded as soon as the database exists, so the destructor drops it even when
    // filling it fails below.
    bases_.append(unico);
    if (Estado cheia = executar(instrucoesTsql(tabelas, tipos), unico); !cheia) return cheia.falha();
    return unico;
}

Resultado<QString> MotorTsql::criarBase(const QString& nome, const BasePagamentos& base)
{
    return criarBase(nome, tabelasBasePagamentos(base), tiposDe(base));
}

Resultado<QString> MotorTsql::criarEmpresaGrande(const QString& nome, int funcionarios, int linhas,
                                                 qint64 nif)
{
    const BasePagamentos base = empresaGrandeSemMovimentos(funcionarios, nif);
    Resultado<QString> criada = criarBase(nome, base);
    // After creation succeeds, any later failure leaves the database in bases_ for the destructor
    // to drop.
    if (!criada) return criada;
    auto aberta = sessao(*criada);
    if (!aberta) return aberta.falha();
    // A thousand rows an INSERT, twenty INSERTs a request.
    constexpr int InsercoesPorPedido = 20;
    const QString inicio = QStringLiteral("INSERT INTO MOV VALUES ");
    QString pedido;
    QStringList valores;
    int insercoes = 0;
    std::optional<Falha> falha;
    // Closes the pending rows into one INSERT statement. When twenty statements have gathered, or
    // tudo is set, it sends them as one request. Returns false only after a send has failed.
    const auto enviar = [&](bool tudo) {
        if (!valores.isEmpty()) {
            pedido += inicio + valores.join(u',') + u'\n';
            valores.clear();
            ++insercoes;
        }
        if ((tudo || insercoes == InsercoesPorPedido) && !pedido.isEmpty()) {
            if (Estado feito = (*aberta)->executar(pedido); !feito) falha = feito.falha();
            pedido.clear();
            insercoes = 0;
        }
        return !falha;
    };
    gerarMovimentosGrandes(funcionarios, linhas, [&](const MovimentoGrande& m) {
        valores << QStringLiteral("(2024,%1,'%2','%3','Movimento',NULL,%4)")
                       .arg(m.mes)
                       .arg(QString::fromLatin1(m.nfunc), QString::fromLatin1(m.codigo),
                            QString::fromLatin1(m.valor));
        // Rows gather until LinhasPorInsercaoTsql are pending, and only then is enviar called.
        // With that count at N, a request goes out every 20 × N rows; after a failed send the
        // callback returns false.
        return valores.size() < LinhasPorInsercaoTsql || enviar(false);
    });
    // Flushes the last partial INSERT and request, unless a send has already failed.
    if (!falha) enviar(true);
    if (falha) return *falha;
    return criada;
}

Resultado<QString> MotorTsql::criarLogin(const QString& nome, const QString& password)
{
    const QString unico = QStringLiteral("%1_%2_%3")
                              .arg(nome)
                              .arg(QCoreApplication::applicationPid())
                              .arg(contador.fetchAndAddRelaxed(1));
    QString literal = password;
    // Single quotes are doubled for the T-SQL literal, so "a'b" becomes 'a''b'.
    literal.replace(u'\'', QStringLiteral("''"));
    if (Estado criado = executar(
            {QStringLiteral("CREATE LOGIN %1 WITH PASSWORD = '%2'").arg(identificadorTsql(unico), literal)});
        !criado)
        return criado.falha();
    // Only a login that was actually created is recorded for the destructor.
    logins_.append(unico);
    return unico;
}

void MotorTsql::parar()
{
    // Does nothing on the run's engine. script_ stays set afterwards, so the destructor still
    // drops nothing.
    if (script_) script_->parar();
}

}  // namespace m10::teste
