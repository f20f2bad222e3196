#include "declaration/AnoPosterior.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/ExecucaoLote.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/OperacoesServidor.h"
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
// run's threads, so it counts under a lock.
class LigadorComAvarias final : public LigadorBd {
public:
    struct Avarias {
        QString base;
        QString em;  // part of the query's text
        std::function<void(const QString& base)> aoLigar;
    };

    LigadorComAvarias(DefinicoesLigacao definicoes, EsperaBd espera, const Avarias& avarias)
        : real_(std::move(definicoes), std::move(espera)), avarias_(avarias)
    {
    }

    Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& nome) override
    {
        if (avarias_.aoLigar) avarias_.aoLigar(nome);
        auto ligada = real_.LIgarBd(nome);
        if (!ligada || nome != avarias_.base) return ligada;
        return std::unique_ptr<FonteDados>(std::make_unique<Avariada>(std::move(*ligada), avarias_.em));
    }

private:
    class Avariada final : public FonteDados {
    public:
        Avariada(std::unique_ptr<FonteDados> real, QString em) : real_(std::move(real)), em_(std::move(em)) {}
        Resultado<Registos> Consultar(const QString& sql) override
        {
            if (!em_.isEmpty() && sql.contains(em_)) {
                return Falha{Origem::BaseDados,
                             QStringLiteral("A base de dados está bloqueada (avaria de teste)."), 5,
                             Causa::BaseOcupada};
            }
            return real_->Consultar(sql);
        }
        void Fechar() override { real_->Fechar(); }

    private:
        std::unique_ptr<FonteDados> real_;
        QString em_;
    };

    LigadorServidor real_;
    const Avarias& avarias_;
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

    QString pasta() const { return dir.filePath("declaracoes"); }
    QString ficheiro(const char* nif) const
    {
        return ExecucaoLote::ficheiroEmpresa(pasta(), *Ano::deTexto(u"2024"), nif);
    }

    ResultadoLote executar(const QStringList& bases, int ligacoes = 4,
                           const std::function<bool()>& cancelado = {},
                           const ReceptorProgressoLote& progresso = {},
                           int guardadas = LigacoesGuardadasOmissao)
    {
        GravadorFicheiroAtomico gravador(ficheirosBasesDados(servidor.definicoes()));
        ExecucaoLote lote(
            [&](const std::function<bool()>& cancela) -> std::unique_ptr<LigadorBd> {
                EsperaBd espera;
                espera.cancelado = cancela;
                espera.esperaBloqueio = std::chrono::milliseconds(200);
                return std::make_unique<LigadorComAvarias>(servidor.definicoes(), espera, avarias);
            },
            gravador, relogio);
        lote.aoProgredir(progresso);
        return lote.executar({bases, *Ano::deTexto(u"2024"), pasta(), false, ligacoes, guardadas}, cancelado);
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
        EXPECT_EQ(r.desfecho, ResultadoDeclaracao::Desfecho::Escrito) << r.mensagem().toStdString();
        return lerFicheiro(campos.ficheiro);
    }

    QTemporaryDir dir;
    ServidorPagamentos servidor;
    RelogioFixo relogio;
    LigadorComAvarias::Avarias avarias;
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
            executar({"EMPA", "OUTRA", "EMPB", " EMPA2 "}, caso.ligacoes, {}, {}, caso.guardadas);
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
        EXPECT_FALSE(r.cancelado);

        EXPECT_EQ(lerFicheiro(a.ficheiro), esperadoA);
        EXPECT_EQ(lerFicheiro(b.ficheiro), esperadoB);
        EXPECT_EQ(QDir(pasta()).entryList(QDir::Files),
                  (QStringList{"modelo10-2024-501234560.txt", "modelo10-2024-509999999.txt"}));
    }
}

