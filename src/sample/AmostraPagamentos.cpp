/*
 * Builds sample databases and writes them into a folder: two payroll databases generated from
 * fixed seeds, and a third holding only a customer table. basesAmostra produces the tables in
 * memory. For each company, basePagamentos fills the employee, movement, company and parameter
 * tables, and folhaFuncionario draws each employee's months from one Sorteio shared across the
 * company. Because of that shared Sorteio, the order of the draws shapes all later data.
 * criarAmostraPagamentos first checks all three destinations, then writes each database to a
 * temporary file beside it through gravarBaseSqlite, and renames them into place only once all
 * three are written.
 */
#include "sample/AmostraPagamentos.h"

#include "declaration/verificacao/NifValido.h"
#include "platform/ficheiros/SubstituirFicheiro.h"
#include "platform/sistema/ErroSistema.h"
#include "sample/BaseSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <random>

namespace m10 {
namespace {

// criarAmostraPagamentos pairs NomesAmostra[i] with the i-th database of basesAmostra by index, so
// both must list them in the same order.
const QString NomesAmostra[] = {QStringLiteral("EMPA"), QStringLiteral("EMPB"), QStringLiteral("OUTRA")};
// Payroll is generated for every year from PrimeiroAno to UltimoAno, both included.
constexpr int PrimeiroAno = 2023;
constexpr int UltimoAno = 2025;

// Always the same sequence, whatever the platform's standard library.
class Sorteio {
public:
    explicit Sorteio(quint32 semente) : gerador_(semente) {}
    int entre(int minimo, int maximo)
    {
        // Reduces the raw 32-bit draw by modulo rather than through a std distribution, whose
        // output the standard leaves to each library. For example, entre(18, 22) takes the draw
        // mod 5 and adds 18. maximo must not be below minimo.
        return minimo + static_cast<int>(gerador_() % static_cast<quint32>(maximo - minimo + 1));
    }
    // probabilidade(25) holds when entre(1, 100) gives 1 to 25.
    bool probabilidade(int percentagem) { return entre(1, 100) <= percentagem; }

private:
    // std::mt19937 is fully specified by the standard, so one seed gives one sequence.
    std::mt19937 gerador_;
};

// Writes cents as units with a point and two decimals: 12345 gives "123.45" and -5 gives "-0.05".
// The sign is taken off first so the remainder is never negative.
QString textoCentimos(qint64 centimos)
{
    const bool negativo = centimos < 0;
    const qint64 m = negativo ? -centimos : centimos;
    return QStringLiteral("%1%2.%3")
        .arg(negativo ? QStringLiteral("-") : QString())
        .arg(m / 100)
        .arg(m % 100, 2, 10, QLatin1Char('0'));
}

// A tax number with a valid check digit, starting with `primeiro`.
QString nifSorteado(int primeiro, Sorteio& sorteio)
{
    // Seven drawn digits after the first make eight, and digitoControloNif computes the ninth from
    // them.
    QString nif = QString::number(primeiro);
    for (int i = 0; i < 7; ++i) nif += QString::number(sorteio.entre(0, 9));
    return nif + QString::number(*digitoControloNif(nif));
}

QString nomePessoa(Sorteio& sorteio)
{
    static const char* const nomes[] = {"Ana",      "Maria",  "Joana",   "Rita",   "Inês",  "Sofia",
                                        "Catarina", "Marta",  "Beatriz", "Teresa", "João",  "José",
                                        "António",  "Manuel", "Pedro",   "Rui",    "Luís",  "Carlos",
                                        "Miguel",   "Tiago",  "Nuno",    "Paulo",  "Jorge", "Fernando"};
    static const char* const apelidos[] = {
        "Silva",   "Santos",  "Ferreira",  "Pereira",   "Oliveira", "Costa",   "Rodrigues", "Martins",
        "Jesus",   "Sousa",   "Fernandes", "Gonçalves", "Gomes",    "Lopes",   "Marques",   "Alves",
        "Almeida", "Ribeiro", "Pinto",     "Carvalho",  "Teixeira", "Moreira", "Correia",   "Mendes"};
    // Each call is one draw, so the two surnames are drawn separately and may be the same.
    const auto escolher = [&](const auto& lista) {
        return QString::fromUtf8(lista[sorteio.entre(0, static_cast<int>(std::size(lista)) - 1)]);
    };
    return escolher(nomes) + u' ' + escolher(apelidos) + u' ' + escolher(apelidos);
}

// semente seeds the company's Sorteio, so its payroll is the same on every run; funcionarios is
// how many numbered employees it gets.
struct Empresa {
    QString nome;
    QString nif;
    QString repFinancas;
    quint32 semente;
    int funcionarios;
};

// Holds a reference to the MOV table, so that table must outlive it.
class Folha {
public:
    explicit Folha(TabelaBase& mov) : mov_(mov) {}

