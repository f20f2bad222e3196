/*
 * Drives ExecucaoDeclaracao end to end against SQLite company databases served by
 * ServidorPagamentos, with two doubles around it. GravadorEmDisco records reservations and each
 * write's bytes, and LigadorContado wraps the real connector to count connections opened and
 * closed. The fixture builds five databases and runs one declaration per executar call into the
 * shared totais. It then compares the saved bytes with conteudoDeclaracao built from the same
 * campos, totais and clock. Tests cover combined totals, repeated-NIF warnings, progress reports,
 * skipping databases that are not ours, and that any failure leaves the earlier file untouched.
 */
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/ficheiro/EscritorDeclaracao.h"
#include "support/Assercoes.h"
#include "support/EmpresasTeste.h"
#include "support/LerFicheiro.h"
#include "support/RelogioFixo.h"
#include "support/ServidorPagamentos.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <optional>

namespace m10::teste {
namespace {

Moeda euros(const char* texto)
{
    return *Moeda::deTexto(QString::fromLatin1(texto));
}

// The file on disk as the run leaves it: every successful write replaces it,
// a failed one leaves it as it was. Tells whether the run holds its
// reservation while it writes.
class GravadorEmDisco final : public GravadorFicheiro {
public:
    // Hands out a reservation whose lifetime sets the reservado flag. When recusar is set it
    // refuses with a fixed description instead, so a test can model a path that is a folder.
    Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString&) override
    {
        if (recusar)
            return Falha{Origem::Dados,
                         QStringLiteral("Não foi possível gravar o ficheiro \"x\": é uma pasta.")};
        class Reserva final : public ReservaFicheiro {
        public:
            // Holds a reference into the owning GravadorEmDisco, so the flag is true exactly while
            // the run keeps this object alive.
            explicit Reserva(bool& reservado) : reservado_(reservado) { reservado_ = true; }
            ~Reserva() override { reservado_ = false; }

        private:
            bool& reservado_;
        };
        return std::unique_ptr<ReservaFicheiro>(std::make_unique<Reserva>(reservado));
    }

    Estado gravar(const QString& caminho, const QByteArray& conteudo) override
    {
        // Every write is expected to happen while a reservation from reservar is still held.
        EXPECT_TRUE(reservado) << "written without the run's reservation";
        ++tentativas;
        // tentativas is at least 1 here, so the default falharNaTentativa of 0 never fails, and
        // setting it to 1 makes the first write fail.
        if (tentativas == falharNaTentativa)
            return Falha{Origem::Dados, QStringLiteral("Não há espaço no disco."), 28};
        // Only reached on success, so ficheiro and gravacoes describe what the last good write
        // left.
        ficheiro = caminho;
        gravacoes.append(conteudo);
        return {};
    }
    bool recusar = false;
    bool reservado = false;
    int falharNaTentativa = 0;
    int tentativas = 0;
    QString ficheiro;
    QList<QByteArray> gravacoes;
};

// Counts the connections the run opens and closes.
class LigadorContado final : public LigadorBd {
public:
    explicit LigadorContado(DefinicoesLigacao definicoes, EsperaBd espera = {})
        : real_(std::move(definicoes), std::move(espera))
    {
    }

    // The name is recorded before connecting. A database that fails to connect still appears in
    // pedidas, but only a successful connection counts in abertas.
    Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& empresa) override
    {
        pedidas.append(empresa);
        auto ligada = real_.LIgarBd(empresa);
        if (!ligada) return ligada.falha();
        ++abertas;
        // Wraps the source so that its Fechar adds to fechadas. Tests compare fechadas with
        // abertas to check that each opened connection was closed.
        return std::unique_ptr<FonteDados>(std::make_unique<Contada>(std::move(*ligada), fechadas));
    }

