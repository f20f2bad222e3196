#include "platform/Ligacao.h"

#include "platform/ErroBaseDados.h"
#include "platform/TextoLigacao.h"
#include "platform/TextoLigacaoOdbc.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace m10 {

namespace {

QString NovoNomeLigacao()
{
    static std::atomic<quint64> contador{0};
    return QStringLiteral("m10_ligacao_%1").arg(++contador);
}

// Our own login-timeout attribute leads the ODBC text; the driver never sees it.
int RetirarTempoLigacao(QString& texto)
{
    const QString prefixo = AtributoTempoLigacao.toString() + u'=';
    if (!texto.startsWith(prefixo, Qt::CaseInsensitive)) return 0;
    const qsizetype fim = texto.indexOf(u';');
    const int segundos = texto.mid(prefixo.size(), fim - prefixo.size()).toInt();
    texto.remove(0, fim < 0 ? texto.size() : fim + 1);
    return segundos;
}

}  // namespace

Ligacao::Ligacao() = default;

Ligacao::~Ligacao()
{
    Fechar();
}

bool Ligacao::aberta() const
{
    return !nomeLigacao_.isEmpty() && QSqlDatabase::database(nomeLigacao_, false).isOpen();
}

Estado Ligacao::Abrir(const QString& textoLigacao)
{
    Fechar();
    QString texto = textoLigacao;
    const bool embutida = texto.startsWith(PrefixoLigacaoEmbutida);
    const QString nome = NovoNomeLigacao();
    Falha falha;
    bool abriu = false;
    {
        QSqlDatabase bd;
        if (embutida) {
            const QString caminho = texto.mid(PrefixoLigacaoEmbutida.size());
            const QFileInfo ficheiro(caminho);
            nomeBase_ = ficheiro.completeBaseName();
            if (!ficheiro.isFile()) {
                // Read-only opening would fail too, but less clearly.
                return Falha{2, QStringLiteral("A base de dados %1 não existe (%2).")
                                    .arg(nomeBase_, QDir::toNativeSeparators(caminho))};
            }
            bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            bd.setDatabaseName(caminho);
            bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        } else {
            const int segundos = RetirarTempoLigacao(texto);
            nomeBase_ = AtributoTextoLigacao(texto, u"Database");
            bd = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
            bd.setDatabaseName(texto);
            QString opcoes = QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
            if (segundos > 0) opcoes += QStringLiteral(";SQL_ATTR_LOGIN_TIMEOUT=%1").arg(segundos);
            bd.setConnectOptions(opcoes);
        }
        abriu = bd.open();
        if (!abriu)
            falha = FalhaBaseDados(
                bd.lastError(), QStringLiteral("Não foi possível ligar à base de dados %1").arg(nomeBase_));
    }
    if (!abriu) {
        QSqlDatabase::removeDatabase(nome);
        return falha;
    }
    nomeLigacao_ = nome;
    return {};
}

Resultado<Registos> Ligacao::Consultar(const QString& sql)
{
    if (nomeLigacao_.isEmpty()) return Falha{0, QStringLiteral("A ligação à base de dados não está aberta.")};
    QSqlQuery consulta(QSqlDatabase::database(nomeLigacao_, false));
    consulta.setForwardOnly(true);
    // Exact decimal text for DECIMAL and MONEY, never a double.
    consulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!consulta.exec(sql))
        return FalhaBaseDados(consulta.lastError(),
                              QStringLiteral("Erro ao consultar a base de dados %1").arg(nomeBase_));

    const QSqlRecord registo = consulta.record();
    const int colunas = registo.count();
    QStringList nomes;
    nomes.reserve(colunas);
    for (int i = 0; i < colunas; ++i) nomes.append(registo.fieldName(i));

    QVector<QVariant> celulas;
    while (consulta.next()) {
        for (int i = 0; i < colunas; ++i) {
            QVariant valor = consulta.value(i);
            if (valor.isNull()) valor = QVariant();
            celulas.append(std::move(valor));
        }
    }
    if (consulta.lastError().isValid())
        return FalhaBaseDados(consulta.lastError(),
                              QStringLiteral("Erro ao consultar a base de dados %1").arg(nomeBase_));
    return Registos(std::move(nomes), std::move(celulas));
}

void Ligacao::Fechar()
{
    if (nomeLigacao_.isEmpty()) return;
    {
        QSqlDatabase bd = QSqlDatabase::database(nomeLigacao_, false);
        bd.close();
    }
    QSqlDatabase::removeDatabase(nomeLigacao_);
    nomeLigacao_.clear();
}

}  // namespace m10
