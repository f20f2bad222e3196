// What --estrito and --resumo add to a declaration on the command line.

#include "cli/ExecutarCli.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/Programas.h"
#include "support/TextoPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace m10::teste {
namespace {

// Every number valid; BOA2 and MA differ from it only in their employees' tax
// numbers, so that no person is in two of them.
BasePagamentos empresa(const QString& nifSegundo, const QString& nifPrimeiro = QStringLiteral("123456789"))
{
    BasePagamentos base;
    base.func1 = {{"1", nifPrimeiro}, {"2", nifSegundo}};
    base.mov = {{2024, "1", "001", "1000.00"},
                {2024, "1", "053", "100.0050"},
                {2024, "2", "001", "2500.50"},
                {2024, "2", "073", "3.00"}};
    base.empresa = {{509999999, "0345", "123456789", "600000001"}};
    return base;
}

class ConferenciaCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        criar("BOA", empresa("234567899"));
        criar("BOA2", empresa("345678915", "456789120"));
        criar("MA", empresa("234567891", "567891232"));
        criar("MESMA", empresa("345678915"));  // BOA's employee 1 is its employee 1 too
        criar("DOIS", empresa("123456789"));   // its two employees are one person
        BasePagamentos nifMau = empresa("234567899");
        nifMau.empresa = {{501234567, "0345", "123456789", "600000001"}};
        criar("NIFMAU", nifMau);
        ambiente.pastaPrograma = dir.path();
        ambiente.relogio = &relogio;
    }

    void criar(const QString& nome, const BasePagamentos& base)
    {
        const Estado criada = criarBasePagamentos(dir.filePath(nome + ".db"), base);
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    }

    ExecucaoCli declarar(const QStringList& resto)
    {
        return executarCli(
            QStringList{"--servidor", "sqlite:" + dir.path(), "--ano", "2024", "--ficheiro", declaracao()} +
                resto,
            ambiente);
    }

    QString declaracao() const { return dir.filePath("m10.txt"); }

    void ficheiroAntigo() const
    {
        QFile antigo(declaracao());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write(declaracaoAnterior());
    }

    QTemporaryDir dir;
    RelogioFixo relogio;
    AmbienteCli ambiente;
};

TEST_F(ConferenciaCli, EstritoSoGravaQuandoTodosOsNumerosPassam)
{
    const ExecucaoCli boa = declarar({"--estrito", "--base-dados", "BOA", "--base-dados", "BOA2"});
    EXPECT_EQ(boa.estado, SaidaEscrito) << boa.erros.toStdString();
    EXPECT_EQ(boa.erros, "Operação concluída!\n");
    const QByteArray gravado = lerFicheiro(declaracao());
    EXPECT_TRUE(gravado.contains("345678915"));

    // Without --estrito the same file as with it.
    ASSERT_TRUE(QFile::remove(declaracao()));
    EXPECT_EQ(declarar({"--base-dados", "BOA", "--base-dados", "BOA2"}).estado, SaidaEscrito);
    EXPECT_EQ(lerFicheiro(declaracao()), gravado);
}