    QStringList pedidas;
    int abertas = 0;
    int fechadas = 0;

private:
    class Contada final : public FonteDados {
    public:
        // fechadas refers to the LigadorContado's own counter, so a Contada must not outlive the
        // connector that made it.
        Contada(std::unique_ptr<FonteDados> real, int& fechadas) : real_(std::move(real)), fechadas_(fechadas)
        {
        }
        Resultado<LinhasConsulta> Consultar(const QString& sql) override { return real_->Consultar(sql); }
        void Fechar() override
        {
            ++fechadas_;
            real_->Fechar();
        }

    private:
        std::unique_ptr<FonteDados> real_;
        int& fechadas_;
    };

    // The connector that really opens the databases; the EsperaBd settings given to the
    // constructor go through to it.
    LigadorServidor real_;
};

class ExecucaoDeclaracaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // EMPA and EMPB are ordinary payroll databases. The other three each vary one thing, for
        // the skip and failure cases.
        servidor.criar("EMPA", empresaA());
        servidor.criar("EMPB", empresaB());
        BasePagamentos outra;
        // Without paramApl rows, OUTRA is expected to be skipped as not a payroll database of this
        // application.
        outra.paramApl = std::nullopt;
        servidor.criar("OUTRA", outra);
        BasePagamentos outraAplicacao = empresaA();
        // EMPX keeps EMPA's data but has a different paramApl row, which makes it another
        // application's database, so it is also skipped.
        outraAplicacao.paramApl = QList<LinhaParamApl>{{1, "2ABC0100"}};
        servidor.criar("EMPX", outraAplicacao);
        BasePagamentos nifDuplo = empresaB();
        // EMPD adds a func1 row with NIF 299999992 to EMPB's data. Reading it is expected to fail
        // with that NIF in the description.
        nifDuplo.func1.append(LinhaFunc1{"2", "299999992"});
        servidor.criar("EMPD", nifDuplo);
    }

    ResultadoDeclaracao executar(const QStringList& escolhidas, const ReceptorProgresso& progresso = {})
    {
        // A new run is made on each call but shares ligador, gravador, relogio and totais, so
        // counters, saved files and totals carry over between calls in one test.
        ExecucaoDeclaracao execucao(ligador, gravador, relogio);
        return execucao.executar(campos, escolhidas, totais, progresso);
    }

    // Built after the run from the totals it filled, so a match shows the saved bytes are exactly
    // what the writer produces for those totals.
    QByteArray conteudoEsperado() const { return *conteudoDeclaracao(campos, totais, relogio.hoje()); }

    ServidorPagamentos servidor;
    // servidor is declared before ligador so that it exists when ligador reads its connection
    // settings.
    LigadorContado ligador{servidor.definicoes()};
    GravadorEmDisco gravador;
    RelogioFixo relogio;
    TotaisDeclaracao totais;
    CamposDeclaracao campos{
        *Ano::deTexto(u"2024"), "/declaracoes/modelo10.txt", "501234567", "0345", "123456789", "987654321"};
};

TEST_F(ExecucaoDeclaracaoTeste, DuasEmpresasNumFicheiroComOsTotaisDeAmbas)
{
    const ResultadoDeclaracao resultado = executar({"EMPA", "EMPB"});

    ASSERT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Concluida)
        << resultado.mensagem().toStdString();
    EXPECT_EQ(resultado.mensagem(), "Operação concluída!");
    EXPECT_EQ(resultado.declaradas, (QStringList{"EMPA", "EMPB"}));
    EXPECT_EQ(ligador.pedidas, (QStringList{"EMPA", "EMPB"}));
    // The NIFs of both databases end up in one list, EMPA's before EMPB's, in the order the
    // databases were read.
    EXPECT_EQ(totais.Nifs(),
              (QVector<QString>{"", "100000001", "100000002", "200000001", "200000002", "200000003"}));
    EXPECT_EQ(totais.TotRendimentos(), euros("3800"));
    EXPECT_EQ(totais.TotRetencoes(), euros("130"));
    EXPECT_EQ(totais.TotContribuicoes(), euros("220"));
    EXPECT_EQ(totais.TotQuotizacoes(), euros("10"));

    // Saved once, when both were read.
    ASSERT_EQ(gravador.gravacoes.size(), 1);
    EXPECT_EQ(gravador.ficheiro, campos.ficheiro);
    EXPECT_EQ(gravador.gravacoes[0], conteudoEsperado());
    // Every connection opened during the run was closed again.
    EXPECT_EQ(ligador.fechadas, ligador.abertas);
}

