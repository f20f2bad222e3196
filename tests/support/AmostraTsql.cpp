// Writes the T-SQL that makes the sample's databases on a SQL Server, for
// the scripts that try the programs against a real engine (FreeTDS's tsql
// runs it): each database PREFIX_NAME, its tables with the types a payroll
// program gives them there, and their rows; a request between "go" lines.
//
//   amostra_tsql PREFIX            the sample's companies, EMPA and EMPB
//   amostra_tsql --apagar PREFIX   the same databases dropped

#include "sample/AmostraPagamentos.h"
#include "sample/BaseTsql.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    const bool apagar = argumentos.size() == 2 && argumentos[0] == QStringLiteral("--apagar");
    if (argumentos.size() != 1 && !apagar) {
        QTextStream(stderr) << "Uso: amostra_tsql [--apagar] PREFIXO\n";
        return 2;
    }
    const QString prefixo = argumentos.last();
    QTextStream saida(stdout);
    saida.setEncoding(QStringConverter::Utf8);
    for (const m10::BaseAmostra& base : m10::basesAmostra()) {
        // Another application's database has no payroll tables to read.
        if (base.nome == QStringLiteral("OUTRA")) continue;
        const QString nome = m10::identificadorTsql(prefixo + u'_' + base.nome);
        if (apagar) {
            saida << "DROP DATABASE " << nome << "\ngo\n";
            continue;
        }
        saida << "CREATE DATABASE " << nome << "\ngo\nUSE " << nome << "\ngo\n";
        for (const QString& pedido : m10::instrucoesTsql(base.tabelas, m10::tiposPagamentosServidor()))
            saida << pedido << "\ngo\n";
    }
    return 0;
}
