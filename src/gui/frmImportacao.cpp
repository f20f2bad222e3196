// The main window: what its controls do, its fields and messages, the list of
// the server's databases, the declaration run and the batch.

#include "gui/frmImportacao.h"

#include "controls/CaixaMensagem.h"
#include "controls/DialogoFicheiro.h"
#include "controls/FonteControlos.h"
#include "declaration/execucao/FonteAberta.h"
#include "declaration/execucao/LerParametros.h"
#include "declaration/execucao/LinhasConsulta.h"
#include "declaration/lote/ResumoLote.h"
#include "gui/CamposJanela.h"
#include "gui/ControlosImportacao.h"
#include "gui/CursorOcupado.h"
#include "gui/DeclaracaoGravada.h"
#include "gui/FonteVerdana.h"
#include "gui/JanelaProgresso.h"
#include "gui/JanelaResultadoLote.h"
#include "gui/LoteComProgresso.h"
#include "gui/ParametrosEmEspera.h"
#include "gui/PastaLote.h"
#include "gui/Twips.h"
#include "platform/ficheiros/DestinoGravacao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/EsperaBd.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace m10 {

namespace {

QIcon iconeJanela()
{
    QPixmap imagem(32, 32);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(CorTitulo);
    pintor.setPen(Qt::NoPen);
    pintor.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    QFont fonte = fonteVerdana(11);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(imagem.rect(), Qt::AlignCenter, QStringLiteral("10"));
    return QIcon(imagem);
}

int codigoBotao(QMessageBox::StandardButton botao)
{
    switch (botao) {
        case QMessageBox::Ok:
            return 1;
        case QMessageBox::Cancel:
            return 2;
        case QMessageBox::Yes:
            return 6;
        case QMessageBox::No:
            return 7;
        default:
            return 0;
    }
}

}  // namespace