// One person in more than one J02 record, in one database or across two: the
// run's result names the employee numbers and the databases, and the file is
// written as it is.
TEST_F(ExecucaoDeclaracaoTeste, UmNifEmMaisDeUmRegistoEAvisado)
{
    BasePagamentos doisNumeros = empresaA();
    doisNumeros.func1.append(LinhaFunc1{"9", "100000002"});
    doisNumeros.mov.append({2024, "9", "001", "5.00"});
    servidor.criar("EMPR", doisNumeros);
    BasePagamentos mesmaPessoa = empresaB();
    // func1[2] is EMPB's employee 3. Giving it EMPA's employee 1's NIF makes the repeat cross two
    // databases when EMPA and EMPC run together.
    mesmaPessoa.func1[2].nfiscal = "100000001";  // EMPA's employee 1
    servidor.criar("EMPC", mesmaPessoa);

    const std::pair<QStringList, QString> casos[] = {
        {{"EMPA", "EMPB"}, ""},
        {{"EMPR"},
         "Atenção: este NIF está em mais de um registo J02:\n"
         "  100000002: funcionário 2 (base de dados EMPR), funcionário 9 (base de dados EMPR)"},
        {{"EMPA", "EMPC"},
         "Atenção: este NIF está em mais de um registo J02:\n"
         "  100000001: funcionário 1 (base de dados EMPA), funcionário 3 (base de dados EMPC)"},
        {{"EMPR", "EMPC"},
         "Atenção: estes NIF estão em mais de um registo J02:\n"
         "  100000001: funcionário 1 (base de dados EMPR), funcionário 3 (base de dados EMPC)\n"
         "  100000002: funcionário 2 (base de dados EMPR), funcionário 9 (base de dados EMPR)"},
    };
    // The cases run one after another on the same fixture. Each must still save, because a
    // repeated NIF is a warning, not a failure.
    for (const auto& [escolhidas, texto] : casos) {
        SCOPED_TRACE(escolhidas.join(u',').toStdString());
        const ResultadoDeclaracao resultado = executar(escolhidas);
        ASSERT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Concluida);
        // Copying just the repeated list isolates the repeat warning text from any other warnings
        // in resultado.avisos.
        AvisosNif repetidos;
        repetidos.repetidos = resultado.avisos.repetidos;
        EXPECT_EQ(repetidos.texto(), texto);
        EXPECT_TRUE(contem(resultado.avisos.texto(), texto));
        EXPECT_EQ(gravador.gravacoes.last(), conteudoEsperado());
    }
}

TEST_F(ExecucaoDeclaracaoTeste, ProgressoPorEmpresaEPorFuncionario)
{
    QList<std::tuple<int, int, QString, int, int, bool>> avisos;
    const ResultadoDeclaracao resultado = executar({"EMPA", "EMPB"}, [&](const Progresso& p) {
        avisos.append({p.base, p.totalBases, p.nomeBase, p.funcionario, p.totalFuncionarios, p.ligada});
    });
    ASSERT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Concluida);
    // Each database gives one report before connecting (ligada false), one once connected, one
    // with the employee count, then one after each employee. EMPA has 2 employees and EMPB 3, so
    // there are 5 + 6 = 11 reports.
    const QList<std::tuple<int, int, QString, int, int, bool>> esperados{
        {1, 2, "EMPA", 0, 0, false}, {1, 2, "EMPA", 0, 0, true}, {1, 2, "EMPA", 0, 2, true},
        {1, 2, "EMPA", 1, 2, true},  {1, 2, "EMPA", 2, 2, true}, {2, 2, "EMPB", 0, 0, false},
        {2, 2, "EMPB", 0, 0, true},  {2, 2, "EMPB", 0, 3, true}, {2, 2, "EMPB", 1, 3, true},
        {2, 2, "EMPB", 2, 3, true},  {2, 2, "EMPB", 3, 3, true},
    };
    EXPECT_EQ(avisos, esperados);
}