TEST_F(ConferenciaCli, EstritoComUmNifInvalidoNaoGravaNada)
{
    struct Caso {
        const char* nome;
        QStringList argumentos;
        QString erros;
    };
    const QString nadaGravado =
        "Com --estrito, um número que não passa a verificação é um erro: nenhum ficheiro foi gravado.\n";
    const Caso casos[] = {
        {"um funcionário",
         {"--base-dados", "MA"},
         "Atenção: este NIF não é válido:\n  234567891 (funcionário 2)\n" + nadaGravado},
        // The first company alone would pass: it is not written either.
        {"um funcionário da segunda empresa",
         {"--base-dados", "BOA", "--base-dados", "MA"},
         "Atenção: este NIF não é válido:\n  234567891 (funcionário 2)\n" + nadaGravado},
        // Proposed by the company record, and judged as if typed.
        {"a empresa, do registo da empresa",
         {"--base-dados", "NIFMAU"},
         "Atenção: este NIF não é válido:\n  501234567 (NIF da empresa)\n" + nadaGravado},
        // Known before any database is opened: NAOEXISTE is never reached.
        {"a empresa, antes de ler",
         {"--base-dados", "NAOEXISTE", "--nif", "501234567", "--rep-financas", "318", "--nif-toc",
          "123456789", "--nif-rep-legal", "600000001"},
         "Atenção: este NIF não é válido:\n  501234567 (NIF da empresa)\n"
         "Atenção: o código da Repartição de Finanças (\"318\") não tem 4 algarismos.\n" +
             nadaGravado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ficheiroAntigo();
        const ExecucaoCli r =
            declarar(QStringList{"--estrito", "--resumo", dir.filePath("r.csv")} + caso.argumentos);
        EXPECT_EQ(r.estado, SaidaFalha);
        EXPECT_EQ(r.erros, caso.erros);
        EXPECT_TRUE(r.saida.isEmpty());
        EXPECT_EQ(lerFicheiro(declaracao()), declaracaoAnterior());
        EXPECT_FALSE(QFile::exists(dir.filePath("r.csv")));
    }

    // Without --estrito the same numbers are warnings and the file is written.
    const ExecucaoCli aviso = declarar({"--base-dados", "BOA", "--base-dados", "MA"});
    EXPECT_EQ(aviso.estado, SaidaEscrito);
    EXPECT_EQ(aviso.erros,
              "Operação concluída!\nAtenção: este NIF não é válido:\n  234567891 (funcionário 2)\n");
    EXPECT_TRUE(lerFicheiro(declaracao()).startsWith("001ASCII12"));
}

// A year after the date of writing: the run and the file check of what it
// wrote say the same, a warning, or an error in both with --estrito.
TEST_F(ConferenciaCli, AnoPosteriorADataDeGravacao)
{
    relogio.data = QDate(2023, 12, 31);
    const QString aviso =
        "Atenção: o ano declarado (2024) é posterior ao da data de gravação (31/12/2023).\n";
    const ExecucaoCli escrito = declarar({"--base-dados", "BOA"});
    EXPECT_EQ(escrito.estado, SaidaEscrito);
    EXPECT_EQ(escrito.erros, "Operação concluída!\n" + aviso);
    const ExecucaoCli verificado = executarCli({"verificar", declaracao()}, ambiente);
    EXPECT_EQ(verificado.estado, SaidaEscrito) << verificado.saida.toStdString();
    EXPECT_TRUE(verificado.saida.contains(
        "linha 2: aviso: o ano declarado (2024) é posterior ao da data de gravação (31/12/2023)\n"))
        << verificado.saida.toStdString();
    EXPECT_EQ(executarCli({"verificar", "--estrito", declaracao()}, ambiente).estado, SaidaProblemas);

    const QString recusa =
        aviso +
        "Com --estrito, um ano posterior ao da data de gravação é um erro: nenhum ficheiro "
        "foi gravado.\n";
    // Values from the company record: judged after the run. All given: before any database is read.
    for (const QStringList& argumentos :
         {QStringList{"--base-dados", "BOA"},
          QStringList{"--base-dados", "NAOEXISTE", "--nif", "509999999", "--rep-financas", "0345",
                      "--nif-toc", "123456789", "--nif-rep-legal", "600000001"}}) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        ficheiroAntigo();
        const ExecucaoCli r = declarar(QStringList{"--estrito"} + argumentos);
        EXPECT_EQ(r.estado, SaidaFalha);
        EXPECT_EQ(r.erros, recusa);
        EXPECT_EQ(lerFicheiro(declaracao()), declaracaoAnterior());
    }
}

// BOA and MESMA share their first employee's tax number: declared together,
// the file carries it twice, and the file check says where.
TEST_F(ConferenciaCli, UmNifEmDuasBasesAvisadoPelaVerificacao)
{
    ASSERT_EQ(declarar({"--base-dados", "BOA", "--base-dados", "MESMA"}).estado, SaidaEscrito);
    // A warning even with --estrito: one person twice may be right.
    for (const bool estrito : {false, true}) {
        QStringList argumentos{"verificar", declaracao()};
        if (estrito) argumentos.append("--estrito");
        const ExecucaoCli r = executarCli(argumentos, ambiente);
        EXPECT_EQ(r.estado, SaidaEscrito) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.startsWith(
            "linha 9: aviso: o NIF do funcionário 123456789 já está no registo J02 da linha 7\n"
            "Sem problemas; 1 aviso.\n"))
            << r.saida.toStdString();
    }
}

