// "Declarar cada empresa…": the button, the folder chooser, the batch behind
// the progress window and the window of results with its report.

#include "JanelaPrincipal.h"
#include "cli/LinhaComandos.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "gui/JanelaResultadoLote.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "support/DeclaracaoAnterior.h"
#include "support/ImpressaoQt.h"
#include "support/LerFicheiro.h"
#include "support/ServidorTeste.h"
#include "support/TextoPdf.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>

#include <functional>

namespace m10::teste {
namespace {

// What the window of results showed.
struct FimLote {
    int mostrado = 0;
    QStringList colunas;        // each title on one line
    QList<QStringList> linhas;  // the companies' rows, then the totals
    QList<QStringList> dicas;   // the companies' cells' tooltips
    QMap<QString, QString> cabecalho;
    QStringList detalhes;  // under the table, each company's row chosen in turn
};

// Reads the window of results once it shows, lets `depois` act on it, then
// closes it with its default button, as Enter does.
class VigiaResultado : public QObject {
public:
    explicit VigiaResultado(std::function<void(JanelaResultadoLote&)> depois = {})
        : depois_(std::move(depois))
    {
        qApp->installEventFilter(this);
    }
    ~VigiaResultado() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* janela = dynamic_cast<JanelaResultadoLote*>(objeto);
        if (janela && evento->type() == QEvent::Show) {
            QTimer::singleShot(0, janela, [this, janela] {
                ler(*janela);
                if (depois_) depois_(*janela);
                // Enter presses the button that has the focus: from the table, "Fechar".
                janela->tabela->setFocus();
                ASSERT_TRUE(janela->btFechar->isDefault());
                teclar(janela, Qt::Key_Return);
                // Under Wine the window's loop, told to end from inside this
                // callback, waits for one more event before it sees it.
                QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
            });
        }
        return false;
    }

    FimLote fim;

private:
    void ler(JanelaResultadoLote& janela)
    {
        ++fim.mostrado;
        QTableWidget* t = janela.tabela;
        for (int c = 0; c < t->columnCount(); ++c)
            fim.colunas.append(t->horizontalHeaderItem(c)->text().replace('\n', ' '));
        const auto linha = [](QTableWidget* tabela, int l, bool dicas) {
            QStringList celulas;
            for (int c = 0; c < tabela->columnCount(); ++c) {
                const QTableWidgetItem* item = tabela->item(l, c);
                celulas.append(!item ? "" : dicas ? item->toolTip() : item->text());
            }
            return celulas;
        };
        for (int l = 0; l < t->rowCount(); ++l) {
            fim.linhas.append(linha(t, l, false));
            fim.dicas.append(linha(t, l, true));
        }
        fim.linhas.append(linha(janela.totais, 0, false));
        for (int i = 0; i < janela.cabecalho->rowCount(); ++i) {
            const auto texto = [&](QFormLayout::ItemRole papel) {
                return qobject_cast<QLabel*>(janela.cabecalho->itemAt(i, papel)->widget())->text();
            };
            fim.cabecalho.insert(texto(QFormLayout::LabelRole), texto(QFormLayout::FieldRole));
        }
        for (int l = 0; l < t->rowCount(); ++l) {
            t->setCurrentCell(l, 0);
            fim.detalhes.append(janela.detalhe->toPlainText());
        }
    }

    std::function<void(JanelaResultadoLote&)> depois_;
};

class LoteNaJanela : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        ASSERT_TRUE(saida.isValid());
        criarBase("EMPA", empresaA());
        // A second database of EMPA's company: one declaration with both.
        BasePagamentos segunda = empresaB();
        segunda.empresa = empresaA().empresa;
        criarBase("EMPA2", segunda);
        criarBase("EMPB", empresaB());
        BasePagamentos semToc = empresaB();
        semToc.empresa = {{QVariant(qint64{502222222}), "1111", QVariant(QStringLiteral("")), "233333333"}};
        criarBase("MAU", semToc);
        BasePagamentos outra = empresaB();
        outra.paramApl = std::nullopt;
        criarBase("OUTRA", outra);
        abrirJanela();
        ASSERT_EQ(janela->Lista->count(), 5);
    }

    QString ficheiro(const QString& nif) const { return saida.filePath("modelo10-2024-" + nif + ".txt"); }

    // Presses the button, the chooser answered with `pasta` (empty: cancelled).
    void declararCadaEmpresa(const QString& escolhida)
    {
        teste::RespostasTeste::definirProximaPasta(escolhida);
        clicar(janela->btLote);
    }

    QTemporaryDir saida;
};