TEST_F(ExecucaoDeclaracaoTeste, SegundaExecucaoComecaDoZero)
{
    ASSERT_EQ(executar({"EMPA", "EMPB"}).desfecho, ResultadoDeclaracao::Desfecho::Concluida);
    ASSERT_EQ(executar({"EMPB"}).desfecho, ResultadoDeclaracao::Desfecho::Concluida);

    // Only EMPB's NIFs and sums remain, because the second run clears the totals instead of adding
    // to the first run's.
    EXPECT_EQ(totais.Nifs(), (QVector<QString>{"", "200000001", "200000002", "200000003"}));
    EXPECT_EQ(totais.TotRendimentos(), euros("800"));
    EXPECT_EQ(totais.TotRetencoes(), euros("30"));
    EXPECT_EQ(totais.TotContribuicoes(), Moeda());
    EXPECT_EQ(gravador.gravacoes.last(), conteudoEsperado());
}

TEST_F(ExecucaoDeclaracaoTeste, DesfechosSemFalhas)
{
    using D = ResultadoDeclaracao::Desfecho;
    struct Caso {
        QStringList escolhidas;
        D desfecho;
        QStringList declaradas;
        QStringList ignoradas;
        QString mensagem;
    };
    // Databases that are not ours are skipped and named. The run concludes if at least one chosen
    // database remains, and otherwise saves nothing.
    const Caso casos[] = {
        {{}, D::NadaEscolhido, {}, {}, "Deve selecionar pelo menos uma empresa!"},
        {{"OUTRA", "EMPX"},
         D::NenhumaValida,
         {},
         {"OUTRA", "EMPX"},
         "As bases de dados OUTRA, EMPX foram ignoradas: não são bases de dados de salários desta "
         "aplicação.\n"
         "Nenhum ficheiro foi gravado."},
        {{"EMPA", "OUTRA"},
         D::Concluida,
         {"EMPA"},
         {"OUTRA"},
         "Operação concluída!\n"
         "A base de dados OUTRA foi ignorada: não é uma base de dados de salários desta aplicação."},
        {{"EMPX", "EMPB"},
         D::Concluida,
         {"EMPB"},
         {"EMPX"},
         "Operação concluída!\n"
         "A base de dados EMPX foi ignorada: não é uma base de dados de salários desta aplicação."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.escolhidas.join(',').toStdString());
        // Cleared per case so the count of saves belongs to this case alone: one save when a
        // database is declared, none otherwise.
        gravador.gravacoes.clear();
        const ResultadoDeclaracao resultado = executar(caso.escolhidas);
        EXPECT_EQ(resultado.desfecho, caso.desfecho);
        EXPECT_EQ(resultado.declaradas, caso.declaradas);
        EXPECT_EQ(resultado.ignoradas, caso.ignoradas);
        EXPECT_EQ(resultado.mensagem(), caso.mensagem);
        EXPECT_EQ(gravador.gravacoes.size(), caso.declaradas.size());
        EXPECT_EQ(ligador.fechadas, ligador.abertas);
    }
}

TEST_F(ExecucaoDeclaracaoTeste, NadaEscolhidoNaoLigaNemMexeNosTotais)
{
    ASSERT_EQ(executar({"EMPA"}).desfecho, ResultadoDeclaracao::Desfecho::Concluida);
    ligador.pedidas.clear();

    // An empty choice returns before connecting, so the totals and the saved file from the EMPA
    // run stay.
    EXPECT_EQ(executar({}).desfecho, ResultadoDeclaracao::Desfecho::NadaEscolhido);
    EXPECT_TRUE(ligador.pedidas.isEmpty());
    EXPECT_EQ(totais.N(), 2);
    EXPECT_EQ(gravador.gravacoes.size(), 1);
}

