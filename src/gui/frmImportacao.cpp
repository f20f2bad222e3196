// The main window: its controls, its fields and messages, the list of the
// server's databases, the declaration run and its end, and the batch.

#include "gui/frmImportacao.h"

#include "controls/CaixaMensagem.h"
#include "controls/DialogoFicheiro.h"
#include "controls/FonteControlos.h"
#include "controls/Validacao.h"
#include "declaration/execucao/FonteAberta.h"
#include "declaration/execucao/LerParametros.h"
#include "declaration/execucao/Registos.h"
#include "declaration/lote/ResumoLote.h"
#include "gui/CamposJanela.h"
#include "gui/CursorOcupado.h"
#include "gui/FonteVerdana.h"
#include "gui/GuardarResumo.h"
#include "gui/JanelaProgresso.h"
#include "gui/JanelaResultadoLote.h"
#include "gui/LoteComProgresso.h"
#include "gui/MensagemFinal.h"
#include "gui/ParametrosEmEspera.h"
#include "gui/Twips.h"
#include "platform/ficheiros/DestinoGravacao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/EsperaBd.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"
#include "report/GravacaoResumoConferencia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace m10 {

namespace {

const QColor CorJanela(0xD5, 0xDE, 0xF2);
const QColor CorCabecalho(0xF5, 0xF0, 0xD6);
const QColor CorTitulo(0x39, 0x6D, 0xA5);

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

void pintar(QWidget* w, QColor fundo)
{
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, fundo);
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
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

    criarControlos();
    definirOrdemTabulacao();
    Campo[0]->setFocus();
}

frmImportacao::~frmImportacao() = default;

void frmImportacao::definirTerminar(std::function<void()> terminar)
{
    terminar_ = std::move(terminar);
}