TEST_F(LoteNaJanela, TheButtonTakesAFreePlaceAndKeyAndTheOldOnesKeepTheirs)
{
    EXPECT_EQ(janela->btLote->text(), "&Declarar cada empresa…");
    // Each company's own values, not the fields beside it.
    EXPECT_TRUE(janela->btLote->toolTip().contains(
        "Os valores de cada empresa (NIF, Rep.Finanças, NIF TOC, NIF Rep.Legal) vêm do registo da própria "
        "empresa: o ficheiro e os campos ao lado não são usados."))
        << janela->btLote->toolTip().toStdString();
    const QRect antigos[] = {{8, 272, 73, 24}, {88, 272, 73, 24}, {168, 272, 73, 24}};
    const QPushButton* botoes[] = {janela->btConf, janela->btCancelar, janela->btSair};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(botoes[i]->geometry(), antigos[i]) << botoes[i]->text().toStdString();
    EXPECT_EQ(janela->size(), QSize(508, 300));
    // Whole on the window and over nothing else.
    EXPECT_TRUE(janela->rect().contains(janela->btLote->geometry()));
    for (const QWidget* outro : janela->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (outro == janela->btLote || !outro->isVisible()) continue;
        EXPECT_FALSE(outro->geometry().intersects(janela->btLote->geometry()))
            << outro->metaObject()->className();
    }

    // Each access key still does what it did; the new one asks for a folder.
    // The keys' shortcuts are reached through the event loop.
    const auto acesso = [this](Qt::Key tecla) {
        teclar(tecla, Qt::AltModifier);
        QTest::qWait(200);
    };
    janela->Campo[0]->setValor("2023");
    acesso(Qt::Key_C);
    ASSERT_FALSE(mensagens().isEmpty());
    EXPECT_EQ(mensagens().first(), "Deve selecionar um ficheiro!");
    teste::RespostasTeste::limparMostradas();
    acesso(Qt::Key_A);
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
    EXPECT_FALSE(teste::RespostasTeste::ultimoPedido());
    acesso(Qt::Key_D);
    ASSERT_TRUE(teste::RespostasTeste::ultimoPedido());
    EXPECT_TRUE(teste::RespostasTeste::ultimoPedido()->pasta);
    EXPECT_EQ(terminado, 0);
    acesso(Qt::Key_S);
    EXPECT_EQ(terminado, 1);
    EXPECT_TRUE(mensagens().isEmpty());
}

// A year out of range stops the button as it stops Confirmar, a missing one
// says what to type; a cancelled folder chooser does nothing at all.
TEST_F(LoteNaJanela, AnInvalidYearOrACancelledChooserRunsNothing)
{
    VigiaResultado vigia;
    const std::pair<const char*, const char*> anos[] = {
        {"2100", "Valor inválido!"},
        {"",
         "Falta o ano das declarações: escreva-o no campo Ano, com quatro algarismos (de 2010 a 2099), e "
         "prima de novo \"Declarar cada empresa…\"."},
    };
    for (const auto& [ano, mensagem] : anos) {
        SCOPED_TRACE(ano);
        teste::RespostasTeste::limparMostradas();
        janela->Campo[0]->setValor(ano);
        declararCadaEmpresa(saida.path());
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(mensagem)});
        EXPECT_FALSE(teste::RespostasTeste::ultimoPedido());
        EXPECT_EQ(campoComFoco(), 0);
    }

    teste::RespostasTeste::limparMostradas();
    janela->Campo[0]->setValor("2024");
    declararCadaEmpresa(QString());
    const std::optional<DialogoFicheiro::Pedido> pedido = teste::RespostasTeste::ultimoPedido();
    ASSERT_TRUE(pedido);
    EXPECT_TRUE(pedido->pasta);
    EXPECT_EQ(pedido->titulo, "Pasta das declarações");
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(vigia.fim.mostrado, 0);
    EXPECT_TRUE(QDir(saida.path()).isEmpty());
}