    void movimento(int ano, int mes, const QString& nfunc, const char* codigo, const char* descricao,
                   qint64 centimos, QVariant quantidade = {})
    {
        // Row columns in order: year, month, employee number, code, description, quantity (null
        // unless given) and the amount as text.
        mov_.linhas.append({ano, mes, nfunc, QString::fromLatin1(codigo), QString::fromUtf8(descricao),
                            quantidade, textoCentimos(centimos)});
    }

private:
    TabelaBase& mov_;
};

// IRS withheld: a rate that grows with the month's income.
qint64 retencao(qint64 rendimento)
{
    // Below 82000 cents nothing is withheld. Otherwise one rate per thousand, chosen by bracket,
    // applies to the whole amount: 150000 is under 200000, takes 145 and gives 150000 * 145 / 1000
    // = 21750.
    if (rendimento < 82000) return 0;
    const int taxa = rendimento < 120000 ? 80 : rendimento < 200000 ? 145 : rendimento < 350000 ? 215 : 285;
    return rendimento * taxa / 1000;
}

// One employee's three years of payroll.
void folhaFuncionario(Folha& folha, const QString& nfunc, Sorteio& sorteio, bool pensionista)
{
    // Amounts are in cents, whole units times 100: a pensioner draws 450 to 1400, anyone else 820
    // to 3200.
    const qint64 base = pensionista ? sorteio.entre(450, 1400) * 100 : sorteio.entre(820, 3200) * 100;
    // 15% start in a drawn year; a start drawn as PrimeiroAno still begins in January, and a later
    // one falls in February to November.
    const int entrada = sorteio.probabilidade(15) ? sorteio.entre(PrimeiroAno, UltimoAno) : PrimeiroAno;
    const int mesEntrada = entrada == PrimeiroAno ? 1 : sorteio.entre(2, 11);
    const bool saiu = sorteio.probabilidade(8);
    // 8% leave, in a year from their start to UltimoAno. In the start year the leaving month is
    // drawn from the start month on, so no one leaves before joining.
    const int anoSaida = saiu ? sorteio.entre(entrada, UltimoAno) : UltimoAno;
    const int mesSaida = saiu ? sorteio.entre(anoSaida == entrada ? mesEntrada : 1, 12) : 12;
    const bool sindicalizado = !pensionista && sorteio.probabilidade(35);
    const bool doisSindicatos = sindicalizado && sorteio.probabilidade(20);
    const int diuturnidades = pensionista ? 0 : sorteio.entre(0, 3);

    for (int ano = entrada; ano <= anoSaida; ++ano) {
        // The raise is simple, not compound: with base 100000, year 2025 gives 100000 + 2 * 100000
        // * 3 / 100 = 106000.
        const qint64 baseAno = base + (ano - PrimeiroAno) * base * 3 / 100;  // yearly raise
        const int primeiro = ano == entrada ? mesEntrada : 1;
        const int ultimo = ano == anoSaida ? mesSaida : 12;
        for (int mes = primeiro; mes <= ultimo; ++mes) {
            // rendimento sums what withholding and social security are computed on: base,
            // seniority, overtime and the June and November subsidies. It excludes meal allowance,
            // quotas and advances.
            qint64 rendimento = 0;
            if (pensionista) {
                folha.movimento(ano, mes, nfunc, "500", "Pensão", baseAno);
                rendimento += baseAno;
            } else {
                folha.movimento(ano, mes, nfunc, "001", "Vencimento base", baseAno);
                rendimento += baseAno;
                if (diuturnidades > 0) {
                    // Each unit adds 3450 cents a month, and the count goes out as the row's
                    // quantity.
                    const qint64 valor = diuturnidades * 3450;
                    folha.movimento(ano, mes, nfunc, "006", "Diuturnidades", valor, diuturnidades);
                    rendimento += valor;
                }
                if (sorteio.probabilidade(25)) {
                    const int horas = sorteio.entre(2, 16);
                    // The hourly rate comes from a 52-week, 40-hour year, paid at 150%, with
                    // truncation at each division. For example, baseAno 208000 gives 208000 * 12 /
                    // 2080 = 1200 an hour; 8 hours give 9600, and * 150 / 100 gives 14400.
                    const qint64 valor = baseAno * 12 / (52 * 40) * horas * 150 / 100;
                    folha.movimento(ano, mes, nfunc, "005", "Trabalho suplementar", valor, horas);
                    rendimento += valor;
                }
                const int dias = sorteio.entre(18, 22);
                // 600 cents per day, not added to rendimento.
                folha.movimento(ano, mes, nfunc, "010", "Subsídio de refeição", dias * 600, dias);
                if (mes == 6) {
                    folha.movimento(ano, mes, nfunc, "017", "Subsídio de férias", baseAno);
                    rendimento += baseAno;
                }
                if (mes == 11) {
                    folha.movimento(ano, mes, nfunc, "018", "Subsídio de Natal", baseAno);
                    rendimento += baseAno;
                }
                // 11% of the month's rendimento, so in June and November it includes the subsidy.
                folha.movimento(ano, mes, nfunc, "054", "Segurança Social", rendimento * 11 / 100);
                if (sindicalizado) {
                    // 1% of baseAno, truncated to whole cents.
                    const qint64 quota = baseAno / 100;
                    folha.movimento(ano, mes, nfunc, "070", "Quota sindical", quota);
                    // A quota charged twice by mistake, returned the next month.
                    if (sorteio.probabilidade(4)) {
                        folha.movimento(ano, mes, nfunc, "070", "Quota sindical", quota);
                        // When mes is the last month generated for that year, no refund row is
                        // written.
                        if (mes < ultimo)
                            folha.movimento(ano, mes + 1, nfunc, "073", "Devolução de quota", quota);
                    }
                }
                if (doisSindicatos) folha.movimento(ano, mes, nfunc, "071", "Quota sindical", 850);
                if (sorteio.probabilidade(6)) {
                    // A negative amount of 100 to 300 units.
                    folha.movimento(ano, mes, nfunc, "060", "Adiantamento", -sorteio.entre(100, 300) * 100);
                }
            }
            // Pensions go through the same brackets; no row is written when the bracket gives
            // nothing.
            if (const qint64 irs = retencao(rendimento); irs > 0) {
                folha.movimento(ano, mes, nfunc, "053", "Retenção IRS", irs);
            }
        }
    }
}

QList<TabelaBase> basePagamentos(const Empresa& empresa)
{
    // One Sorteio drives every draw for the company in a fixed order, so adding or moving a draw
    // changes all data after it.
    Sorteio sorteio(empresa.semente);
    QList<TabelaBase> tabelas = tabelasPagamentos();
    // These refer into tabelas, so no table is added to or removed from the list while they are in
    // use.
    TabelaBase& mov = *procurarTabela(tabelas, QStringLiteral("MOV"));
    TabelaBase& func1 = *procurarTabela(tabelas, QStringLiteral("FUNC1"));
    Folha folha(mov);

    for (int i = 1; i <= empresa.funcionarios; ++i) {
        const QString nfunc = QString::number(i);
        // Every eleventh employee (11, 22, 33, ...) is a pensioner.
        const bool pensionista = i % 11 == 0;
        // The tax number starts with 1 or 2; its draws and the name's come before
        // folhaFuncionario's for the same employee.
        func1.linhas.append({nfunc, nifSorteado(sorteio.entre(1, 2), sorteio), nomePessoa(sorteio)});
        folhaFuncionario(folha, nfunc, sorteio, pensionista);
    }
    // A service provider paid through the payroll without an employee record.
    for (int mes = 1; mes <= 12; ++mes) {
        // Number 900 is written to MOV only, never to FUNC1, at 60000 cents each month of
        // UltimoAno.
        folha.movimento(UltimoAno, mes, QStringLiteral("900"), "001", "Vencimento base", 60000);
    }

    // The company's tax number is stored as an integer; the two further tax numbers are drawn
    // after every employee's draws.
    procurarTabela(tabelas, QStringLiteral("Empresa"))
        ->linhas.append({1, empresa.nif.toLongLong(), empresa.repFinancas, nifSorteado(1, sorteio),
                         nifSorteado(2, sorteio), empresa.nome});
    procurarTabela(tabelas, QStringLiteral("ParamApl"))->linhas.append({1, QStringLiteral("1QOR0410")});
    return tabelas;
}

// Built by hand rather than from tabelasPagamentos: its only table is Clientes, with two rows.
QList<TabelaBase> baseOutraAplicacao()
{
    TabelaBase clientes{QStringLiteral("Clientes"),
                        {{QStringLiteral("Codigo"), QStringLiteral("INT")},
                         {QStringLiteral("Nome"), QStringLiteral("NVARCHAR(60)")},
                         {QStringLiteral("NIF"), QStringLiteral("NVARCHAR(9)")}},
                        {{1, QStringLiteral("Mercearia Lusitana"), QStringLiteral("503123456")},
                         {2, QStringLiteral("Café Avenida"), QStringLiteral("508765432")}},
                        {}};
    return {clientes};
}

// Takes a free temporary name beside the database `nome` by creating the
// file, empty. Temporary names do not end in ".db": the server never lists a
// half-made database. A folder that takes no new file is named as the cause,
// not the temporary name the clerk never chose.
Resultado<QString> tomarNomeTemporario(const QDir& dir, const QString& nome)
{
    for (;;) {
        // The random part is a 32-bit draw written in base 36, placed after ".db." so the name
        // never ends in ".db".
        const QString caminho = dir.filePath(nome + QStringLiteral(".db.") +
                                             QString::number(QRandomGenerator::global()->generate(), 36));
        QFile ficheiro(caminho);
        // Cleared first so that the code read after a failed open belongs to the open.
        limparErroSistema();
        // NewOnly fails when the name is taken, so an existing file is never opened or truncated;
        // on success the empty file reserves the name.
        if (ficheiro.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return caminho;
        const int codigo = ultimoErroSistema();
        if (QFileInfo::exists(caminho)) continue;  // another's file by that name: draw again
        // Nothing is at the path, so the folder itself refused; it is reported by its absolute
        // path with the system's reason.
        return Falha{Origem::Ficheiro,
                     QStringLiteral("Não foi possível criar as bases de dados na pasta \"%1\": %2")
                         .arg(QDir::toNativeSeparators(dir.absolutePath()), razaoErroSistema(codigo)),
                     codigo};
    }
}

// Renames a complete database into place; over an old one only when replacing.
Estado porNoLugar(const QString& nova, const QString& destino, bool substituir)
{
    // Checked again at renaming, since a database may have appeared after criarAmostraPagamentos's
    // first check.
    if (!substituir && QFileInfo::exists(destino)) {
        return Falha{
            Origem::Ficheiro,
            QStringLiteral("A base de dados \"%1\" já existe.").arg(QDir::toNativeSeparators(destino))};
    }
    return substituirFicheiro(nova, destino);
}

}  // namespace

QList<BaseAmostra> basesAmostra()
{
    // Fixed seeds and staff counts, so the two payroll databases are the same on every run.
    const Empresa empresas[] = {
        {QStringLiteral("Padaria Central do Norte, Lda"), QStringLiteral("508412366"), QStringLiteral("1821"),
         20230101u, 38},
        {QStringLiteral("Transportes Ribeirinhos, SA"), QStringLiteral("509876544"), QStringLiteral("3085"),
         20230202u, 27},
    };
    // In NomesAmostra's order, all generated in memory before any file is touched.
    return {{NomesAmostra[0], basePagamentos(empresas[0])},
            {NomesAmostra[1], basePagamentos(empresas[1])},
            {NomesAmostra[2], baseOutraAplicacao()}};
}

QStringList basesAmostraExistentes(const QString& pasta)
{
    QStringList existentes;
    for (const QString& nome : NomesAmostra) {
        if (QFileInfo(QDir(pasta).filePath(nome + QStringLiteral(".db"))).exists()) existentes.append(nome);
    }
    return existentes;
}

Estado criarAmostraPagamentos(const QString& pasta, bool substituir)
{
    // Cleared so that a failing mkpath reports its own system error.
    limparErroSistema();
    if (!QDir().mkpath(pasta)) {
        const int codigo = ultimoErroSistema();
        return Falha{Origem::Ficheiro,
                     QStringLiteral("Não foi possível criar a pasta \"%1\": %2")
                         .arg(QDir::toNativeSeparators(pasta), razaoErroSistema(codigo)),
                     codigo};
    }
    const QDir dir(pasta);
    // Every destination is checked before anything is written. Without substituir, any existing
    // one stops all; with it, a non-file in the way is refused rather than replaced.
    for (const QString& nome : NomesAmostra) {
        const QFileInfo existente(dir.filePath(nome + QStringLiteral(".db")));
        if (!existente.exists()) continue;
        if (!substituir) {
            return Falha{Origem::Ficheiro, QStringLiteral("A base de dados \"%1\" já existe.")
                                               .arg(QDir::toNativeSeparators(existente.filePath()))};
        }
        if (!existente.isFile()) {
            return Falha{Origem::Ficheiro,
                         QStringLiteral("\"%1\" não é um ficheiro de base de dados: não é substituído.")
                             .arg(QDir::toNativeSeparators(existente.filePath()))};
        }
    }

    const QList<BaseAmostra> conteudos = basesAmostra();

    // Whatever is left of the temporary files when this ends is removed.
    struct Novas {
        QStringList caminhos;
        ~Novas()
        {
            for (const QString& caminho : caminhos) QFile::remove(caminho);
        }
    } novas;
    for (qsizetype i = 0; i < std::ssize(NomesAmostra); ++i) {
        const Resultado<QString> tomada = tomarNomeTemporario(dir, NomesAmostra[i]);
        if (!tomada) return tomada.falha();
        const QString& nova = *tomada;
        // Recorded as soon as taken, so the empty file is removed even when writing fails.
        novas.caminhos.append(nova);
        if (Estado gravada = gravarBaseSqlite(nova, conteudos[i].tabelas); !gravada) {
            // A write failure comes before any rename, which is what the added sentence tells the
            // clerk.
            return Falha{gravada.falha().origem,
                         gravada.falha().descricao +
                             QStringLiteral("\nNenhuma base de dados da pasta foi substituída."),
                         gravada.falha().numero};
        }
    }
    // Renaming starts only after all three are written; a failure here returns at once, leaving
    // the earlier ones already in place.
    for (qsizetype i = 0; i < std::ssize(NomesAmostra); ++i) {
        const QString destino = dir.filePath(NomesAmostra[i] + QStringLiteral(".db"));
        if (Estado posta = porNoLugar(novas.caminhos[i], destino, substituir); !posta) return posta;
    }
    return {};
}

}  // namespace m10