frmImportacao::frmImportacao(DefinicoesLigacao definicoes, const Relogio& relogio, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      definicoes_(std::move(definicoes)),
      relogio_(relogio),
      terminar_([] { QCoreApplication::exit(0); })
{
    setWindowTitle(QStringLiteral("Modelo 10"));
    setWindowIcon(iconeJanela());
    setFont(fonteControlos());
    pintar(this, CorJanela);
    setFixedSize(emPixeis(0, 0, 7620, 4500).size());

    static_cast<ControlosImportacao&>(*this) = criarControlosImportacao(this);
    ligarControlos();
    Campo[0]->setFocus();
}

frmImportacao::~frmImportacao() = default;

void frmImportacao::definirTerminar(std::function<void()> terminar)
{
    terminar_ = std::move(terminar);
}

void frmImportacao::ligarControlos()
{
    for (CampoEntrada* campo : Campo)
        connect(campo, &CampoEntrada::Validar, this, &frmImportacao::AoValidarCampo);
    connect(btFx1, &BotaoPequeno::Clicado, this, &frmImportacao::btFx_Click);
    connect(Lista->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmImportacao::Lista_SelecaoMudou);
    connect(btConf, &QPushButton::clicked, this, &frmImportacao::btConf_Click);
    connect(btCancelar, &QPushButton::clicked, this, &frmImportacao::btCancelar_Click);
    connect(btSair, &QPushButton::clicked, this, &frmImportacao::btSair_Click);
    connect(btLote, &QPushButton::clicked, this, &frmImportacao::btLote_Click);
}

// The window's fields: messages, clearing, the checks before a run, the file chooser, and the cancel
// and exit buttons.

int frmImportacao::Avisa(const QString& NomeCampo, const QString& Aviso, int Tipo)
{
    CaixaMensagem::Mensagem mensagem;
    mensagem.titulo = QStringLiteral("Informação");
    mensagem.icone = QMessageBox::Information;
    mensagem.texto = Aviso;
    switch (Tipo) {
        case 1:
            mensagem.icone = QMessageBox::Warning;
            mensagem.texto =
                QStringLiteral("Campo obrigatório") + QStringLiteral(" [") + NomeCampo + QStringLiteral("].");
            mensagem.botoes = QMessageBox::Ok;
            CaixaMensagem::mostrar(this, mensagem);
            return 0;
        case 2:
            mensagem.botoes = QMessageBox::Ok;
            CaixaMensagem::mostrar(this, mensagem);
            return 0;
        case 3:
            mensagem.botoes = QMessageBox::Ok | QMessageBox::Cancel;
            mensagem.omissao = QMessageBox::Cancel;
            return codigoBotao(CaixaMensagem::mostrar(this, mensagem));
        case 4:
            mensagem.botoes = QMessageBox::Yes | QMessageBox::No;
            return codigoBotao(CaixaMensagem::mostrar(this, mensagem));
        default:
            return 0;
    }
}

void frmImportacao::LimparForm()
{
    Campo[0]->setValor(QString::number(relogio_.hoje().year() - 1));

    Campo[1]->setEnabled(true);
    Campo[1]->setValor(QString());
    Campo[1]->setEnabled(false);

    aMudarLista_ = true;
    for (int i = 0; i < Lista->count(); ++i) Lista->item(i)->setSelected(false);
    aMudarLista_ = false;

    LimpaParametros();
}

void frmImportacao::LimpaParametros()
{
    ParametrosEmEspera parametros(Campo);
    m10::LimpaParametros(parametros);
    parametros.aplicar(Campo);
}

void frmImportacao::ValidaCampos(bool& ok)
{
    for (const DefinicaoCampo& campo : definicoesCampos()) {
        if (campo.mensagemEmFalta.isEmpty() || !Campo[numeroCampo(campo.campo)]->valor().isEmpty()) continue;
        ok = false;
        Avisa(QString(), campo.mensagemEmFalta.toString(), 2);
        // The missing file sends the user to the year, the first field of the
        // window, since the file field itself takes no focus.
        const CampoDeclaracao foco =
            campo.campo == CampoDeclaracao::Ficheiro ? CampoDeclaracao::Ano : campo.campo;
        Campo[numeroCampo(foco)]->setFocus();
    }
}

void frmImportacao::AoValidarCampo(int indice, bool& cancelar)
{
    if (CamposJanela[static_cast<std::size_t>(indice)] != CampoDeclaracao::Ano) return;
    if (anoEscolhido()) return;
    Avisa(QString(), TextoAnoInvalido, 2);
    cancelar = true;
}

std::optional<Ano> frmImportacao::anoEscolhido() const
{
    return Ano::deTexto(Campo[numeroCampo(CampoDeclaracao::Ano)]->valor());
}

std::optional<Ano> frmImportacao::anoParaExecutar(const QString& semAno)
{
    // Leaving the year checks it; this holds only should the press have come
    // some other way.
    CampoEntrada* campo = Campo[numeroCampo(CampoDeclaracao::Ano)];
    const std::optional<Ano> ano = anoEscolhido();
    if (!ano) {
        Avisa(QString(), campo->valor().isEmpty() && !semAno.isEmpty() ? semAno : TextoAnoInvalido, 2);
        campo->setFocus();
    }
    return ano;
}

QString frmImportacao::EscolheFicheiro(QString& Tmp, const QString& RecPercurso)
{
    DialogoFicheiro::Pedido pedido;
    pedido.pastaInicial = RecPercurso;
    // One file type, shown as "(*.txt)": Qt shows a filter's text whole and
    // takes the pattern from its parentheses.
    pedido.filtro = QStringLiteral("(*.txt)");
    const QString escolhido = QDir::toNativeSeparators(DialogoFicheiro::abrir(this, pedido));
    if (escolhido.isEmpty()) return QString();
    // What is already there is judged now, as the run will judge it: a text,
    // a report or a database chosen by mistake is never offered for
    // replacing. A name that does not exist yet is the run's to check.
    const QFileInfo existente(escolhido);
    if (existente.exists() || existente.isSymLink()) {
        if (const Estado destino =
                verificarDestino(escolhido, tipoDeclaracao(), ficheirosBasesDados(definicoes_));
            !destino) {
            Avisa(QString(), destino.falha().descricao, 2);
            return QString();
        }
    }

    const qsizetype separador = std::max(escolhido.lastIndexOf(u'\\'), escolhido.lastIndexOf(u'/'));
    if (separador >= 0) Tmp = escolhido.mid(separador + 1);
    return escolhido;
}

QStringList frmImportacao::basesEscolhidas() const
{
    QStringList escolhidas;
    for (int i = 0; i < Lista->count(); ++i) {
        if (Lista->item(i)->isSelected()) escolhidas.append(Lista->item(i)->text());
    }
    return escolhidas;
}

void frmImportacao::btFx_Click(int indice)
{
    if (indice != 1) return;
    Campo[1]->setEnabled(true);
    QString nome;
    Campo[1]->setValor(EscolheFicheiro(nome, QString()));
    Campo[1]->setEnabled(false);
}

void frmImportacao::btCancelar_Click()
{
    LimparForm();
}

void frmImportacao::btSair_Click()
{
    if (terminar_) terminar_();
}

// The list of the server's databases, and what choosing one of them does.

bool frmImportacao::carregar(const EsperaBd& espera)
{
    LimparForm();
    return ListaBD(espera);
}

bool frmImportacao::ListaBD(const EsperaBd& espera)
{
    CursorOcupado ocupado;
    const Resultado<QStringList> bases = listarBasesDados(definicoes_, espera);
    ocupado.repor();
    if (!bases) {
        // Line feed before carriage return, as the message has always shown.
        // The program ends after it: the clerk must learn the way out.
        Avisa(QString(),
              QStringLiteral("Situação Anómala") + QChar(10) + QChar(13) + QStringLiteral("Erro: ") +
                  bases.falha().descricao + u'\n' + TextoComoEscolherOutroServidor,
              2);
        return false;
    }
    aMudarLista_ = true;
    Lista->clear();
    Lista->addItems(*bases);
    aMudarLista_ = false;
    return true;
}

void frmImportacao::Lista_SelecaoMudou(const QItemSelection& escolhidas, const QItemSelection& largadas)
{
    if (aMudarLista_) return;
    for (const QModelIndex& indice : escolhidas.indexes()) escolhidaNaLista(indice.row());
    if (!largadas.isEmpty() && Lista->selectedItems().isEmpty()) LimpaParametros();
}

void frmImportacao::escolhidaNaLista(int posicao)
{
    const QString nome = Lista->item(posicao)->text();
    ParametrosEmEspera parametros(Campo);
    Estado lidos;
    {
        CursorOcupado ocupado;
        LigadorServidor ligador(definicoes_, esperaSemInteracao());
        Resultado<std::unique_ptr<FonteDados>> ligada = ligador.LIgarBd(nome);
        if (!ligada) {
            lidos = ligada.falha();
        } else {
            const FonteAberta bd(std::move(*ligada));
            lidos = LerParametros(*bd, parametros);
        }
    }
    if (!lidos) {
        mostrarFalhaAbertura(nome, lidos.falha());
        return;
    }
    parametros.aplicar(Campo);
}

void frmImportacao::mostrarFalhaAbertura(const QString& nome, const Falha& falha)
{
    const QString quebra = QStringLiteral("\r\n");
    Avisa(QString(),
          QStringLiteral("Não foi possível Abrir a base de dados indicada !") + quebra +
              QStringLiteral(" Servidor =") + definicoes_.servidor + quebra +
              QStringLiteral("Base de dados =") + nome + quebra + falha.descricao,
          2);
}

// The declaration run started by "&Confirmar".

CamposDeclaracao frmImportacao::camposDeclaracao(Ano ano) const
{
    const auto valor = [this](CampoDeclaracao campo) { return Campo[numeroCampo(campo)]->valor(); };
    CamposDeclaracao campos;
    campos.ano = ano;
    campos.ficheiro = valor(CampoDeclaracao::Ficheiro);
    for (const CampoDeclaracao parametro : ParametrosEmpresa)
        definirParametro(campos, parametro, valor(parametro));
    return campos;
}

void frmImportacao::btConf_Click()
{
    bool ok = true;
    ValidaCampos(ok);
    if (!ok) return;
    const std::optional<Ano> ano = anoParaExecutar();
    if (!ano) return;

    const QStringList escolhidas = basesEscolhidas();

    ResultadoDeclaracao resultado;
    const CamposDeclaracao campos = camposDeclaracao(*ano);
    {
        CursorOcupado ocupado;
        JanelaProgresso progresso(this, esperaProgresso_, static_cast<int>(escolhidas.size()));
        EsperaBd espera;
        espera.processarEventos = [&progresso] { progresso.respirar(); };
        espera.cancelado = [&progresso] { return progresso.wasCanceled(); };
        LigadorServidor ligador(definicoes_, espera);
        GravadorFicheiroAtomico gravador(ficheirosBasesDados(definicoes_));
        ExecucaoDeclaracao execucao(ligador, gravador, relogio_);
        resultado = execucao.executar(campos, escolhidas, totais_,
                                      [&progresso](const Progresso& p) { progresso.mostrar(p); });
    }
    mostrarConclusao(resultado, campos);
    if (resultado.desfecho == ResultadoDeclaracao::Desfecho::NadaEscolhido) Lista->setFocus();

    // Only a written file clears the window for the next declaration. After
    // a failure, or when nothing could be declared, the clerk keeps what was
    // typed and chosen, to mend it and confirm again.
    if (resultado.desfecho == ResultadoDeclaracao::Desfecho::Concluida) {
        LimparForm();
        Campo[0]->setFocus();
    }
}

void frmImportacao::mostrarConclusao(const ResultadoDeclaracao& resultado, const CamposDeclaracao& campos)
{
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Concluida) {
        Avisa(QString(), resultado.mensagem(), 2);
        return;
    }
    mostrarDeclaracaoGravada(this, resultado, campos, totais_, relogio_.hoje());
}