// A chosen database that fails stops the run there, whichever place it has in
// the choice: nothing is saved, so the file on disk never covers only the
// databases read before it.
TEST_F(ExecucaoDeclaracaoTeste, FalhaEmQualquerBaseNaoGravaNada)
{
    struct Caso {
        const char* nome;
        QStringList escolhidas;
        QString falhada;
        QString causa;  // part of the failure's description
    };
    // The failing database sits in the middle, first and last. In each case nothing is saved, not
    // even the databases read before it.
    const Caso casos[] = {
        {"ligação, a meio", {"EMPA", "NAOEXISTE", "EMPB"}, "NAOEXISTE", "NAOEXISTE"},
        {"leitura, primeira", {"EMPD", "EMPA"}, "EMPD", "299999992"},
        {"leitura, última", {"EMPA", "EMPB", "EMPD"}, "EMPD", "299999992"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh saver per case resets the write count and the reservation flag.
        gravador = GravadorEmDisco();
        ligador.pedidas.clear();

        const ResultadoDeclaracao resultado = executar(caso.escolhidas);

        EXPECT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Falhou);
        EXPECT_EQ(resultado.baseFalhada, caso.falhada);
        EXPECT_TRUE(resultado.declaradas.isEmpty());
        EXPECT_TRUE(contem(resultado.falha.descricao, caso.causa));
        EXPECT_EQ(resultado.mensagem(), QStringLiteral("A declaração parou na base de dados %1.\n%2\n"
                                                       "Nenhum ficheiro foi gravado.")
                                            .arg(caso.falhada, resultado.falha.descricao));
        EXPECT_TRUE(gravador.gravacoes.isEmpty());
        EXPECT_FALSE(gravador.reservado) << "released when the run ends";
        // Nothing after the failure is read.
        EXPECT_EQ(ligador.pedidas.last(), caso.falhada);
        EXPECT_EQ(ligador.fechadas, ligador.abertas);
    }
}

// Every database read, only the saving fails (a full disk): the message is
// the saver's, with no database to blame.
TEST_F(ExecucaoDeclaracaoTeste, FalhaAoGravarDepoisDeLerTodas)
{
    // The first write fails, after all three databases were read.
    gravador.falharNaTentativa = 1;
    const ResultadoDeclaracao resultado = executar({"EMPA", "OUTRA", "EMPB"});
    EXPECT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Falhou);
    EXPECT_TRUE(resultado.baseFalhada.isEmpty());
    EXPECT_TRUE(resultado.declaradas.isEmpty());
    // The saver's description leads, with no database named, and the note on the skipped OUTRA
    // still follows.
    EXPECT_EQ(resultado.mensagem(),
              "Não há espaço no disco.\nNenhum ficheiro foi gravado.\n"
              "A base de dados OUTRA foi ignorada: não é uma base de dados de salários desta aplicação.");
    EXPECT_EQ(ligador.pedidas, (QStringList{"EMPA", "OUTRA", "EMPB"}));
    EXPECT_TRUE(gravador.gravacoes.isEmpty());
}

TEST_F(ExecucaoDeclaracaoTeste, FicheiroRecusadoAntesDeLerQualquerBase)
{
    // A first successful run leaves a saved file and totals that the refused run must not touch.
    ASSERT_EQ(executar({"EMPA"}).desfecho, ResultadoDeclaracao::Desfecho::Concluida);
    EXPECT_FALSE(gravador.reservado) << "released when the run ends";
    ligador.pedidas.clear();
    gravador.recusar = true;

    // The reservation is refused before any database is asked for, so pedidas stays empty.
    const ResultadoDeclaracao resultado = executar({"EMPA", "EMPB"});

    EXPECT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::FicheiroRecusado);
    EXPECT_EQ(resultado.mensagem(),
              "Não foi possível gravar o ficheiro \"x\": é uma pasta.\nNenhum ficheiro foi gravado.");
    EXPECT_TRUE(ligador.pedidas.isEmpty());
    EXPECT_EQ(totais.N(), 2) << "the totals of the previous run stay";
    EXPECT_EQ(gravador.gravacoes.size(), 1);
}