// One person in two J02 records, in one database or in two: a warning that
// names the employee numbers and the databases, the file as it would be
// without it; with --estrito still a warning, as in the file check.
TEST_F(ConferenciaCli, UmNifEmDoisRegistos)
{
    const std::pair<QStringList, QString> casos[] = {
        {{"--base-dados", "DOIS"},
         "  123456789: funcionário 1 (base de dados DOIS), funcionário 2 (base de dados DOIS)\n"},
        {{"--base-dados", "BOA", "--base-dados", "MESMA"},
         "  123456789: funcionário 1 (base de dados BOA), funcionário 1 (base de dados MESMA)\n"},
    };
    for (const auto& [argumentos, registos] : casos) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        const QString aviso = "Atenção: este NIF está em mais de um registo J02:\n" + registos;
        for (const QStringList& estrito : {QStringList(), QStringList{"--estrito"}}) {
            ficheiroAntigo();
            const ExecucaoCli escrito = declarar(estrito + argumentos);
            EXPECT_EQ(escrito.estado, SaidaEscrito);
            EXPECT_EQ(escrito.erros, "Operação concluída!\n" + aviso);
            int j02 = 0;
            for (const QByteArray& linha : lerFicheiro(declaracao()).split('\n'))
                j02 += linha.startsWith("J02") && linha.mid(10, 9) == "123456789";
            EXPECT_EQ(j02, 2);
        }
    }
}

TEST_F(ConferenciaCli, EstritoQueParaAMeioNaoDeixaFicheiroNenhum)
{
    ficheiroAntigo();
    const ExecucaoCli r = declarar({"--estrito", "--base-dados", "BOA", "--base-dados", "NAOEXISTE"});
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_TRUE(r.erros.startsWith("A declaração parou na base de dados NAOEXISTE.\n"))
        << r.erros.toStdString();
    EXPECT_TRUE(r.erros.endsWith("\nNenhum ficheiro foi gravado.\n")) << r.erros.toStdString();
    EXPECT_EQ(lerFicheiro(declaracao()), declaracaoAnterior());
}

TEST_F(ConferenciaCli, ResumoEmCsvAoLadoDaDeclaracao)
{
    const QString resumo = dir.filePath("conferencia.csv");
    const ExecucaoCli r = declarar({"--base-dados", "BOA", "--base-dados", "MA", "--resumo", resumo});
    ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.endsWith(
        QStringLiteral("Resumo de conferência:    %1\n").arg(QDir::toNativeSeparators(resumo))))
        << r.saida.toStdString();
    EXPECT_TRUE(lerFicheiro(resumo).startsWith("\xEF\xBB\xBFModelo 10"));
    const QString texto = QString::fromUtf8(lerFicheiro(resumo));
    EXPECT_TRUE(texto.contains("Empresas (bases de dados);BOA, MA\r\n"));
    EXPECT_TRUE(texto.contains("Data de gravação;14/03/2025\r\n"));
    EXPECT_TRUE(
        texto.contains(QStringLiteral("Ficheiro;%1\r\n").arg(QDir::toNativeSeparators(declaracao()))));
    EXPECT_TRUE(texto.contains("1;1;123456789;1000,00;100,005;0,00;0,00;\r\n"));
    EXPECT_TRUE(texto.contains("4;2;234567891;2500,50;0,00;0,00;-3,00;NIF inválido\r\n"));
    EXPECT_TRUE(texto.endsWith("Totais;;;7001,00;200,01;0,00;-6,00;\r\n")) << texto.toStdString();

    // An earlier report of this program is replaced.
    const ExecucaoCli outra = declarar({"--base-dados", "BOA", "--resumo", resumo});
    ASSERT_EQ(outra.estado, SaidaEscrito) << outra.erros.toStdString();
    EXPECT_TRUE(lerFicheiro(resumo).contains("Empresa (base de dados);BOA\r\n"));
}