void frmImportacao::criarControlos()
{
    Frame4 = new QFrame(this);
    Frame4->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pintar(Frame4, CorCabecalho);
    Frame4->setGeometry(emPixeis(0, 0, 7575, 870));

    Label3 = new QLabel(QStringLiteral("Modelo 10"), Frame4);
    QFont titulo = fonteVerdana(14.25);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label3->setFont(titulo);
    QPalette paletaTitulo = Label3->palette();
    paletaTitulo.setColor(QPalette::WindowText, CorTitulo);
    Label3->setPalette(paletaTitulo);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setGeometry(emPixeis(240, 285, 7275, 375));

    // The labels' own order on the window (`Label1` indexes) is not the fields'.
    using C = CampoDeclaracao;
    const auto rotulo = [](C campo) { return definicaoCampo(campo).rotulo; };
    struct Etiqueta {
        int indice;
        QStringView texto;
        QRect posicao;
    };
    const Etiqueta etiquetas[] = {
        {1, rotulo(C::Ano), emPixeis(240, 1080, 330, 195)},
        {0, rotulo(C::Ficheiro), emPixeis(240, 1560, 660, 195)},
        {2, u"Empresas", emPixeis(240, 2160, 840, 195)},
        {3, rotulo(C::Nif), emPixeis(4440, 2160, 285, 195)},
        {6, rotulo(C::RepFinancas), emPixeis(4440, 2640, 1125, 195)},
        {4, rotulo(C::NifToc), emPixeis(4440, 3120, 720, 195)},
        {5, rotulo(C::NifRepLegal), emPixeis(4440, 3600, 1185, 195)},
    };
    for (const Etiqueta& e : etiquetas) {
        auto* etiqueta = new QLabel(e.texto.toString(), this);
        etiqueta->setFont(fonteVerdana(8.25));
        etiqueta->move(e.posicao.topLeft());
        etiqueta->adjustSize();
        Label1[e.indice] = etiqueta;
    }

    const QRect posicoesCampos[] = {
        emPixeis(1200, 1080, 945, 285), emPixeis(1200, 1560, 5985, 315), emPixeis(5760, 2160, 1425, 285),
        emPixeis(5760, 2640, 825, 285), emPixeis(5760, 3120, 1425, 285), emPixeis(5760, 3600, 1425, 285),
    };
    for (std::size_t i = 0; i < Campo.size(); ++i) {
        const DefinicaoCampo& definicao = definicaoCampo(CamposJanela[i]);
        auto* campo = new CampoEntrada(static_cast<int>(i), this);
        campo->setToolTip(definicao.dica.toString());
        campo->setGeometry(posicoesCampos[i]);
        campo->setMaxlength(definicao.comprimento);
        connect(campo, &CampoEntrada::Validar, this, &frmImportacao::AoValidarCampo);
        Campo[i] = campo;
    }
    Campo[0]->setFormatoCampo(1);
    Campo[1]->setEnabled(false);
    // The chosen path is the one value to check before confirming: readable,
    // though it cannot be typed in.
    QPalette paleta = Campo[1]->editor()->palette();
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    Campo[1]->editor()->setPalette(paleta);

    btFx1 = new BotaoPequeno(1, this);
    btFx1->setToolTip(QStringLiteral("Selecionar ficheiro."));
    btFx1->setGeometry(emPixeis(7200, 1560, 300, 315));
    // It takes no focus: were it to take it from an invalid year without the
    // check, the next press on "&Confirmar" or "&Sair" would no longer be
    // leaving the year and would go through unchecked.
    btFx1->setFocusPolicy(Qt::NoFocus);
    naoCausaValidacao(btFx1);
    connect(btFx1, &BotaoPequeno::Clicado, this, &frmImportacao::btFx_Click);

    Lista = new QListWidget(this);
    Lista->setSelectionMode(QAbstractItemView::MultiSelection);
    Lista->setGeometry(emPixeis(1200, 2160, 2415, 1230));
    connect(Lista->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmImportacao::Lista_SelecaoMudou);

    struct Botao {
        QPushButton** botao;
        const char16_t* texto;
        const char16_t* dica;
        int esquerda;
        int largura;
        void (frmImportacao::*accao)();
    };
    // The batch's button sits in the free end of the row, under the
    // company's values, so that nothing the clerks know moves; Alt+D is
    // free on the window.
    const Botao botoes[] = {
        {&btConf, u"&Confirmar", u"Confirmar a operação.", 120, 1095, &frmImportacao::btConf_Click},
        {&btCancelar, u"C&ancelar", u"Cancelar.", 1320, 1095, &frmImportacao::btCancelar_Click},
        {&btSair, u"&Sair", u"Abandonar.", 2520, 1095, &frmImportacao::btSair_Click},
        {&btLote, u"&Declarar cada empresa…", nullptr, 4440, 2745, &frmImportacao::btLote_Click},
    };
    for (const Botao& b : botoes) {
        auto* botao = new QPushButton(QString::fromUtf16(b.texto), this);
        if (b.dica) botao->setToolTip(QString::fromUtf16(b.dica));
        botao->setGeometry(emPixeis(b.esquerda, 4080, b.largura, 360));
        botao->setAutoDefault(false);
        connect(botao, &QPushButton::clicked, this, b.accao);
        *b.botao = botao;
    }
    QStringList valores;
    for (const CampoDeclaracao parametro : ParametrosEmpresa) valores.append(rotulo(parametro).toString());
    btLote->setToolTip(
        QStringLiteral("Declarar cada empresa escolhida (ou todas, sem nenhuma escolhida) num "
                       "ficheiro seu, numa pasta, para o ano indicado. Os valores de cada empresa "
                       "(%1) vêm do registo da própria empresa: o ficheiro e os campos ao lado não "
                       "são usados.")
            .arg(valores.join(QStringLiteral(", "))));
    // Clearing the window must work while the year is invalid.
    naoCausaValidacao(btCancelar);
    // The batch checks the year itself, saying what to type: leaving the year
    // for it must not give the field's bare "Valor inválido!" first. It takes
    // no focus, for the reason the small button takes none.
    naoCausaValidacao(btLote);
}

