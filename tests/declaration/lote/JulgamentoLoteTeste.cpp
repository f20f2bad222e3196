// Which databases make a company of a batch, and which companies are
// declared, judged from what the check of each database found: no thread,
// no database, tables of cases.

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/lote/JulgamentoLote.h"
#include "declaration/verificacao/AvisosNif.h"
#include "support/ImpressaoQt.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace m10::teste {
namespace {

// NIFs whose check digits pass, and one whose do not.
const QString NifA = "509999999";
// Also the default TOC and legal-representative number in lida, so a case that changes only the
// company NIF leaves every other value valid and equal.
const QString NifB = "123456789";
const QString NifInvalido = "501234567";

// Builds a database that was read without fault, with every value valid by default. A case passes
// an empty or odd argument to make exactly one value wrong, and two calls with the same NIF make
// two databases of one company.
LeituraBase lida(const QString& nif, const QString& repFinancas = "0345", const QString& toc = "123456789")
{
    LeituraBase leitura;
    leitura.situacao = LeituraBase::Situacao::Lida;
    leitura.valores.nif = nif;
    leitura.valores.repFinancas = repFinancas;
    leitura.valores.nifToc = toc;
    leitura.valores.nifRepLegal = "123456789";
    return leitura;
}

// Takes the read by value and attaches a database-origin failure with the given cause. Wrapping
// lida(QString()) gives a database whose company is unknown, and wrapping lida(NifA) gives one
// whose company is known.
LeituraBase comFalha(LeituraBase leitura, Causa causa)
{
    leitura.falha = Falha{Origem::BaseDados, QStringLiteral("Falhou."), std::nullopt, causa};
    return leitura;
}

// Marks a database as skipped rather than read; the grouping must list it under
// resultado.ignoradas and not make a company of it.
LeituraBase ignorada()
{
    LeituraBase leitura;
    leitura.situacao = LeituraBase::Situacao::Ignorada;
    return leitura;
}

// What the judging made of one company: "+" chosen, else its outcome's
// reason in a few words ("" when left undeclared without one).
struct Empresa {
    QString nif;
    QStringList bases;
    QString juizo;
};

// The trailing fields have defaults, so most cases give only a name, the databases and the
// expected companies.
struct Caso {
    const char* nome;
    QList<std::pair<QString, LeituraBase>> bases;
    QList<Empresa> empresas;
    QStringList ignoradas = {};
    QStringList naoAlcancadas = {};
    bool estrito = false;
    bool incompleta = false;
};

TEST(JulgamentoLote, QueBasesFazemUmaEmpresaEQueEmpresasSaoDeclaradas)
{
    // Each company is listed in the order agrupar must produce: by the first database that names
    // it, as in the first case, where A1, B, A2 give NifA then NifB.
    const Caso casos[] = {
        {"bases da mesma empresa juntam-se, pela ordem da lista",
         {{"A1", lida(NifA)}, {"B", lida(NifB)}, {"A2", lida(NifA)}},
         {{NifA, {"A1", "A2"}, "+"}, {NifB, {"B"}, "+"}}},
        {"de outra aplicação ou não alcançadas não são empresas",
         {{"A", lida(NifA)},
          {"OUTRA", ignorada()},
          {"N", LeituraBase{}},
          {"C", comFalha(lida(QString()), Causa::Cancelada)}},
         {{NifA, {"A"}, "+"}},
         {"OUTRA"},
         {"N", "C"}},
        {"uma base de empresa desconhecida retém todas as outras",
         {{"A", lida(NifA)}, {"U", comFalha(lida(QString()), Causa::BaseOcupada)}, {"B", lida(NifB)}},
         {{NifA, {"A"}, "por causa da base de dados U"},
          {QString(), {"U"}, "base de dados ocupada"},
          {NifB, {"B"}, "por causa da base de dados U"}}},
        {"sem NIF no registo da empresa é uma empresa desconhecida",
         {{"A", lida(NifA)}, {"S", lida(QString())}},
         {{NifA, {"A"}, "por causa da base de dados S"}, {QString(), {"S"}, "sem NIF da empresa"}}},
        {"valores em falta", {{"A", lida(NifA, QString())}}, {{NifA, {"A"}, "falta Repartição de Finanças"}}},
        {"valores diferentes entre as bases de uma empresa",
         {{"A1", lida(NifA)}, {"A2", lida(NifA, "0345", "987654321")}},
         {{NifA, {"A1", "A2"}, "valores diferentes nas bases de dados"}}},
        {"um NIF que não dá nome a um ficheiro",
         {{"A", lida("50999999")}},
         {{"50999999", {"A"}, "NIF sem 9 algarismos"}}},
        {"uma base de empresa conhecida que falhou ao ser verificada",
         {{"A1", lida(NifA)}, {"A2", comFalha(lida(NifA), Causa::BaseDanificada)}},
         {{NifA, {"A1", "A2"}, "base de dados danificada"}}},
        {"uma verificação cancelada deixa a sua empresa por declarar",
         {{"A1", lida(NifA)}, {"A2", comFalha(lida(NifA), Causa::Cancelada)}, {"B", lida(NifB)}},
         {{NifA, {"A1", "A2"}, ""}, {NifB, {"B"}, "+"}}},
        {"um NIF inválido é só um aviso", {{"A", lida(NifInvalido)}}, {{NifInvalido, {"A"}, "+"}}},
        {"um NIF inválido com --estrito",
         {{"A", lida(NifInvalido)}},
         {{NifInvalido, {"A"}, TextoNifInvalido}},
         {},
         {},
         true},
        {"lote incompleto: nenhuma é escolhida",
         {{"A", lida(NifA)}, {"B", lida(NifB)}},
         {{NifA, {"A"}, ""}, {NifB, {"B"}, ""}},
         {},
         {},
         false,
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        PedidoLote pedido;
        // The year is dereferenced without a check, so "2024" must parse; the expected file names
        // and campos.ano rely on it.
        pedido.ano = *Ano::deTexto(u"2024");
        // The folder only builds file names here, so the system temp folder serves.
        pedido.pasta = QDir::tempPath();
        pedido.estrito = caso.estrito;
        QStringList nomes;
        std::vector<LeituraBase> leituras;
        for (const auto& [nome, leitura] : caso.bases) {
            nomes.append(nome);
            pedido.bases.append(nome);
            leituras.push_back(leitura);
        }

        ResultadoLote resultado;
        // agrupar fills the ignored and unreached lists of resultado as it groups. The text passed
        // in is the hint for leaving a database out, with %1 for its name.
        Agrupamento grupos = agrupar(nomes, leituras, QStringLiteral("use --excluir %1"), resultado);
        // With caso.incompleta true, no company is chosen, even ones that are otherwise fine, as
        // the last case expects.
        const Escolhidas escolhidas = escolherEmpresas(grupos, leituras, pedido, caso.incompleta);

        EXPECT_EQ(resultado.ignoradas, caso.ignoradas);
        EXPECT_EQ(resultado.naoAlcancadas, caso.naoAlcancadas);
        // ASSERT rather than EXPECT, because the loop below indexes caso.empresas by the position
        // in grupos.empresas.
        ASSERT_EQ(grupos.empresas.size(), static_cast<std::size_t>(caso.empresas.size()));
        for (std::size_t e = 0; e < grupos.empresas.size(); ++e) {
            const EmpresaLote& empresa = grupos.empresas[e];
            const Empresa& esperada = caso.empresas[static_cast<qsizetype>(e)];
            SCOPED_TRACE(empresa.bases.join(',').toStdString());
            EXPECT_EQ(empresa.nif, esperada.nif);
            EXPECT_EQ(empresa.bases, esperada.bases);
            // escolhidas.empresas holds positions into grupos.empresas, not NIFs, so membership is
            // checked by index.
            const bool escolhida = std::find(escolhidas.empresas.cbegin(), escolhidas.empresas.cend(), e) !=
                                   escolhidas.empresas.cend();
            if (esperada.juizo == "+") {
                EXPECT_TRUE(escolhida);
                // Its file is named by its tax number; its values are its first database's.
                const CamposDeclaracao& campos = escolhidas.campos[e];
                // For NifA this is the temp folder joined with "modelo10-2024-509999999.txt": the
                // year's text and the company NIF.
                EXPECT_EQ(campos.ficheiro,
                          QDir(pedido.pasta).filePath("modelo10-2024-" + esperada.nif + ".txt"));
                EXPECT_EQ(empresa.ficheiro, campos.ficheiro);
                EXPECT_EQ(campos.nif, esperada.nif);
                EXPECT_EQ(campos.ano.texto(), "2024");
            } else {
                EXPECT_FALSE(escolhida);
                // razao is the short reason, which is empty for a cancelled check or an incomplete
                // batch.
                EXPECT_EQ(empresa.razao, esperada.juizo);
                // The whole message says that nothing was written for it.
                if (!esperada.juizo.isEmpty()) {
                    // Matches only the stem " gravad", so any inflection of the word for written
                    // passes.
                    EXPECT_TRUE(empresa.falha.descricao.contains(" gravad"))
                        << empresa.falha.descricao.toStdString();
                }
            }
        }
    }
}

// Two companies' files that are one file (a link between them): both are
// refused before any is declared; the others go on.
TEST(JulgamentoLote, FicheirosQueSaoUmSoSaoRecusados)
{
    // A writer that never touches the disk and makes "/x/b.txt" resolve to the identity of
    // "/x/a.txt", as a link would.
    class GravadorComLigacoes final : public GravadorFicheiro {
    public:
        Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString&) override
        {
            return std::make_unique<ReservaFicheiro>();
        }
        Estado gravar(const QString&, const QByteArray&) override { return {}; }
        QString identidade(const QString& caminho) const override
        {
            return caminho == "/x/b.txt" ? QStringLiteral("/x/a.txt") : caminho;
        }
    };
    std::vector<EmpresaLote> empresas(3);
    const QStringList ficheiros{"/x/a.txt", "/x/b.txt", "/x/c.txt"};
    for (std::size_t e = 0; e < empresas.size(); ++e) {
        // NIFs 500000000 to 500000002; they need not be valid, since only the file paths matter
        // here.
        empresas[e].nif = QString::number(500000000 + e);
        empresas[e].ficheiro = ficheiros[static_cast<qsizetype>(e)];
    }
    std::vector<std::size_t> aDeclarar{0, 1, 2};
    // Both companies sharing an identity lose their place in aDeclarar; c keeps its own.
    recusarFicheirosPartilhados(empresas, aDeclarar, GravadorComLigacoes());

    EXPECT_EQ(aDeclarar, (std::vector<std::size_t>{2}));
    for (const std::size_t e : {0u, 1u}) {
        EXPECT_EQ(empresas[e].desfecho, EmpresaLote::Desfecho::Falhou);
        // The prefix "50000000" matches both 500000000 and 500000001, so one check covers each
        // company naming the other.
        EXPECT_TRUE(empresas[e].razao.startsWith("o mesmo ficheiro que o da empresa 50000000"))
            << empresas[e].razao.toStdString();
        EXPECT_TRUE(empresas[e].falha.descricao.contains("Desfaça a ligação"));
    }
}

}  // namespace
}  // namespace m10::teste