#ifndef Q_OS_WIN
// A folder that takes no file is refused as soon as it is chosen, saying
// why, before any database is read.
TEST_F(LoteNaJanela, AReadOnlyFolderIsRefusedBeforeAnythingIsRead)
{
    VigiaResultado vigia;
    QFile::setPermissions(saida.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    declararCadaEmpresa(saida.path());
    QFile::setPermissions(saida.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("As declarações não podem ser gravadas: a pasta \"%1\" é só "
                                         "de leitura.")
                              .arg(saida.path())});
    EXPECT_EQ(vigia.fim.mostrado, 0);
    EXPECT_TRUE(QDir(saida.path()).isEmpty());
}
#endif

// With none chosen every listed database goes; the table holds, cell by
// cell, what the command line prints for the same server (a company's
// warnings included), and each company's whole message is under the table
// and in the tooltips of its file and warnings.
TEST_F(LoteNaJanela, WithNoneChosenTheTableTellsWhatTheCommandLineTells)
{
    VigiaResultado vigia;
    declararCadaEmpresa(saida.path());
    ASSERT_EQ(vigia.fim.mostrado, 1);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(ficheiro("501234567")));
    EXPECT_TRUE(QFile::exists(ficheiro("509999999")));
    EXPECT_FALSE(QFile::exists(ficheiro("502222222")));

    QTemporaryDir outra;
    QString saidaCli, errosCli;
    {
        QTextStream fluxoSaida(&saidaCli);
        QTextStream fluxoErros(&errosCli);
        executarLinhaComandos(
            {"modelo10-cli", "lote", "--servidor", servidor(), "--ano", "2024", "--pasta", outra.path()},
            fluxoSaida, fluxoErros, AmbienteCli{pasta.path(), std::nullopt, &relogio});
    }
    const QStringList linhasCli = saidaCli.split('\n', Qt::SkipEmptyParts);

    // The window's rows told the command line's way.
    const FimLote& fim = vigia.fim;
    ASSERT_EQ(fim.colunas.size(), 9);
    QStringList linhasJanela;
    for (qsizetype l = 0; l + 1 < fim.linhas.size(); ++l) {
        const QStringList& c = fim.linhas[l];
        QStringList partes{c[0], c[1]};
        if (c[2].isEmpty()) {
            partes.append(c[7]);
        } else {
            partes.append(c[2] + (c[2] == "1" ? " funcionário" : " funcionários"));
            for (int i = 3; i < 7; ++i) partes.append(fim.colunas[i] + " " + c[i] + " €");
            partes.append(QDir::toNativeSeparators(outra.filePath(c[7])));
            if (!c[8].isEmpty()) partes.append("AVISOS: " + c[8]);
        }
        linhasJanela.append(partes.join(" | "));
    }
    linhasJanela.append("Bases de dados ignoradas: " + fim.cabecalho.value("Bases de dados ignoradas:"));
    linhasJanela.append(fim.cabecalho.value("Resultado:"));
    EXPECT_EQ(linhasJanela, linhasCli);
    EXPECT_EQ(fim.cabecalho.value("Pasta:"), QDir::toNativeSeparators(saida.path()));
    EXPECT_EQ(fim.cabecalho.value("Bases de dados ignoradas:"),
              "OUTRA (não é uma base de dados de salários deste programa)");
    EXPECT_EQ(fim.cabecalho.value("Resultado:"),
              "2 empresas declaradas, 2 com avisos, 1 falhou, 1 base de dados ignorada");
    EXPECT_EQ(fim.linhas[0].mid(0, 2), (QStringList{"501234567", "EMPA, EMPA2"}));
    EXPECT_EQ(fim.linhas[0][8], "NIF inválido");
    EXPECT_EQ(fim.linhas[2][7], "FALHOU: falta NIF do TOC");
    EXPECT_EQ(fim.linhas[2][8], "");
    EXPECT_EQ(fim.linhas.last()[0], "Totais");

    // The whole message under the table, after what the cell may have cut.
    ASSERT_EQ(fim.detalhes.size(), 3);
    for (qsizetype l = 0; l < fim.detalhes.size(); ++l) {
        for (const int c : {7, 8}) {
            const QString celula = fim.linhas[l][c];
            EXPECT_EQ(fim.dicas[l][c], celula.isEmpty() ? fim.detalhes[l] : celula + "\n" + fim.detalhes[l]);
        }
    }
    EXPECT_TRUE(fim.detalhes[0].startsWith(QDir::toNativeSeparators(ficheiro("501234567")) + "\n"));
    EXPECT_TRUE(errosCli.contains(fim.detalhes[0].section('\n', 1, -1))) << fim.detalhes[0].toStdString();
    EXPECT_TRUE(fim.detalhes[2].contains("(coluna ")) << fim.detalhes[2].toStdString();
    EXPECT_TRUE(errosCli.contains(fim.detalhes[2])) << fim.detalhes[2].toStdString();
}