void frmImportacao::definirOrdemTabulacao()
{
    // The file field is disabled and the small button is no tab stop, so Tab
    // goes year, list, the three buttons, then the parameters in the order
    // NIF, NIF TOC, NIF Rep.Legal, Rep.Finanças. The batch's button is no
    // tab stop, so that the order the clerks know is kept: Alt+D or a click
    // reach it, and either still checks the year first.
    btLote->setFocusPolicy(Qt::NoFocus);
    QWidget* const ordem[] = {Campo[0], Campo[1], Lista,    btConf,   btCancelar, btSair,
                              btFx1,    Campo[2], Campo[4], Campo[5], Campo[3]};
    for (std::size_t i = 1; i < std::size(ordem); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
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
    if (resultado.desfecho == ResultadoDeclaracao::Desfecho::Escrito) {
        LimparForm();
        Campo[0]->setFocus();
    }
}

// The end of a run: the final message, the tax numbers that fail their check, and the conference
// report saved on request.

void frmImportacao::mostrarConclusao(const ResultadoDeclaracao& resultado, const CamposDeclaracao& campos)
{
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Escrito) {
        Avisa(QString(), resultado.mensagem(), 2);
        return;
    }
    QString texto = mensagemFinal(resultado, campos, totais_);
    if (!resultado.avisos.vazio()) texto += u'\n' + resultado.avisos.texto();
    const ResumoConferencia resumo =
        ResumoConferencia::de(campos, totais_, resultado.declaradas, relogio_.hoje());

    // Enter still closes it, as the plain message did; the report is one
    // click away for as long as the box is open.
    CaixaMensagem::Mensagem mensagem;
    mensagem.icone = QMessageBox::Information;
    mensagem.titulo = QStringLiteral("Informação");
    mensagem.botoes = QMessageBox::Ok | QMessageBox::Save;
    mensagem.omissao = QMessageBox::Ok;
    mensagem.escape = QMessageBox::Ok;
    mensagem.textos = {{QMessageBox::Save, QStringLiteral("Guardar resumo…")}};
    QString guardado;
    for (;;) {
        mensagem.texto = texto;
        if (!guardado.isEmpty()) {
            mensagem.texto +=
                QStringLiteral("\nResumo gravado em:\n%1").arg(QDir::toNativeSeparators(guardado));
        }
        if (CaixaMensagem::mostrar(this, mensagem) != QMessageBox::Save) return;
        if (const QString caminho = guardarResumo(resumo); !caminho.isEmpty()) guardado = caminho;
    }
}

QString frmImportacao::guardarResumo(const ResumoConferencia& resumo)
{
    const QFileInfo declaracao(resumo.ficheiro);
    return m10::guardarResumo(
        this, declaracao.absolutePath(), declaracao.completeBaseName() + QStringLiteral("-resumo.pdf"),
        [&resumo](const QString& caminho) { return gravarResumoConferencia(resumo, caminho); });
}

// "Declarar cada empresa…": the chosen companies, or all that are listed,
// each into a file of its own in a folder, by the command line's batch.

QString frmImportacao::escolherPastaLote()
{
    DialogoFicheiro::Pedido pedido;
    pedido.pasta = true;
    pedido.titulo = QStringLiteral("Pasta das declarações");
    pedido.pastaInicial = pastaLote_;
    const QString pasta = DialogoFicheiro::abrir(this, pedido);
    if (pasta.isEmpty()) return QString();
    if (!QFileInfo(pasta).isDir()) {
        Avisa(QString(), QStringLiteral("%1 não é uma pasta.").arg(QDir::toNativeSeparators(pasta)), 2);
        return QString();
    }
    // Found now, not after every database is read.
    if (const QString razao = razaoPastaSemEscrita(pasta); !razao.isEmpty()) {
        Avisa(QString(), QStringLiteral("As declarações não podem ser gravadas: %1").arg(razao), 2);
        return QString();
    }
    pastaLote_ = pasta;
    return pasta;
}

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
    const QString pasta = escolherPastaLote();
    if (pasta.isEmpty()) return;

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
