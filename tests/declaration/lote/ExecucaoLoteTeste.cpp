#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/lote/ExecucaoLote.h"
#include "declaration/verificacao/AnoPosterior.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/servidor/OperacoesServidor.h"
#include "support/Assercoes.h"
#include "support/DeclaracaoAnterior.h"
#include "support/LerFicheiro.h"
#include "support/RelogioFixo.h"
#include "support/ServidorPagamentos.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace m10::teste {
namespace {

using Desfecho = EmpresaLote::Desfecho;

BasePagamentos empresa(const QVariant& nif, const QString& primeiroFuncionario,
                       const QString& repFinancas = "0345")
{
    BasePagamentos base;
    base.func1 = {{"1", primeiroFuncionario}, {"2", "600000001"}};
    base.mov = {{2024, "1", "001", "1000.00"}, {2024, "1", "053", "100.00"}, {2024, "2", "001", "2000.00"}};
    base.empresa = {{nif, repFinancas, "123456789", "987654322"}};
    return base;
}

// The real server, with faults where a test asks for them: a query whose
// text carries `avariaEm` on the database `avariaBase` fails as a locked
// database would, and `aoLigar` runs before each connection. Shared by the
// run's threads, so it counts under a lock, and every connection opened and
// closed atomically.
class LigadorComAvarias final : public LigadorBd {
public:
    struct Avarias {
        QString base;
        QString em;  // part of the query's text
        std::function<void(const QString& base)> aoLigar;
    };
    struct Contagem {
        std::atomic<int> abertas{0};
        std::atomic<int> fechadas{0};
    };

    LigadorComAvarias(DefinicoesLigacao definicoes, EsperaBd espera, const Avarias& avarias,
                      Contagem& ligacoes)
        : real_(std::move(definicoes), std::move(espera)), avarias_(avarias), ligacoes_(ligacoes)
    {
    }

    Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& nome) override
    {
        if (avarias_.aoLigar) avarias_.aoLigar(nome);
        auto ligada = real_.LIgarBd(nome);
        if (!ligada) return ligada;
        ++ligacoes_.abertas;
        return std::unique_ptr<FonteDados>(std::make_unique<Avariada>(
            std::move(*ligada), nome == avarias_.base ? avarias_.em : QString(), ligacoes_.fechadas));
    }

private:
    class Avariada final : public FonteDados {
    public:
        Avariada(std::unique_ptr<FonteDados> real, QString em, std::atomic<int>& fechadas)
            : real_(std::move(real)), em_(std::move(em)), fechadas_(fechadas)
        {
        }
        Resultado<LinhasConsulta> Consultar(const QString& sql) override
        {
            if (!em_.isEmpty() && sql.contains(em_)) {
                return Falha{Origem::BaseDados,
                             QStringLiteral("A base de dados está bloqueada (avaria de teste)."), 5,
                             Causa::BaseOcupada};
            }
            return real_->Consultar(sql);
        }
        void Fechar() override
        {
            ++fechadas_;
            real_->Fechar();
        }

    private:
        std::unique_ptr<FonteDados> real_;
        QString em_;
        std::atomic<int>& fechadas_;
    };

    LigadorServidor real_;
    const Avarias& avarias_;
    Contagem& ligacoes_;
};

class ExecucaoLoteTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        servidor.criar("EMPA", empresa(501234560, "100000002"));
        servidor.criar("OUTRA", [] {
            BasePagamentos outra = empresa(599999990, "100000003");
            outra.paramApl = QList<LinhaParamApl>{{1, "2ABC0100"}};
            return outra;
        }());
        servidor.criar("EMPB", empresa("509999999", "200000004"));
        servidor.criar("EMPA2", empresa(501234560, "300000006"));
        servidor.criar("EMPC", empresa(500000000, "400000008"));
        ASSERT_TRUE(QDir().mkpath(pasta()));
    }

    // Whatever became of a database or its company, every connection the
    // batch opened is closed once, when the run returns.
    void TearDown() override { EXPECT_EQ(contagem.fechadas.load(), contagem.abertas.load()); }

    QString pasta() const { return dir.filePath("declaracoes"); }
    // An empty folder of declarations but for an earlier one of `nif`.
    void pastaComAnterior(const char* nif)
    {
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        QFile antigo(ficheiro(nif));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write(declaracaoAnterior());
    }
    QString ficheiro(const char* nif) const
    {
        return ExecucaoLote::ficheiroEmpresa(pasta(), *Ano::deTexto(u"2024"), nif);
    }

    ResultadoLote executar(const QStringList& bases, int ligacoes = 4,
                           const std::function<bool()>& cancelado = {},
                           const ReceptorProgressoLote& progresso = {},
                           int guardadas = LigacoesGuardadasOmissao)
    {
        return executarPedido(
            {bases, *Ano::deTexto(u"2024"), pasta(), false, ligacoes, "deixe %1 de fora", guardadas},
            cancelado, progresso);
    }

    ResultadoLote executarPedido(const PedidoLote& pedido, const std::function<bool()>& cancelado = {},
                                 const ReceptorProgressoLote& progresso = {})
    {
        GravadorFicheiroAtomico gravador(ficheirosBasesDados(servidor.definicoes()));
        ExecucaoLote lote(
            [&](const std::function<bool()>& cancela) -> std::unique_ptr<LigadorBd> {
                EsperaBd espera;
                espera.cancelado = cancela;
                espera.esperaBloqueio = std::chrono::milliseconds(200);
                return std::make_unique<LigadorComAvarias>(servidor.definicoes(), espera, avarias, contagem);
            },
            gravador, relogio);
        lote.aoProgredir(progresso);
        return lote.executar(pedido, cancelado);
    }

    // What the single run writes from those databases with that company's values.
    QByteArray declaracaoUnica(const QStringList& bases, const CamposDeclaracao& valores)
    {
        QTemporaryDir outra;
        CamposDeclaracao campos = valores;
        campos.ano = *Ano::deTexto(u"2024");
        campos.ficheiro = outra.filePath("unica.txt");
        LigadorServidor ligador(servidor.definicoes());
        GravadorFicheiroAtomico gravador({});
        TotaisDeclaracao totais;
        const ResultadoDeclaracao r =
            ExecucaoDeclaracao(ligador, gravador, relogio).executar(campos, bases, totais);
        EXPECT_EQ(r.desfecho, ResultadoDeclaracao::Desfecho::Concluida) << r.mensagem().toStdString();
        return lerFicheiro(campos.ficheiro);
    }

    QTemporaryDir dir;
    ServidorPagamentos servidor;
    RelogioFixo relogio;
    LigadorComAvarias::Avarias avarias;
    LigadorComAvarias::Contagem contagem;  // every connection the batch opened
};

const CamposDeclaracao ValoresA{{}, "", "501234560", "0345", "123456789", "987654322"};
const CamposDeclaracao ValoresB{{}, "", "509999999", "0345", "123456789", "987654322"};

