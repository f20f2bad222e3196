// The main window's controls: where they stand, how they look, the keyboard
// order, and which handler each one reaches.

#include "windows/frmImportacao.h"

#include "platform/controls/FonteControlos.h"
#include "platform/controls/Validacao.h"
#include "windows/Desenho.h"

#include <QCoreApplication>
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

// Background of the main window; Pintar applies it in the constructor.
const QColor CorJanela(0xD5, 0xDE, 0xF2);
// Fill of the header frame that holds the title.
const QColor CorCabecalho(0xF5, 0xF0, 0xD6);
// Colour of the title text, also used as the fill of the window icon's square.
const QColor CorTitulo(0x39, 0x6D, 0xA5);

// Draws the icon at run time: a 32 by 32 transparent image with an antialiased rounded square in
// the title colour and a bold white "10" centred on it.
QIcon IconeJanela()
{
    QPixmap imagem(32, 32);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(CorTitulo);
    pintor.setPen(Qt::NoPen);
    pintor.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    QFont fonte = Verdana(11);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(imagem.rect(), Qt::AlignCenter, QStringLiteral("10"));
    return QIcon(imagem);
}

// The palette colour alone is not painted on a plain QWidget or frame; setAutoFillBackground makes
// the widget fill its background with it.
void Pintar(QWidget* w, QColor fundo)
{
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, fundo);
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
}

}  // namespace