// A database that fails is its company's failure whenever its record can
// still be read; only one whose record cannot be read is a line of its own.
// A company that fails keeps its previous file; the others are declared.
TEST_F(ExecucaoLoteTeste, FalhaDeUmaBaseCaiNaSuaEmpresaOuNumaLinhaPropria)
{
    struct Caso {
        const char* nome;
        QString em;             // the query that fails on EMPA2
        bool bloquearFicheiro;  // another program holds EMPA2 locked throughout
        bool empresaConhecida;
    };
    const Caso casos[] = {
        {"a verificação falha, o registo lê-se", "ParamApl", false, true},
        {"os movimentos não se leem", "from MOV", false, true},
        {"o registo da empresa não se lê", "Empresa", false, false},
        {"bloqueada por outro programa", {}, true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        {
            QFile antigo(ficheiro("501234560"));
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write(declaracaoAnterior());
        }
        avarias = {"EMPA2", caso.em, {}};
        QSqlDatabase outro = QSqlDatabase::addDatabase("QSQLITE", "outro");
        outro.setDatabaseName(servidor.pasta() + "/EMPA2.db");
        if (caso.bloquearFicheiro) {
            ASSERT_TRUE(outro.open());
            ASSERT_TRUE(QSqlQuery(outro).exec("BEGIN EXCLUSIVE"));
        }
        const ResultadoLote r = executar({"EMPA", "EMPB", "EMPA2"}, 2);
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase("outro");

        ASSERT_EQ(r.empresas.size(), caso.empresaConhecida ? 2 : 3);
        EXPECT_EQ(r.empresas[1].desfecho, Desfecho::Declarada);
        EXPECT_EQ(r.empresas[1].nif, "509999999");
        const EmpresaLote& falhada = r.empresas[caso.empresaConhecida ? 0 : 2];
        EXPECT_EQ(falhada.desfecho, Desfecho::Falhou);
        EXPECT_EQ(falhada.conhecida(), caso.empresaConhecida);
        EXPECT_EQ(falhada.bases,
                  caso.empresaConhecida ? QStringList({"EMPA", "EMPA2"}) : QStringList{"EMPA2"});
        EXPECT_TRUE(contem(falhada.falha.descricao, "EMPA2"));
        EXPECT_TRUE(contem(falhada.falha.descricao, "Nenhum ficheiro foi gravado."));
        EXPECT_EQ(falhada.razao, "base de dados ocupada");
        EXPECT_EQ(r.basesSemEmpresa(), caso.empresaConhecida ? QStringList() : QStringList{"EMPA2"});
        if (!caso.empresaConhecida) {
            // Without EMPA2 the company is EMPA alone: declared, and the line says which databases.
            EXPECT_EQ(r.empresas[0].desfecho, Desfecho::Declarada);
            EXPECT_EQ(r.empresas[0].bases, QStringList{"EMPA"});
        } else {
            EXPECT_EQ(lerFicheiro(ficheiro("501234560")), declaracaoAnterior());
        }
        EXPECT_FALSE(QFile::exists(ficheiro("501234560") + ".lock"));
    }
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
TEST_F(ExecucaoLoteTeste, RegistosDaEmpresaQueNaoFazemUmaDeclaracao)
{
    BasePagamentos tocDiferente = empresa(501234560, "300000006");
    tocDiferente.empresa[0].nifToc = "111111111";
    servidor.criar("EMPA2", tocDiferente);
    BasePagamentos semRepresentante = empresa("509999999", "200000004");
    semRepresentante.empresa[0].nifRepL = "";
    servidor.criar("EMPB", semRepresentante);
    servidor.criar("EMPD", empresa("../../x", "500000001"));
    servidor.criar("EMPE", empresa(QVariant(), "600000007"));
    BasePagamentos semRegisto = empresa(1, "700000001");
    semRegisto.empresa.clear();
    servidor.criar("EMPF", semRegisto);

    const ResultadoLote r = executar({"EMPA", "EMPB", "EMPD", "EMPA2", "EMPE", "EMPF", "EMPC"});
    ASSERT_EQ(r.empresas.size(), 6);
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
        {"", "dados inválidos", {"EMPE", "NumContr"}},
        {"", "sem NIF da empresa", {"EMPF", "NumContr"}},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const EmpresaLote& e = r.empresas[i];
        EXPECT_EQ(e.desfecho, Desfecho::Falhou);
        EXPECT_EQ(e.nif, esperados[i].nif);
        EXPECT_EQ(e.razao, esperados[i].razao);
        for (const QString& parte : esperados[i].partes) EXPECT_TRUE(contem(e.falha.descricao, parte));
        EXPECT_TRUE(contem(e.falha.descricao, "Nenhum ficheiro foi gravado."));
    }
    EXPECT_EQ(r.empresas[5].desfecho, Desfecho::Declarada);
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
        GravadorFicheiroAtomico gravador({});
        ExecucaoLote lote(
            [&](const std::function<bool()>&) {
                return std::make_unique<LigadorServidor>(servidor.definicoes());
            },
            gravador, relogio);
        const ResultadoLote r =
            lote.executar({{"EMPA", "EMPB"}, *Ano::deTexto(u"2024"), pasta(), estrito, 2});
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
        GravadorFicheiroAtomico gravador({});
        ExecucaoLote lote(
            [&](const std::function<bool()>&) {
                return std::make_unique<LigadorServidor>(servidor.definicoes());
            },
            gravador, relogio);
        const ResultadoLote r = lote.executar({{"EMPA"}, *Ano::deTexto(u"2024"), pasta(), estrito, 1});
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
        lote.executar({{"EMPA", "EMPB", "EMPC"}, *Ano::deTexto(u"2024"), pasta(), false, 3});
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
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        {
            QFile antigo(ficheiro("509999999"));
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write(declaracaoAnterior());
        }
        cancelado = false;
        ligacoes.clear();
        avarias.aoLigar = [&](const QString& base) {
            const std::lock_guard<std::mutex> l(trinco);
            if (base == "EMPB" && ++ligacoes[base] == cancelarNaLigacao) cancelado = true;
        };
        // Each database connected again when declared, so that the second connection is EMPB's declaration.
        const ResultadoLote r = executar(
            {"EMPA", "EMPB", "EMPC"}, 1, [&] { return cancelado.load(); }, {}, 0);

        EXPECT_TRUE(r.cancelado);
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

// The receiver hears every database, then every company, on the calling
// thread only, however many threads read them.
TEST_F(ExecucaoLoteTeste, ProgressoChegaPelaOrdemNoFioQueChama)
{
    const std::thread::id chamador = std::this_thread::get_id();
    QList<std::tuple<ProgressoLote::Fase, int, int>> vistos;
    QStringList nomes;
    const ResultadoLote r = executar({"EMPA", "EMPB", "EMPA2", "OUTRA"}, 3, {}, [&](const ProgressoLote& p) {
        EXPECT_EQ(std::this_thread::get_id(), chamador);
        vistos.append({p.fase, p.posicao, p.total});
        nomes.append(p.nome);
    });
    ASSERT_EQ(r.contar(Desfecho::Declarada), 2);
    using F = ProgressoLote::Fase;
    EXPECT_EQ(vistos, (QList<std::tuple<F, int, int>>{{F::Verificacao, 1, 4},
                                                      {F::Verificacao, 2, 4},
                                                      {F::Verificacao, 3, 4},
                                                      {F::Verificacao, 4, 4},
                                                      {F::Declaracao, 1, 2},
                                                      {F::Declaracao, 2, 2}}));
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"501234560", "509999999", "EMPA", "EMPA2", "EMPB", "OUTRA"}));
}

}  // namespace
}  // namespace m10::teste