TEST_F(LoteNaJanela, OnlyTheChosenCompaniesAreDeclaredAndTheWindowStaysAsItWas)
{
    clicarEntrada(2);
    teste::RespostasTeste::limparMostradas();
    VigiaResultado vigia;
    declararCadaEmpresa(saida.path());
    ASSERT_EQ(vigia.fim.linhas.size(), 2);
    EXPECT_EQ(vigia.fim.linhas[0].mid(0, 3), (QStringList{"509999999", "EMPB", "1"}));
    EXPECT_EQ(vigia.fim.cabecalho.value("Resultado:"),
              "1 empresa declarada, 1 com avisos, 0 falharam, 0 bases de dados ignoradas");
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files), QStringList{"modelo10-2024-509999999.txt"});
    EXPECT_EQ(escolhidas(), QStringList{"EMPB"});
    EXPECT_EQ(parametros(), (QStringList{"509999999", "4321", "233333333", "244444444"}));
}

// A database whose company cannot be known stops every declaration; its
// row says why and how to leave it out in the window, and, the others
// chosen, the batch declares them.
TEST_F(LoteNaJanela, ADatabaseOfUnknownCompanyHoldsEveryCompanyBackUntilLeftOut)
{
    {
        QFile danificada(pasta.filePath("EMPX.db"));
        ASSERT_TRUE(danificada.open(QIODevice::WriteOnly));
        danificada.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(janela->carregar());
    ASSERT_EQ(janela->Lista->count(), 6);
    ASSERT_EQ(janela->Lista->item(3)->text(), "EMPX");
    {
        VigiaResultado vigia;
        declararCadaEmpresa(saida.path());
        ASSERT_EQ(vigia.fim.mostrado, 1);
        EXPECT_TRUE(QDir(saida.path()).isEmpty());
        const QList<QStringList>& linhas = vigia.fim.linhas;
        ASSERT_EQ(linhas.size(), 5);
        EXPECT_EQ(linhas[0].mid(0, 2), (QStringList{"501234567", "EMPA, EMPA2"}));
        const QString retida = QString::fromUtf8("NÃO DECLARADA: por causa da base de dados EMPX");
        EXPECT_EQ(linhas[0][7], retida);
        EXPECT_EQ(linhas[1][7], retida);
        EXPECT_EQ(linhas[2].mid(0, 2), (QStringList{"(sem NIF)", "EMPX"}));
        EXPECT_EQ(linhas[2][7], "FALHOU: base de dados danificada");
        EXPECT_TRUE(vigia.fim.detalhes[2].contains(
            "para declarar as outras empresas sem ela, escolha na lista todas as bases de dados menos EMPX."))
            << vigia.fim.detalhes[2].toStdString();
        // Failing on its own records, it says so.
        EXPECT_EQ(linhas[3][7], "FALHOU: falta NIF do TOC");
    }

    for (int i = 0; i < janela->Lista->count(); ++i) {
        if (i != 3) clicarEntrada(i);
    }
    teste::RespostasTeste::limparMostradas();
    VigiaResultado vigia;
    declararCadaEmpresa(saida.path());
    ASSERT_EQ(vigia.fim.mostrado, 1);
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files),
              (QStringList{"modelo10-2024-501234567.txt", "modelo10-2024-509999999.txt"}));
}