// Grouped by tax number in list order, each company's file what the single
// run writes from its databases; a foreign database is named and left out.
// The same results and files whatever the number of connections, and
// whether the connection that checked a database declares it (each database
// then connected once) or the first few only (the others connected again).
TEST_F(ExecucaoLoteTeste, EmpresasAgrupadasPorNifComOsBytesDaExecucaoUnica)
{
    const QByteArray esperadoA = declaracaoUnica({"EMPA", "EMPA2"}, ValoresA);
    const QByteArray esperadoB = declaracaoUnica({"EMPB"}, ValoresB);
    std::mutex trinco;
    QMap<QString, int> ligacoesPorBase;
    avarias.aoLigar = [&](const QString& base) {
        const std::lock_guard<std::mutex> l(trinco);
        ++ligacoesPorBase[base];
    };
    struct Caso {
        int ligacoes;
        int guardadas;
        QMap<QString, int> ligacoesPorBase;
    };
    const Caso casos[] = {
        {1, LigacoesGuardadasOmissao, {{"EMPA", 1}, {"OUTRA", 1}, {"EMPB", 1}, {"EMPA2", 1}}},
        {3, LigacoesGuardadasOmissao, {{"EMPA", 1}, {"OUTRA", 1}, {"EMPB", 1}, {"EMPA2", 1}}},
        {8, 2, {{"EMPA", 1}, {"OUTRA", 1}, {"EMPB", 2}, {"EMPA2", 2}}},
        {3, 0, {{"EMPA", 2}, {"OUTRA", 1}, {"EMPB", 2}, {"EMPA2", 2}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.ligacoes << " ligações, " << caso.guardadas << " guardadas");
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        ligacoesPorBase.clear();
        const ResultadoLote r =
            executar({"EMPA", "OUTRA", "EMPB", "EMPA2"}, caso.ligacoes, {}, {}, caso.guardadas);
        EXPECT_EQ(ligacoesPorBase, caso.ligacoesPorBase);

        ASSERT_EQ(r.empresas.size(), 2);
        const EmpresaLote& a = r.empresas[0];
        EXPECT_EQ(a.desfecho, Desfecho::Declarada) << a.falha.descricao.toStdString();
        EXPECT_EQ(a.nif, "501234560");
        EXPECT_EQ(a.bases, (QStringList{"EMPA", "EMPA2"}));
        EXPECT_EQ(a.funcionarios, 4);
        EXPECT_EQ(a.totais[0], *Moeda::deTexto(u"6000"));
        EXPECT_EQ(a.totais[1], *Moeda::deTexto(u"200"));
        EXPECT_EQ(a.ficheiro, ficheiro("501234560"));
        // Its employee 2 is in both databases: the run's warning, carried to the batch.
        EXPECT_EQ(a.avisos.texto(),
                  "Atenção: este NIF está em mais de um registo J02:\n"
                  "  600000001: funcionário 2 (base de dados EMPA), funcionário 2 (base de "
                  "dados EMPA2)");
        const EmpresaLote& b = r.empresas[1];
        EXPECT_EQ(b.desfecho, Desfecho::Declarada) << b.falha.descricao.toStdString();
        EXPECT_EQ(b.bases, QStringList{"EMPB"});
        EXPECT_EQ(r.ignoradas, QStringList{"OUTRA"});
        EXPECT_TRUE(r.naoAlcancadas.isEmpty());
        EXPECT_FALSE(r.incompleto);

        EXPECT_EQ(lerFicheiro(a.ficheiro), esperadoA);
        EXPECT_EQ(lerFicheiro(b.ficheiro), esperadoB);
        EXPECT_EQ(QDir(pasta()).entryList(QDir::Files),
                  (QStringList{"modelo10-2024-501234560.txt", "modelo10-2024-509999999.txt"}));
    }
}

// A database that fails while it is checked is its company's failure
// whenever its record can still be read: that company keeps its previous
// file, the others are declared.
TEST_F(ExecucaoLoteTeste, FalhaDeUmaBaseCaiNaSuaEmpresa)
{
    struct Caso {
        const char* nome;
        QString em;  // the query that fails on EMPA2
        const char* mensagem;
    };
    const Caso casos[] = {
        {"a verificação falha, o registo lê-se", "ParamApl",
         "A verificação da base de dados EMPA2 falhou.\n"},
        {"os movimentos não se leem", "from MOV", "A declaração parou na base de dados EMPA2.\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        pastaComAnterior("501234560");
        avarias = {"EMPA2", caso.em, {}};
        const ResultadoLote r = executar({"EMPA", "EMPB", "EMPA2"}, 2);

        ASSERT_EQ(r.empresas.size(), 2);
        EXPECT_EQ(r.empresas[1].desfecho, Desfecho::Declarada);
        EXPECT_EQ(r.empresas[1].nif, "509999999");
        const EmpresaLote& falhada = r.empresas[0];
        EXPECT_EQ(falhada.desfecho, Desfecho::Falhou);
        EXPECT_EQ(falhada.bases, QStringList({"EMPA", "EMPA2"}));
        EXPECT_TRUE(falhada.falha.descricao.startsWith(caso.mensagem))
            << falhada.falha.descricao.toStdString();
        EXPECT_TRUE(contem(falhada.falha.descricao, "Nenhum ficheiro foi gravado."));
        EXPECT_EQ(falhada.razao, "base de dados ocupada");
        EXPECT_TRUE(r.basesSemEmpresa().isEmpty());
        EXPECT_EQ(lerFicheiro(ficheiro("501234560")), declaracaoAnterior());
        EXPECT_FALSE(QFile::exists(ficheiro("501234560") + ".lock"));
    }
}

// A database whose company is not known (its record unreadable, locked,
// damaged, without a tax number) could be any company's: no company is
// declared, every previous file stays, and the line of that database says
// why and how to leave it out. A company that fails on its own records still
// says so. Left out, the others are declared.
TEST_F(ExecucaoLoteTeste, BaseDeEmpresaDesconhecidaRetemTodasAsEmpresas)
{
    struct Caso {
        const char* nome;
        std::function<void()> preparar;  // makes EMPX what the case is
        QString razao;
        QString parte;          // of its message
        bool bloquear = false;  // another program holds EMPX locked throughout
    };
    const auto criarEmpx = [this](const BasePagamentos& base) { servidor.criar("EMPX", base); };
    const Caso casos[] = {
        {"o registo da empresa não se lê",
         [&] {
             criarEmpx(empresa(500000000, "400000008"));
             avarias = {"EMPX", "Empresa", {}};
         },
         "base de dados ocupada", "Não foi possível ler os dados da empresa"},
        {"bloqueada por outro programa", [&] { criarEmpx(empresa(500000000, "400000008")); },
         "base de dados ocupada", "está a ser usada por outro programa", true},
        {"danificada",
         [&] {
             QFile danificada(servidor.pasta() + "/EMPX.db");
             ASSERT_TRUE(danificada.open(QIODevice::WriteOnly));
             danificada.write(QByteArray(4096, 'x'));
         },
         "base de dados danificada", "EMPX"},
        // NULL is a value missing as an empty one is: named, not "dados inválidos".
        {"NIF nulo", [&] { criarEmpx(empresa(QVariant(), "600000007")); }, "sem NIF da empresa", "NumContr"},
        {"sem registo da empresa",
         [&] {
             BasePagamentos semRegisto = empresa(1, "700000001");
             semRegisto.empresa.clear();
             criarEmpx(semRegisto);
         },
         "sem NIF da empresa", "NumContr"},
    };
    servidor.criar("EMPD", empresa("../../x", "500000001"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        pastaComAnterior("501234560");
        avarias = {};
        caso.preparar();
        QSqlDatabase outro = QSqlDatabase::addDatabase("QSQLITE", "outro");
        outro.setDatabaseName(servidor.pasta() + "/EMPX.db");
        if (caso.bloquear) {
            ASSERT_TRUE(outro.open());
            ASSERT_TRUE(QSqlQuery(outro).exec("BEGIN EXCLUSIVE"));
        }
        const ResultadoLote r = executar({"EMPA", "EMPX", "EMPB", "EMPD", "EMPA2"}, 2);
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase("outro");

        ASSERT_EQ(r.empresas.size(), 4);
        const EmpresaLote& semEmpresa = r.empresas[1];
        EXPECT_FALSE(semEmpresa.conhecida());
        EXPECT_EQ(semEmpresa.bases, QStringList{"EMPX"});
        EXPECT_EQ(semEmpresa.desfecho, Desfecho::Falhou);
        EXPECT_EQ(semEmpresa.razao, caso.razao);
        EXPECT_TRUE(contem(semEmpresa.falha.descricao, caso.parte))
            << semEmpresa.falha.descricao.toStdString();
        EXPECT_TRUE(contem(semEmpresa.falha.descricao, "nenhuma declaração foi gravada"));
        EXPECT_TRUE(contem(semEmpresa.falha.descricao,
                           "para declarar as outras empresas sem ela, deixe EMPX de fora."))
            << semEmpresa.falha.descricao.toStdString();
        EXPECT_EQ(r.basesSemEmpresa(), QStringList{"EMPX"});

        const struct {
            QString nif;
            QStringList bases;
        } retidas[] = {{"501234560", {"EMPA", "EMPA2"}}, {"509999999", {"EMPB"}}};
        for (const auto& retida : retidas) {
            const EmpresaLote& e = r.empresas[retida.nif == "501234560" ? 0 : 2];
            EXPECT_EQ(e.nif, retida.nif);
            EXPECT_EQ(e.bases, retida.bases);
            EXPECT_EQ(e.desfecho, Desfecho::Retida);
            EXPECT_EQ(e.razao, "por causa da base de dados EMPX");
            EXPECT_TRUE(contem(e.falha.descricao, "Nenhum ficheiro foi gravado."));
        }
        EXPECT_EQ(r.empresas[3].desfecho, Desfecho::Falhou);
        EXPECT_EQ(r.empresas[3].razao, "NIF sem 9 algarismos");

        EXPECT_EQ(QDir(pasta()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"modelo10-2024-501234560.txt"});
        EXPECT_EQ(lerFicheiro(ficheiro("501234560")), declaracaoAnterior());
    }

    const ResultadoLote semEla = executar({"EMPA", "EMPB", "EMPA2"}, 2);
    EXPECT_EQ(semEla.contar(Desfecho::Declarada), 2);
    EXPECT_EQ(lerFicheiro(ficheiro("501234560")), declaracaoUnica({"EMPA", "EMPA2"}, ValoresA));
}

// A listed name is the database's whole name: " EMPB" is another database
// than "EMPB", with a company of its own.
TEST_F(ExecucaoLoteTeste, NomesExatamenteComoOServidorOsLista)
{
    servidor.criar(" EMPB", empresa(500000000, "400000008"));
    const ResultadoLote r = executar({"EMPB", " EMPB"});
    ASSERT_EQ(r.empresas.size(), 2);
    EXPECT_EQ(r.empresas[0].nif, "509999999");
    EXPECT_EQ(r.empresas[0].bases, QStringList{"EMPB"});
    EXPECT_EQ(r.empresas[1].nif, "500000000");
    EXPECT_EQ(r.empresas[1].bases, QStringList{" EMPB"});
    for (const EmpresaLote& e : r.empresas) {
        EXPECT_EQ(e.desfecho, Desfecho::Declarada) << e.falha.descricao.toStdString();
        EXPECT_EQ(e.funcionarios, 2);
    }
    const CamposDeclaracao valoresC{{}, "", "500000000", "0345", "123456789", "987654322"};
    EXPECT_EQ(lerFicheiro(ficheiro("500000000")), declaracaoUnica({" EMPB"}, valoresC));
}

// Two companies whose files are one file (a link the clerk made, a hard
// link): each would replace the other's declaration. Both are refused
// before anything is declared, their file as it was; the others go on.
TEST_F(ExecucaoLoteTeste, EmpresasCujosFicheirosSaoUmSoSaoRecusadas)
{
    struct Caso {
        const char* nome;
        std::function<bool(const QString& de, const QString& para)> ligar;
    };
    std::vector<Caso> casos{{"ligação física", [](const QString& de, const QString& para) {
                                 std::error_code erro;
                                 std::filesystem::create_hard_link(QFile::encodeName(de).toStdString(),
                                                                   QFile::encodeName(para).toStdString(),
                                                                   erro);
                                 return !erro;
                             }}};
#ifndef Q_OS_WIN
    casos.push_back(
        {"ligação simbólica", [](const QString& de, const QString& para) { return QFile::link(de, para); }});
#endif
    for (const Caso& caso : casos) {
        for (const int ligacoes : {1, 4}) {
            SCOPED_TRACE(caso.nome);
            SCOPED_TRACE(ligacoes);
            pastaComAnterior("501234560");
            ASSERT_TRUE(caso.ligar(ficheiro("501234560"), ficheiro("500000000")));

            const ResultadoLote r = executar({"EMPA", "EMPB", "EMPC"}, ligacoes);
            ASSERT_EQ(r.empresas.size(), 3);
            EXPECT_EQ(r.empresas[1].desfecho, Desfecho::Declarada);
            const struct {
                int indice;
                const char* outra;
            } recusadas[] = {{0, "500000000"}, {2, "501234560"}};
            for (const auto& recusada : recusadas) {
                const EmpresaLote& e = r.empresas[recusada.indice];
                EXPECT_EQ(e.desfecho, Desfecho::Falhou);
                EXPECT_EQ(e.razao,
                          QStringLiteral("o mesmo ficheiro que o da empresa %1").arg(recusada.outra));
                EXPECT_TRUE(
                    contem(e.falha.descricao,
                           QStringLiteral("é o mesmo ficheiro que o da empresa %1 (\"%2\")")
                               .arg(recusada.outra, QDir::toNativeSeparators(ficheiro(recusada.outra)))))
                    << e.falha.descricao.toStdString();
                EXPECT_TRUE(contem(e.falha.descricao, "Nenhum ficheiro foi gravado."));
            }
            EXPECT_EQ(lerFicheiro(ficheiro("501234560")), declaracaoAnterior());
            EXPECT_EQ(lerFicheiro(ficheiro("500000000")), declaracaoAnterior());
            EXPECT_EQ(lerFicheiro(ficheiro("509999999")), declaracaoUnica({"EMPB"}, ValoresB));
        }
    }

#ifndef Q_OS_WIN
    // Nor when the file a link leads to is another company's, still to be written.
    QDir(pasta()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(pasta()));
    ASSERT_TRUE(QFile::link(ficheiro("509999999"), ficheiro("500000000")));
    const ResultadoLote r = executar({"EMPA", "EMPB", "EMPC"}, 1);
    ASSERT_EQ(r.empresas.size(), 3);
    EXPECT_EQ(r.empresas[0].desfecho, Desfecho::Declarada);
    EXPECT_EQ(r.empresas[1].razao, "o mesmo ficheiro que o da empresa 500000000");
    EXPECT_EQ(r.empresas[2].razao, "o mesmo ficheiro que o da empresa 509999999");
    EXPECT_FALSE(QFileInfo::exists(ficheiro("509999999")));
#endif
}

// A database that is no longer ours when its company is declared would leave
// the file short of it: the company fails instead.
TEST_F(ExecucaoLoteTeste, BaseQueDeixaDeSerNossaAMeioFalhaAEmpresa)
{
    std::mutex trinco;
    int ligacoesEmpa2 = 0;
    avarias.aoLigar = [&](const QString& base) {
        const std::lock_guard<std::mutex> l(trinco);
        if (base != "EMPA2" || ++ligacoesEmpa2 != 2) return;
        BasePagamentos outra = empresa(501234560, "300000006");
        outra.paramApl = QList<LinhaParamApl>{{1, "2ABC0100"}};
        servidor.criar("EMPA2", outra);
    };
    // Only a database opened again when its company is declared is checked again.
    const ResultadoLote r = executar({"EMPA", "EMPA2", "EMPB"}, 1, {}, {}, 0);
    ASSERT_EQ(r.empresas.size(), 2);
    EXPECT_EQ(r.empresas[0].desfecho, Desfecho::Falhou);
    EXPECT_TRUE(contem(r.empresas[0].falha.descricao, "EMPA2 foi ignorada"));
    EXPECT_FALSE(QFile::exists(ficheiro("501234560")));
    EXPECT_EQ(r.empresas[1].desfecho, Desfecho::Declarada);
}

// Records that cannot make one declaration: the company fails saying why,
// and nothing of its databases reaches a path.
TEST_F(ExecucaoLoteTeste, LinhasConsultaDaEmpresaQueNaoFazemUmaDeclaracao)
{
    BasePagamentos tocDiferente = empresa(501234560, "300000006");
    tocDiferente.empresa[0].nifToc = "111111111";
    servidor.criar("EMPA2", tocDiferente);
    BasePagamentos semRepresentante = empresa("509999999", "200000004");
    semRepresentante.empresa[0].nifRepL = "";
    servidor.criar("EMPB", semRepresentante);
    servidor.criar("EMPD", empresa("../../x", "500000001"));

    const ResultadoLote r = executar({"EMPA", "EMPB", "EMPD", "EMPA2", "EMPC"});
    ASSERT_EQ(r.empresas.size(), 4);
    struct Esperado {
        QString nif;
        QString razao;
        QStringList partes;  // in the whole message
    };
    const Esperado esperados[] = {
        {"501234560",
         "valores diferentes nas bases de dados",
         {"NIF do TOC", "\"123456789\" na base de dados EMPA", "\"111111111\" na base de dados EMPA2"}},
        {"509999999", "falta NIF do Representante Legal", {"EMPB", "NifRepL"}},
        {"../../x", "NIF sem 9 algarismos", {"\"../../x\""}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const EmpresaLote& e = r.empresas[i];
        EXPECT_EQ(e.desfecho, Desfecho::Falhou);
        EXPECT_EQ(e.nif, esperados[i].nif);
        EXPECT_EQ(e.razao, esperados[i].razao);
        for (const QString& parte : esperados[i].partes) EXPECT_TRUE(contem(e.falha.descricao, parte));
        EXPECT_TRUE(contem(e.falha.descricao, "Nenhum ficheiro foi gravado."));
    }
    EXPECT_EQ(r.empresas[3].desfecho, Desfecho::Declarada);
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"modelo10-2024-500000000.txt"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"declaracoes"});
}

// With strictness a company whose own or employees' numbers fail their
// check writes nothing; without it, they are warnings of a written file.
TEST_F(ExecucaoLoteTeste, EstritoRecusaAEmpresaComUmNifQueNaoPassa)
{
    servidor.criar("EMPB", empresa("509999999", "200000001"));
    for (const bool estrito : {false, true}) {
        SCOPED_TRACE(estrito);
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        const ResultadoLote r =
            executarPedido({{"EMPA", "EMPB"}, *Ano::deTexto(u"2024"), pasta(), estrito, 2, {}});
        ASSERT_EQ(r.empresas.size(), 2);
        EXPECT_EQ(r.empresas[0].desfecho, Desfecho::Declarada);
        const EmpresaLote& b = r.empresas[1];
        EXPECT_TRUE(contem((estrito ? b.falha.descricao : b.avisos.texto()), "200000001 (funcionário 1)"));
        EXPECT_EQ(b.desfecho, estrito ? Desfecho::Falhou : Desfecho::Declarada);
        EXPECT_EQ(QFile::exists(ficheiro("509999999")), !estrito);
    }

    // A year after the date of writing, as the single run judges it.
    relogio.data = QDate(2023, 12, 31);
    for (const bool estrito : {false, true}) {
        SCOPED_TRACE(estrito);
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        const ResultadoLote r = executarPedido({{"EMPA"}, *Ano::deTexto(u"2024"), pasta(), estrito, 1, {}});
        ASSERT_EQ(r.empresas.size(), 1);
        const EmpresaLote& a = r.empresas[0];
        EXPECT_TRUE(contem(estrito ? a.falha.descricao : a.avisos.texto(),
                           "o ano declarado (2024) é posterior ao da data de gravação (31/12/2023)"));
        EXPECT_EQ(a.desfecho, estrito ? Desfecho::Falhou : Desfecho::Declarada);
        if (estrito) {
            EXPECT_EQ(a.razao, TextoAnoPosterior);
        }
        EXPECT_EQ(QFile::exists(ficheiro("501234560")), !estrito);
    }
}

// Every file of a batch carries the day it began, however long it runs and
// whichever thread writes it: the clock is asked once, by the calling thread.
TEST_F(ExecucaoLoteTeste, TodasAsDeclaracoesTemODiaEmQueOLoteComecou)
{
    class RelogioQueAvanca final : public Relogio {
    public:
        QDate hoje() const override
        {
            EXPECT_EQ(std::this_thread::get_id(), chamador);
            return QDate(2025, 3, 14).addDays(perguntas++);
        }
        const std::thread::id chamador = std::this_thread::get_id();
        mutable int perguntas = 0;
    };
    const RelogioQueAvanca avanca;
    GravadorFicheiroAtomico gravador({});
    ExecucaoLote lote(
        [&](const std::function<bool()>&) {
            return std::make_unique<LigadorServidor>(servidor.definicoes());
        },
        gravador, avanca);
    const ResultadoLote r =
        lote.executar({{"EMPA", "EMPB", "EMPC"}, *Ano::deTexto(u"2024"), pasta(), false, 3, {}});
    ASSERT_EQ(r.contar(Desfecho::Declarada), 3);
    EXPECT_EQ(avanca.perguntas, 1);
    EXPECT_EQ(lerFicheiro(ficheiro("509999999")), declaracaoUnica({"EMPB"}, ValoresB));
    const CamposDeclaracao valoresC{{}, "", "500000000", "0345", "123456789", "987654322"};
    EXPECT_EQ(lerFicheiro(ficheiro("500000000")), declaracaoUnica({"EMPC"}, valoresC));
}

// Cancelling stops at once: what was written stays, the company under way
// and those after it are not reached and keep their files; cancelled while
// the databases are still being checked, no company is declared at all.
TEST_F(ExecucaoLoteTeste, CancelarDeixaOQueFoiGravadoENaoComecaMais)
{
    std::atomic<bool> cancelado{false};
    std::mutex trinco;
    QHash<QString, int> ligacoes;
    for (const int cancelarNaLigacao : {2, 1}) {
        SCOPED_TRACE(cancelarNaLigacao);
        pastaComAnterior("509999999");
        cancelado = false;
        ligacoes.clear();
        avarias.aoLigar = [&](const QString& base) {
            const std::lock_guard<std::mutex> l(trinco);
            if (base == "EMPB" && ++ligacoes[base] == cancelarNaLigacao) cancelado = true;
        };
        // Each database connected again when declared, so that the second connection is EMPB's declaration.
        const ResultadoLote r = executar(
            {"EMPA", "EMPB", "EMPC"}, 1, [&] { return cancelado.load(); }, {}, 0);

        EXPECT_TRUE(r.incompleto);
        ASSERT_EQ(r.empresas.size(), cancelarNaLigacao == 2 ? 3 : 1);
        for (qsizetype i = 0; i < r.empresas.size(); ++i) {
            const bool declarada = cancelarNaLigacao == 2 && i == 0;
            EXPECT_EQ(r.empresas[i].desfecho, declarada ? Desfecho::Declarada : Desfecho::NaoAlcancada) << i;
        }
        EXPECT_EQ(r.naoAlcancadas, cancelarNaLigacao == 2 ? QStringList() : QStringList({"EMPB", "EMPC"}));
        EXPECT_EQ(QFile::exists(ficheiro("501234560")), cancelarNaLigacao == 2);
        EXPECT_EQ(lerFicheiro(ficheiro("509999999")), declaracaoAnterior());
        EXPECT_FALSE(QFile::exists(ficheiro("500000000")));
    }
}

// The receiver hears every database, then every company, begun and done,
// on the calling thread only, however many threads read them: the begun in
// order, the done never ahead of them and never going back.
TEST_F(ExecucaoLoteTeste, ProgressoChegaPelaOrdemNoFioQueChama)
{
    const std::thread::id chamador = std::this_thread::get_id();
    using F = ProgressoLote::Fase;
    QList<std::tuple<F, int, int>> comecados;
    QMap<F, int> terminados;
    QMap<QString, QStringList> nomes;  // each begun, with the databases told with it
    const ResultadoLote r = executar({"EMPA", "EMPB", "EMPA2", "OUTRA"}, 3, {}, [&](const ProgressoLote& p) {
        EXPECT_EQ(std::this_thread::get_id(), chamador);
        EXPECT_LE(p.terminados, p.posicao);
        EXPECT_GE(p.terminados, terminados.value(p.fase));
        terminados[p.fase] = p.terminados;
        if (comecados.isEmpty() || comecados.last() != std::tuple{p.fase, p.posicao, p.total}) {
            comecados.append({p.fase, p.posicao, p.total});
            nomes.insert(p.nome, p.bases);
        }
    });
    ASSERT_EQ(r.contar(Desfecho::Declarada), 2);
    EXPECT_EQ(comecados, (QList<std::tuple<F, int, int>>{{F::Verificacao, 1, 4},
                                                         {F::Verificacao, 2, 4},
                                                         {F::Verificacao, 3, 4},
                                                         {F::Verificacao, 4, 4},
                                                         {F::Declaracao, 1, 2},
                                                         {F::Declaracao, 2, 2}}));
    EXPECT_EQ(terminados.value(F::Verificacao), 4);
    EXPECT_EQ(terminados.value(F::Declaracao), 2);
    EXPECT_EQ(nomes.keys(), (QStringList{"501234560", "509999999", "EMPA", "EMPA2", "EMPB", "OUTRA"}));
    EXPECT_EQ(nomes.value("501234560"), (QStringList{"EMPA", "EMPA2"}));
    EXPECT_EQ(nomes.value("509999999"), QStringList{"EMPB"});
    EXPECT_TRUE(nomes.value("EMPA").isEmpty());
}

}  // namespace
}  // namespace m10::teste