// The report's path is judged before any database is read, as the
// declaration's is: what is there is left as it was, and so is the
// declaration's old file. Only what the path cannot be told from its name
// (the PDF needs the program's graphics) fails after the declaration.
TEST_F(ConferenciaCli, ResumoRecusadoOuQueNaoSeGrava)
{
    struct Caso {
        const char* nome;
        QString resumo;
        std::function<void()> prepara;
        int estado;
        QString erros;
    };
    const auto recusado = [&](const QString& resumo, const QString& razao) {
        return QStringLiteral(
                   "Não foi possível gravar o resumo de conferência \"%1\": %2\nNenhum ficheiro foi "
                   "gravado.\n")
            .arg(QDir::toNativeSeparators(resumo), razao);
    };
    const auto cria = [](const QString& caminho, const QByteArray& conteudo) {
        QFile ficheiro(caminho);
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
        ficheiro.write(conteudo);
    };
    const QString resumo = dir.filePath("saida/r.csv");
    const Caso casos[] = {
        {"extensão que não é pdf nem csv", dir.filePath("saida/r.txt"), [] {}, SaidaUtilizacao,
         QStringLiteral("O resumo (--resumo) deve ser um ficheiro .pdf ou .csv: %1.\n")
             .arg(QDir::toNativeSeparators(dir.filePath("saida/r.txt")))},
        {"numa pasta que não existe", dir.filePath("nao/r.csv"), [] {}, SaidaFalha,
         recusado(dir.filePath("nao/r.csv"), QStringLiteral("a pasta \"%1\" não existe.")
                                                 .arg(QDir::toNativeSeparators(dir.filePath("nao"))))},
        {"uma pasta", resumo, [&] { QDir().mkpath(resumo); }, SaidaFalha,
         recusado(resumo, "o caminho indicado é uma pasta.")},
        {"a folha de cálculo de alguém", resumo,
         [&] {
             cria(resumo, QByteArray("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml xl/workbook.xml");
         },
         SaidaFalha,
         recusado(resumo, "o ficheiro existente é uma folha de cálculo, não um resumo de conferência.")},
        {"um CSV de alguém", resumo, [&] { cria(resumo, "\xEF\xBB\xBFNome;Valor\r\nAna;1\r\n"); }, SaidaFalha,
         recusado(resumo, "o ficheiro existente é um ficheiro de texto, não um resumo de conferência.")},
        {"um PDF de alguém", dir.filePath("saida/r.pdf"),
         [&] { cria(dir.filePath("saida/r.pdf"), "%PDF-1.4\n1 0 obj\n<<\n/Title (Fatura)\n>>\n"); },
         SaidaFalha,
         recusado(dir.filePath("saida/r.pdf"),
                  "o ficheiro existente é um documento PDF, não um resumo de conferência.")},
        {"uma base de dados", resumo, [&] { QFile::copy(dir.filePath("BOA.db"), resumo); }, SaidaFalha,
         recusado(resumo, "o ficheiro existente é uma base de dados, não um resumo de conferência.")},
#ifdef Q_OS_UNIX
        {"um FIFO", resumo, [&] { ::mkfifo(QFile::encodeName(resumo).constData(), 0600); }, SaidaFalha,
         recusado(resumo, "o caminho indicado é um pipe com nome (FIFO), não um ficheiro de resumo.")},
        {"numa pasta só de leitura", resumo,
         [&] {
             QFile::setPermissions(dir.filePath("saida"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         SaidaFalha,
         recusado(resumo, QStringLiteral("a pasta \"%1\" é só de leitura.")
                              .arg(QDir::toNativeSeparators(dir.filePath("saida"))))},
#endif
        {"PDF sem os gráficos do programa", dir.filePath("saida/r.pdf"), [] {}, SaidaFalha,
         "Operação concluída!\nO resumo de conferência não foi gravado. "},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::setPermissions(dir.filePath("saida"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(dir.filePath("saida")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath("saida")));
        ficheiroAntigo();
        caso.prepara();
        // Never opened when it is not a file: a FIFO would wait for a writer.
        const auto conteudo = [&] {
            return QFileInfo(caso.resumo).isFile() ? lerFicheiro(caso.resumo) : "-";
        };
        const QByteArray antes = conteudo();

        const ExecucaoCli r = declarar({"--base-dados", "BOA", "--resumo", caso.resumo});

        EXPECT_EQ(r.estado, caso.estado);
        EXPECT_TRUE(r.erros.startsWith(caso.erros)) << r.erros.toStdString();
        const bool escrito = caso.erros.startsWith(QStringLiteral("Operação concluída!"));
        EXPECT_EQ(lerFicheiro(declaracao()) == declaracaoAnterior(), !escrito);
        EXPECT_EQ(conteudo(), antes);
    }
    QFile::setPermissions(dir.filePath("saida"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // An empty file is taken, as an empty declaration file is.
    ficheiroAntigo();
    cria(resumo, {});
    const ExecucaoCli vazio = declarar({"--base-dados", "BOA", "--resumo", resumo});
    EXPECT_EQ(vazio.estado, SaidaEscrito) << vazio.erros.toStdString();
    EXPECT_TRUE(lerFicheiro(resumo).startsWith("\xEF\xBB\xBFModelo 10 \xE2\x80\x93 resumo de confer"));

    // A declaration named .csv cannot take its own report either.
    const QString csv = dir.filePath("m10.csv");
    const ExecucaoCli mesmo =
        executarCli({"--servidor", "sqlite:" + dir.path(), "--ano", "2024", "--ficheiro", csv, "--base-dados",
                     "BOA", "--resumo", dir.path() + "/./m10.csv"},
                    ambiente);
    EXPECT_EQ(mesmo.estado, SaidaUtilizacao);
    EXPECT_EQ(mesmo.erros, "O resumo (--resumo) não pode ser gravado no ficheiro da declaração.\n");
    EXPECT_FALSE(QFile::exists(csv));
}

TEST_F(ConferenciaCli, AjudaComAsNovasOpcoes)
{
    const ExecucaoCli r = executarCli({"--help"}, ambiente);
    for (const char* texto : {"--estrito", "--resumo FICHEIRO"})
        EXPECT_TRUE(r.saida.contains(texto)) << texto;
}

// The PDF needs the program's graphics, which the console program starts
// only for it: run the program itself.
TEST_F(ConferenciaCli, ResumoEmPdfPeloProprioPrograma)
{
    const QString programa = caminhoPrograma("modelo10-cli");
    ASSERT_TRUE(QFileInfo::exists(programa));
    const QString pdf = dir.filePath("conferencia.pdf");
    QProcess processo;
    processo.start(programa, {"--servidor", "sqlite:" + dir.path(), "--ano", "2024", "--ficheiro",
                              declaracao(), "--base-dados", "BOA", "--base-dados", "MA", "--resumo", pdf});
    ASSERT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(processo.exitCode(), SaidaEscrito) << processo.readAllStandardError().toStdString();
    EXPECT_TRUE(lerFicheiro(pdf).startsWith("%PDF-"));
    // Known again as a report of this program, and replaced.
    processo.start(programa, {"--servidor", "sqlite:" + dir.path(), "--ano", "2024", "--ficheiro",
                              declaracao(), "--base-dados", "BOA", "--base-dados", "MA", "--resumo", pdf});
    ASSERT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(processo.exitCode(), SaidaEscrito) << processo.readAllStandardError().toStdString();
    const std::optional<QString> texto = textoPdf(pdf);
    if (!texto) GTEST_SKIP() << "pdftotext não está instalado (scripts/setup.sh)";
    for (const char* parte :
         {"Modelo 10 – resumo de conferência", "BOA, MA", "Data de gravação", "234567891", "NIF inválido",
          "Totais (4 funcionários)", "7 001,00", "200,01", "Página 1 de 1"}) {
        EXPECT_TRUE(texto->contains(QString::fromUtf8(parte))) << parte << "\n" << texto->toStdString();
    }
}

}  // namespace
}  // namespace m10::teste