// "Guardar resumo…" proposes its name in the batch's folder and saves the
// batch's report as the command line's --resumo does, with why each company
// failed and its warnings; a file that is not an earlier report is left as
// it was, said so in an error box, and the chooser opens again on its name.
TEST_F(LoteNaJanela, GuardarResumoSavesTheBatchReport)
{
    const QString csv = saida.filePath("resumo.csv");
    const QString pdf = saida.filePath("resumo.pdf");
    const QString alheio = saida.filePath("alheio.csv");
    {
        QFile f(alheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nome;valor\r\n");
    }
    QString gravadoEm;
    std::optional<DialogoFicheiro::Pedido> primeiro, denovo;
    VigiaResultado vigia([&](JanelaResultadoLote& fim) {
        teste::RespostasTeste::definirProximoFicheiro(alheio);
        teste::RespostasTeste::aoMostrar(
            [&](const CaixaMensagem::Mensagem&) { primeiro = teste::RespostasTeste::ultimoPedido(); });
        clicar(fim.btGuardar);
        teste::RespostasTeste::aoMostrar({});
        denovo = teste::RespostasTeste::ultimoPedido();
        EXPECT_TRUE(fim.gravado->isHidden());
        teste::RespostasTeste::definirProximoFicheiro(csv);
        clicar(fim.btGuardar);
        gravadoEm = fim.gravado->isVisible() ? fim.gravado->text() : QString();
        teste::RespostasTeste::definirProximoFicheiro(pdf);
        clicar(fim.btGuardar);
    });
    declararCadaEmpresa(saida.path());
    ASSERT_EQ(vigia.fim.mostrado, 1);

    const QList<CaixaMensagem::Mensagem> mostradas = teste::RespostasTeste::mostradas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].texto.startsWith("O resumo não foi gravado.\n"))
        << mostradas[0].texto.toStdString();
    EXPECT_EQ(mostradas[0].icone, QMessageBox::Critical);
    EXPECT_EQ(lerFicheiro(alheio), "nome;valor\r\n");
    ASSERT_TRUE(primeiro && denovo);
    EXPECT_TRUE(primeiro->comoGuardar);
    EXPECT_EQ(primeiro->pastaInicial, saida.path());
    EXPECT_EQ(primeiro->nome, "modelo10-2024-resumo.pdf");
    EXPECT_EQ(QDir(denovo->pastaInicial), QDir(saida.path()));
    EXPECT_EQ(denovo->nome, "alheio.csv");
    EXPECT_EQ(gravadoEm, "Resumo gravado em: " + QDir::toNativeSeparators(csv));

    EXPECT_TRUE(lerFicheiro(csv).startsWith("\xEF\xBB\xBFModelo 10 \xE2\x80\x93 resumo do lote"));
    const QString texto = QString::fromUtf8(lerFicheiro(csv));
    for (const char* parte :
         {"501234567;EMPA, EMPA2;", "509999999;EMPB;1;", "FALHOU: falta NIF do TOC;;\"O registo da empresa",
          "modelo10-2024-509999999.txt;NIF inválido;\"Atenção: estes NIF não são válidos:",
          "Resultado;2 empresas declaradas, 2 com avisos, 1 falhou, 1 base de dados ignorada;com falhas e "
          "avisos"}) {
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
    }

    EXPECT_TRUE(lerFicheiro(pdf).startsWith("%PDF-"));
    const std::optional<QString> pagina = textoPdf(pdf);
    if (!pagina) GTEST_SKIP() << "pdftotext não está instalado (scripts/setup.sh)";
    for (const char* parte : {"FALHOU: falta NIF do TOC", "NIF inválido", "Totais (2 empresas declaradas)"})
        EXPECT_TRUE(pagina->contains(QString::fromUtf8(parte))) << parte << "\n" << pagina->toStdString();
}

// What the single run writes for one database, its company's values given.
QByteArray declaracaoUnica(const QString& servidor, const QString& base, const QString& nif,
                           const Relogio& relogio, const QString& caminho)
{
    LigadorServidor ligador(DefinicoesLigacao{servidor, {}, {}});
    GravadorFicheiroAtomico gravador({});
    ExecucaoDeclaracao execucao(ligador, gravador, relogio);
    CamposDeclaracao campos;
    campos.ano = *Ano::deTexto(u"2024");
    campos.ficheiro = caminho;
    campos.nif = nif;
    campos.repFinancas = "0345";
    campos.nifToc = "123456789";
    campos.nifRepLegal = "987654322";
    TotaisDeclaracao totais;
    const ResultadoDeclaracao r = execucao.executar(campos, {base}, totais);
    EXPECT_EQ(r.desfecho, ResultadoDeclaracao::Desfecho::Concluida) << r.mensagem().toStdString();
    return lerFicheiro(caminho);
}