TEST_F(ExecucaoDeclaracaoTeste, FalhaNaPrimeiraBaseNaoGravaNada)
{
    // Even with the failure first and nothing read, the message still ends by saying no file was
    // saved.
    const ResultadoDeclaracao resultado = executar({"NAOEXISTE", "EMPA"});
    EXPECT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Falhou);
    EXPECT_TRUE(resultado.declaradas.isEmpty());
    EXPECT_TRUE(resultado.mensagem().endsWith("\nNenhum ficheiro foi gravado."))
        << resultado.mensagem().toStdString();
    EXPECT_TRUE(gravador.gravacoes.isEmpty());
}

// Only a database that answers and is not ours is skipped: one that cannot be
// checked stops the run, says why, and is not counted among the skipped.
TEST_F(ExecucaoDeclaracaoTeste, UmaBaseQueNaoSePodeVerificarParaAExecucao)
{
    const QString caminho = servidor.pasta() + "/EMPB.db";
    // The intact file is read before any case overwrites it, so the halved case cuts a real
    // database.
    const QByteArray inteiro = lerFicheiro(caminho);
    struct Caso {
        const char* nome;
        std::optional<QByteArray> conteudo;  // nullopt: the file stays, locked by another program
        QString causa;
    };
    // The locked case comes first, while EMPB.db is still intact; later cases replace the file's
    // bytes in place.
    const Caso casos[] = {
        {"bloqueada por outro programa", std::nullopt, "está a ser usada por outro programa"},
        {"ficheiro vazio", QByteArray(), "danificado"},
        {"não é uma base de dados", QByteArray(4096, 'x'), "danificado"},
        {"cortada a meio", inteiro.left(inteiro.size() / 2), "danificado"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.conteudo) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(*caso.conteudo);
        }
        // A second connection to the same file, used only in the locked case to hold an exclusive
        // transaction.
        QSqlDatabase outro = QSqlDatabase::addDatabase("QSQLITE", "outro");
        outro.setDatabaseName(caminho);
        if (!caso.conteudo) {
            ASSERT_TRUE(outro.open());
            ASSERT_TRUE(QSqlQuery(outro).exec("BEGIN EXCLUSIVE"));
        }
        gravador = GravadorEmDisco();
        EsperaBd espera;
        // A short lock wait, so the locked case gives up after 200 ms.
        espera.esperaBloqueio = std::chrono::milliseconds(200);
        LigadorContado curto(servidor.definicoes(), espera);
        ExecucaoDeclaracao execucao(curto, gravador, relogio);
        const ResultadoDeclaracao resultado = execucao.executar(campos, {"EMPA", "EMPB"}, totais);
        // Qt needs every handle to the connection released before removeDatabase, hence the close
        // and the reset to an empty QSqlDatabase.
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase("outro");

        EXPECT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Falhou);
        // EMPB fails after EMPA was read successfully, so the run must discard what it already
        // gathered.
        EXPECT_EQ(resultado.baseFalhada, "EMPB");
        EXPECT_TRUE(resultado.ignoradas.isEmpty());
        EXPECT_TRUE(contem(resultado.mensagem(), caso.causa));
        EXPECT_TRUE(contem(resultado.mensagem(), "Nenhum ficheiro foi gravado."));
        EXPECT_TRUE(gravador.gravacoes.isEmpty()) << "nothing of EMPA alone";
        EXPECT_EQ(curto.fechadas, curto.abertas);
    }
}

}  // namespace
}  // namespace m10::teste