// "Declarar cada empresa…": the chosen companies, or all that are listed,
// each into a file of its own in a folder, by the command line's batch.

void frmImportacao::btLote_Click()
{
    const std::optional<Ano> ano = anoParaExecutar(
        QStringLiteral("Falta o ano das declarações: escreva-o no campo Ano, com quatro algarismos "
                       "(de %1 a %2), e prima de novo \"Declarar cada empresa…\".")
            .arg(Ano::Minimo)
            .arg(Ano::Maximo));
    if (!ano) return;
    // None chosen: every company listed.
    QStringList bases = basesEscolhidas();
    const bool escolhidas = !bases.isEmpty();
    if (!escolhidas) {
        for (int i = 0; i < Lista->count(); ++i) {
            const QString nome = Lista->item(i)->text();
            if (!baseDoSistema(definicoes_, nome)) bases.append(nome);
        }
    }
    if (bases.isEmpty()) {
        Avisa(QString(), QStringLiteral("O servidor não tem bases de dados para declarar."), 2);
        return;
    }
    const QString pasta =
        escolherPastaLote(this, pastaLote_, [this](const QString& aviso) { Avisa(QString(), aviso, 2); });
    if (pasta.isEmpty()) return;
    pastaLote_ = pasta;

    // As the command line's batch does by default, without its strictness:
    // a tax number that fails its check is a warning, as in a single run.
    PedidoLote pedido;
    pedido.bases = bases;
    pedido.ano = *ano;
    pedido.pasta = pasta;
    pedido.estrito = false;
    pedido.ligacoes = LigacoesLoteOmissao;
    pedido.comoDeixarDeFora = escolhidas
                                  ? QStringLiteral("desmarque %1 na lista")
                                  : QStringLiteral("escolha na lista todas as bases de dados menos %1");
    const ResultadoLote resultado =
        executarLoteComProgresso(this, definicoes_, relogio_, pedido, esperaProgresso_);
    JanelaResultadoLote fim(ResumoLote::de(resultado, *ano, pasta, relogio_.hoje()), this);
    fim.exec();
}

}  // namespace m10