// "Cancelar" in the middle of a batch on a slow server: the window never
// froze (the progress window showed, modal, and took the press), what was
// written stays and is whole, the rest keeps its old file, and no lock is
// left behind.
TEST_F(JanelaPrincipal, CancelarMidBatchLeavesWholeFilesAndTheOldOnes)
{
    QTemporaryDir declaracoes;
    constexpr int Empresas = 10;
    QStringList nifs;
    for (int i = 0; i < Empresas; ++i) {
        const QString nif = QString::number(501100000 + i);
        nifs.append(nif);
        BasePagamentos base;
        base.func1 = {{"1", "123456789"}, {"2", "234567891"}};
        base.mov = {{2024, "1", "001", "1000.00"}, {2024, "2", "001", "2000.00"}, {2024, "2", "053", "1.00"}};
        base.empresa = {{nif, "0345", "123456789", "987654322"}};
        criarBase(QStringLiteral("EMP%1").arg(i, 2, 10, QChar(u'0')), base);
        QFile anterior(declaracoes.filePath("modelo10-2024-" + nif + ".txt"));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write(declaracaoAnterior());
    }
    QString erro;
    const auto tds =
        ServidorTds::iniciar(pasta.path(), "gabinete", "pw", &erro, "127.0.0.1", {"--atraso-ms", "20"});
    ASSERT_TRUE(tds) << erro.toStdString();
    janela =
        std::make_unique<frmImportacao>(DefinicoesLigacao{tds->nomeServidor(), "gabinete", "pw"}, relogio);
    ASSERT_TRUE(janela->carregar());
    janela->definirEsperaProgresso(std::chrono::milliseconds(0));
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    teste::RespostasTeste::limparMostradas();

    const auto novos = [&] {
        int n = 0;
        for (const QString& nif : nifs)
            n += lerFicheiro(declaracoes.filePath("modelo10-2024-" + nif + ".txt")) != declaracaoAnterior()
                     ? 1
                     : 0;
        return n;
    };
    // Cancelar as soon as the first company is written.
    bool modal = false;
    QStringList textos;
    QTimer vigiaCancelar;
    QObject::connect(&vigiaCancelar, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progresso = qobject_cast<QProgressDialog*>(w);
            if (!progresso || !progresso->isVisible()) continue;
            if (!textos.contains(progresso->labelText())) textos.append(progresso->labelText());
            if (novos() == 0) return;
            modal = progresso->isModal();
            vigiaCancelar.stop();
            for (QPushButton* botao : progresso->findChildren<QPushButton*>()) {
                if (botao->text() == "Cancelar") clicar(botao);
            }
        }
    });
    vigiaCancelar.start(5);
    VigiaResultado vigia;
    teste::RespostasTeste::definirProximaPasta(declaracoes.path());
    clicar(janela->btLote);
    vigiaCancelar.stop();

    ASSERT_EQ(vigia.fim.mostrado, 1);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(textos.first().startsWith("A verificar a base de dados ")) << textos.join("|").toStdString();
    EXPECT_TRUE(textos.last().startsWith("A declarar a empresa 5011000")) << textos.join("|").toStdString();
    EXPECT_TRUE(vigia.fim.cabecalho.value("Resultado:").contains("; interrompida: "))
        << vigia.fim.cabecalho.value("Resultado:").toStdString();
    int naoAlcancadas = 0;
    for (const QStringList& linha : vigia.fim.linhas)
        naoAlcancadas += linha.contains("NÃO ALCANÇADA") ? 1 : 0;
    EXPECT_GE(naoAlcancadas, 1);

    const int escritos = novos();
    EXPECT_GE(escritos, 1);
    EXPECT_LT(escritos, Empresas) << "the run was not caught in the middle";
    QTemporaryDir unicas;
    for (int i = 0; i < Empresas; ++i) {
        SCOPED_TRACE(nifs[i].toStdString());
        const QByteArray atual = lerFicheiro(declaracoes.filePath("modelo10-2024-" + nifs[i] + ".txt"));
        if (atual == declaracaoAnterior()) continue;
        EXPECT_EQ(atual, declaracaoUnica(servidor(), QStringLiteral("EMP%1").arg(i, 2, 10, QChar(u'0')),
                                         nifs[i], relogio, unicas.filePath(nifs[i] + ".txt")));
    }
    QStringList esperados;
    for (const QString& nif : nifs) esperados.append("modelo10-2024-" + nif + ".txt");
    EXPECT_EQ(QDir(declaracoes.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              esperados);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace m10::teste