// terminar_ starts as ending the event loop with status 0; DefinirTerminar can replace it, and
// btSair_Click calls whatever is stored.
frmImportacao::frmImportacao(DefinicoesLigacao definicoes, const Relogio& relogio, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      definicoes_(std::move(definicoes)),
      relogio_(relogio),
      terminar_([] { QCoreApplication::exit(0); })
{
    setWindowTitle(QStringLiteral("Modelo 10"));
    setWindowIcon(IconeJanela());
    setFont(FonteControlos());
    Pintar(this, CorJanela);
    // The fixed size is given in twips like every position here (7620 by 4500), so the window
    // cannot be resized.
    setFixedSize(EmPixeis(0, 0, 7620, 4500).size());

    // The controls must exist before the tab order is set and the year is focused, since both read
    // the pointers CriarControlos stores.
    CriarControlos();
    DefinirOrdemTabulacao();
    // The year is the first field the clerk fills and the only one AoValidarCampo checks.
    Campo[0]->setFocus();
}

frmImportacao::~frmImportacao() = default;

void frmImportacao::DefinirTerminar(std::function<void()> terminar)
{
    // An empty function is accepted; btSair_Click then does nothing.
    terminar_ = std::move(terminar);
}

void frmImportacao::CriarControlos()
{
    Frame4 = new QFrame(this);
    Frame4->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Pintar(Frame4, CorCabecalho);
    Frame4->setGeometry(EmPixeis(0, 0, 7575, 870));

    Label3 = new QLabel(QStringLiteral("Modelo 10"), Frame4);
    QFont titulo = Verdana(14.25);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label3->setFont(titulo);
    QPalette paletaTitulo = Label3->palette();
    paletaTitulo.setColor(QPalette::WindowText, CorTitulo);
    Label3->setPalette(paletaTitulo);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setGeometry(EmPixeis(240, 285, 7275, 375));

    // indice is the slot in Label1, not the order on screen, so the loop stores each label under
    // its own index.
    struct Etiqueta {
        int indice;
        const char16_t* texto;
        QRect posicao;
    };
    const Etiqueta etiquetas[] = {
        {1, u"Ano", EmPixeis(240, 1080, 330, 195)},
        {0, u"Ficheiro", EmPixeis(240, 1560, 660, 195)},
        {2, u"Empresas", EmPixeis(240, 2160, 840, 195)},
        {3, u"NIF", EmPixeis(4440, 2160, 285, 195)},
        {6, u"Rep.Finanças", EmPixeis(4440, 2640, 1125, 195)},
        {4, u"NIF TOC", EmPixeis(4440, 3120, 720, 195)},
        {5, u"NIF Rep.Legal", EmPixeis(4440, 3600, 1185, 195)},
    };
    for (const Etiqueta& e : etiquetas) {
        auto* etiqueta = new QLabel(QString::fromUtf16(e.texto), this);
        etiqueta->setFont(Verdana(8.25));
        // Only the rectangle's top-left is used; adjustSize sizes each label to its text.
        etiqueta->move(e.posicao.topLeft());
        etiqueta->adjustSize();
        Label1[e.indice] = etiqueta;
    }

    struct DefinicaoCampo {
        const char16_t* dica;
        QRect posicao;
        int maxlength;
    };
    const DefinicaoCampo campos[] = {
        {u"Ano da Declaração.", EmPixeis(1200, 1080, 945, 285), 4},
        {u"Ficheiro a ser gerado correspondente ao Modelo 10.", EmPixeis(1200, 1560, 5985, 315), 200},
        {u"NIF.", EmPixeis(5760, 2160, 1425, 285), 9},
        {u"Repartição de Finanças.", EmPixeis(5760, 2640, 825, 285), 4},
        {u"NIF do TOC.", EmPixeis(5760, 3120, 1425, 285), 9},
        {u"NIF do Representante Legal.", EmPixeis(5760, 3600, 1425, 285), 9},
    };
    // The bound of 6 must match the number of entries in campos and the size of Campo.
    for (int i = 0; i < 6; ++i) {
        auto* campo = new CampoEntrada(i, this);
        campo->setToolTip(QString::fromUtf16(campos[i].dica));
        campo->setGeometry(campos[i].posicao);
        campo->setMaxlength(campos[i].maxlength);
        // Every field reports to AoValidarCampo, which acts only for index 0.
        connect(campo, &CampoEntrada::Validar, this, &frmImportacao::AoValidarCampo);
        Campo[i] = campo;
    }
    // The year limits are Moeda values because AoValidarCampo compares the parsed text against
    // them; 2010 and 2099 are scaled by Moeda::Escala to meet that parsed value on the same scale.
    Campo[0]->setFormatoCampo(1);
    Campo[0]->setValorminimo(Moeda::deDezMilesimas(2010 * Moeda::Escala));
    Campo[0]->setValormaximo(Moeda::deDezMilesimas(2099 * Moeda::Escala));
    // The file field is filled only through btFx_Click, which enables it just for the write.
    Campo[1]->setEnabled(false);
    // The chosen path is the one value to check before confirming: readable,
    // though it cannot be typed in.
    QPalette paleta = Campo[1]->editor()->palette();
    // Copies the active text colour into the disabled state, so the disabled path is not greyed.
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    Campo[1]->editor()->setPalette(paleta);

    btFx1 = new BotaoPequeno(1, this);
    btFx1->setToolTip(QStringLiteral("Selecionar ficheiro."));
    btFx1->setGeometry(EmPixeis(7200, 1560, 300, 315));
    // It takes no focus: were it to take it from an invalid year without the
    // check, the next press on "&Confirmar" or "&Sair" would no longer be
    // leaving the year and would go through unchecked.
    btFx1->setFocusPolicy(Qt::NoFocus);
    DefinirCausaValidacao(btFx1, false);
    connect(btFx1, &BotaoPequeno::Clicado, this, &frmImportacao::btFx_Click);

    Lista = new QListWidget(this);
    // Each click toggles an entry, so several databases can be chosen; btConf_Click runs over
    // every selected one.
    Lista->setSelectionMode(QAbstractItemView::MultiSelection);
    Lista->setGeometry(EmPixeis(1200, 2160, 2415, 1230));
    // Lista_SelecaoMudou ignores changes made while aMudarLista_ is set, as in LimparForm and
    // ListaBD.
    connect(Lista->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmImportacao::Lista_SelecaoMudou);

    struct Botao {
        QPushButton** botao;
        const char16_t* texto;
        const char16_t* dica;
        int esquerda;
        void (frmImportacao::*accao)();
    };
    const Botao botoes[] = {
        {&btConf, u"&Confirmar", u"Confirmar a operação.", 120, &frmImportacao::btConf_Click},
        {&btCancelar, u"C&ancelar", u"Cancelar.", 1320, &frmImportacao::btCancelar_Click},
        {&btSair, u"&Sair", u"Abandonar.", 2520, &frmImportacao::btSair_Click},
    };
    for (const Botao& b : botoes) {
        auto* botao = new QPushButton(QString::fromUtf16(b.texto), this);
        botao->setToolTip(QString::fromUtf16(b.dica));
        // The three buttons share top and size; only the left edge differs, 1200 twips apart.
        botao->setGeometry(EmPixeis(b.esquerda, 4080, 1095, 360));
        botao->setAutoDefault(false);
        connect(botao, &QPushButton::clicked, this, b.accao);
        *b.botao = botao;
    }
    // Clearing the window must work while the year is invalid.
    DefinirCausaValidacao(btCancelar, false);
}

void frmImportacao::DefinirOrdemTabulacao()
{
    // The file field is disabled and the small button is no tab stop, so Tab
    // goes year, list, the three buttons, then the parameters in the order
    // NIF, NIF TOC, NIF Rep.Legal, Rep.Finanças.
    QWidget* const ordem[] = {Campo[0], Campo[1], Lista,    btConf,   btCancelar, btSair,
                              btFx1,    Campo[2], Campo[4], Campo[5], Campo[3]};
    // Links each widget to the next, ten pairs for eleven entries; Qt skips the disabled file
    // field and the no-focus button when tabbing.
    for (std::size_t i = 1; i < std::size(ordem); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

}  // namespace m10
