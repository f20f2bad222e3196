#include "gui/ControlosImportacao.h"

#include "controls/FonteControlos.h"
#include "controls/Validacao.h"
#include "declaration/ficheiro/CampoDeclaracao.h"
#include "gui/CamposJanela.h"
#include "gui/FonteVerdana.h"
#include "gui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace m10 {
namespace {

const QColor CorCabecalho(0xF5, 0xF0, 0xD6);

void definirOrdemTabulacao(const ControlosImportacao& c)
{
    // The file field is disabled and the small button is no tab stop, so Tab
    // goes year, list, the three buttons, then the parameters in the order
    // NIF, NIF TOC, NIF Rep.Legal, Rep.Finanças. The batch's button is no
    // tab stop, so that the order the clerks know is kept: Alt+D or a click
    // reach it, and either still checks the year first.
    c.btLote->setFocusPolicy(Qt::NoFocus);
    QWidget* const ordem[] = {c.Campo[0], c.Campo[1], c.Lista,    c.btConf,   c.btCancelar, c.btSair,
                              c.btFx1,    c.Campo[2], c.Campo[4], c.Campo[5], c.Campo[3]};
    for (std::size_t i = 1; i < std::size(ordem); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

}  // namespace

void pintar(QWidget* w, const QColor& fundo)
{
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, fundo);
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
}

ControlosImportacao criarControlosImportacao(QWidget* janela)
{
    ControlosImportacao c;
    c.Frame4 = new QFrame(janela);
    c.Frame4->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pintar(c.Frame4, CorCabecalho);
    c.Frame4->setGeometry(emPixeis(0, 0, 7575, 870));

    c.Label3 = new QLabel(QStringLiteral("Modelo 10"), c.Frame4);
    QFont titulo = fonteVerdana(14.25);
    titulo.setBold(true);
    titulo.setItalic(true);
    c.Label3->setFont(titulo);
    QPalette paletaTitulo = c.Label3->palette();
    paletaTitulo.setColor(QPalette::WindowText, CorTitulo);
    c.Label3->setPalette(paletaTitulo);
    c.Label3->setAlignment(Qt::AlignCenter);
    c.Label3->setGeometry(emPixeis(240, 285, 7275, 375));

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
        auto* etiqueta = new QLabel(e.texto.toString(), janela);
        etiqueta->setFont(fonteVerdana(8.25));
        etiqueta->move(e.posicao.topLeft());
        etiqueta->adjustSize();
        c.Label1[e.indice] = etiqueta;
    }

    const QRect posicoesCampos[] = {
        emPixeis(1200, 1080, 945, 285), emPixeis(1200, 1560, 5985, 315), emPixeis(5760, 2160, 1425, 285),
        emPixeis(5760, 2640, 825, 285), emPixeis(5760, 3120, 1425, 285), emPixeis(5760, 3600, 1425, 285),
    };
    for (std::size_t i = 0; i < c.Campo.size(); ++i) {
        const DefinicaoCampo& definicao = definicaoCampo(CamposJanela[i]);
        auto* campo = new CampoEntrada(static_cast<int>(i), janela);
        campo->setToolTip(definicao.dica.toString());
        campo->setGeometry(posicoesCampos[i]);
        campo->setMaxlength(definicao.comprimento);
        c.Campo[i] = campo;
    }
    c.Campo[0]->setFormatoCampo(1);
    c.Campo[1]->setEnabled(false);
    // The chosen path is the one value to check before confirming: readable,
    // though it cannot be typed in.
    QPalette paleta = c.Campo[1]->editor()->palette();
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    c.Campo[1]->editor()->setPalette(paleta);

    c.btFx1 = new BotaoPequeno(1, janela);
    c.btFx1->setToolTip(QStringLiteral("Selecionar ficheiro."));
    c.btFx1->setGeometry(emPixeis(7200, 1560, 300, 315));
    // It takes no focus: were it to take it from an invalid year without the
    // check, the next press on "&Confirmar" or "&Sair" would no longer be
    // leaving the year and would go through unchecked.
    c.btFx1->setFocusPolicy(Qt::NoFocus);
    naoCausaValidacao(c.btFx1);

    c.Lista = new QListWidget(janela);
    c.Lista->setSelectionMode(QAbstractItemView::MultiSelection);
    c.Lista->setGeometry(emPixeis(1200, 2160, 2415, 1230));

    struct Botao {
        QPushButton** botao;
        const char16_t* texto;
        const char16_t* dica;
        int esquerda;
        int largura;
    };
    // The batch's button sits in the free end of the row, under the
    // company's values, so that nothing the clerks know moves; Alt+D is
    // free on the window.
    const Botao botoes[] = {
        {&c.btConf, u"&Confirmar", u"Confirmar a operação.", 120, 1095},
        {&c.btCancelar, u"C&ancelar", u"Cancelar.", 1320, 1095},
        {&c.btSair, u"&Sair", u"Abandonar.", 2520, 1095},
        {&c.btLote, u"&Declarar cada empresa…", nullptr, 4440, 2745},
    };
    for (const Botao& b : botoes) {
        auto* botao = new QPushButton(QString::fromUtf16(b.texto), janela);
        if (b.dica) botao->setToolTip(QString::fromUtf16(b.dica));
        botao->setGeometry(emPixeis(b.esquerda, 4080, b.largura, 360));
        botao->setAutoDefault(false);
        *b.botao = botao;
    }
    QStringList valores;
    for (const CampoDeclaracao parametro : ParametrosEmpresa) valores.append(rotulo(parametro).toString());
    c.btLote->setToolTip(
        QStringLiteral("Declarar cada empresa escolhida (ou todas, sem nenhuma escolhida) num "
                       "ficheiro seu, numa pasta, para o ano indicado. Os valores de cada empresa "
                       "(%1) vêm do registo da própria empresa: o ficheiro e os campos ao lado não "
                       "são usados.")
            .arg(valores.join(QStringLiteral(", "))));
    // Clearing the window must work while the year is invalid.
    naoCausaValidacao(c.btCancelar);
    // The batch checks the year itself, saying what to type: leaving the year
    // for it must not give the field's bare "Valor inválido!" first. It takes
    // no focus, for the reason the small button takes none.
    naoCausaValidacao(c.btLote);
    definirOrdemTabulacao(c);
    return c;
}

}  // namespace m10
