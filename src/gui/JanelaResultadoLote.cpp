#include "gui/JanelaResultadoLote.h"

#include "declaration/TextoMontante.h"
#include "gui/GuardarResumo.h"
#include "report/GravacaoResumoLote.h"
#include "report/TabelaResumoLote.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace m10 {
namespace {

// How much of the screen's free area the window may take, leaving room for
// its frame and title; the whole width when what is never cut needs it.
constexpr int PercentagemLargura = 95;
constexpr int PercentagemAltura = 90;
// Past this a list of databases, a file name or a reason is cut in its cell;
// the tooltip keeps it whole.
constexpr int LarguraMaximaColuna = 220;
// What a cut column keeps at least, in characters: its first letters and
// the mark, the rest in its tooltip and under the table. Little, so that the
// tax numbers, the files' names and the amounts fit whole on the smallest
// screens the offices have.
constexpr int CaracteresMinimos = 4;
const QColor CorAviso(0x9A, 0x52, 0x00);

QLabel* etiquetaSelecionavel(const QString& texto, QWidget* pai)
{
    auto* etiqueta = new QLabel(texto, pai);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

// A title of several words on two lines, broken at the blank nearest its
// middle: the columns of amounts need be no wider than their amounts.
QString tituloEmDuasLinhas(QString titulo)
{
    qsizetype melhor = -1;
    for (qsizetype i = titulo.indexOf(u' '); i >= 0; i = titulo.indexOf(u' ', i + 1)) {
        if (melhor < 0 || std::abs(titulo.size() - 2 * i) < std::abs(titulo.size() - 2 * melhor)) melhor = i;
    }
    if (melhor >= 0) titulo[melhor] = u'\n';
    return titulo;
}

void configurarTabela(QTableWidget* t)
{
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    // A line of text and an icon: as many rows in view as the screen allows.
    t->verticalHeader()->setDefaultSectionSize(std::max(t->fontMetrics().height(), t->iconSize().height()) +
                                               8);
    t->setTextElideMode(Qt::ElideRight);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->verticalHeader()->hide();
}

}  // namespace

JanelaResultadoLote::JanelaResultadoLote(ResumoLote resumo, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMaximizeButtonHint),
      resumo_(std::move(resumo))
{
    setWindowTitle(tituloResumoLote());
    setWindowModality(Qt::ApplicationModal);
    // Where the focus is shows from the start, not only once Tab was pressed:
    // this window is meant to be worked with the keyboard alone.
    setAttribute(Qt::WA_KeyboardFocusChange);
    auto* layout = new QVBoxLayout(this);
    criarCabecalho(layout);

    tabela = new QTableWidget(this);
    configurarTabela(tabela);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    // One stop of Tab: the arrows walk the rows, Tab goes on to the message.
    tabela->setTabKeyNavigation(false);
    layout->addWidget(tabela, 1);

    // Out of the table, so that it stays in view however many rows scroll.
    totais = new QTableWidget(this);
    configurarTabela(totais);
    totais->horizontalHeader()->hide();
    totais->setSelectionMode(QAbstractItemView::NoSelection);
    totais->setFocusPolicy(Qt::NoFocus);
    totais->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totais->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(totais);

    detalhe = new QPlainTextEdit(this);
    detalhe->setReadOnly(true);
    detalhe->setTabChangesFocus(true);
    detalhe->setMaximumHeight(fontMetrics().lineSpacing() * 5 + 12);
    detalhe->setToolTip(QStringLiteral("A mensagem completa da empresa escolhida na tabela."));
    layout->addWidget(detalhe);

    gravado = etiquetaSelecionavel(QString(), this);
    gravado->hide();
    layout->addWidget(gravado);

    // Enter presses the button that has the focus, else "Fechar". Tab goes
    // as the widgets are made: table, message, then the buttons in the order
    // the platform lays them out.
    auto* botoes = new QDialogButtonBox(this);
    btGuardar = botoes->addButton(QStringLiteral("&Guardar resumo…"), QDialogButtonBox::ActionRole);
    btFechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::AcceptRole);
    btFechar->setDefault(true);
    connect(btGuardar, &QPushButton::clicked, this, &JanelaResultadoLote::guardar);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(botoes);

    preencherTabela();
    ajustarAoEcra();
    btFechar->setFocus();
}

void JanelaResultadoLote::criarCabecalho(QVBoxLayout* layout)
{
    cabecalho = new QFormLayout;
    for (const ValorCabecalhoResumo& valor : resumo_.cabecalho()) {
        QLabel* etiqueta = etiquetaSelecionavel(valor.valor, this);
        // The counts themselves say what the colour draws the eye to.
        if (!valor.aviso.isEmpty()) {
            QPalette paleta = etiqueta->palette();
            paleta.setColor(QPalette::WindowText, Qt::darkRed);
            etiqueta->setPalette(paleta);
        }
        cabecalho->addRow(valor.rotulo + u':', etiqueta);
    }
    layout->addLayout(cabecalho);
}

void JanelaResultadoLote::preencherTabela()
{
    const Resultado<TabelaResumo> lida = tabelaResumoLote(resumo_);
    if (!lida) {
        // Only the totals can fail: the rows are still the command line's.
        detalhe->setPlainText(lida.falha().descricao);
        return;
    }
    tabela_ = tabelaSemColunasFolha(*lida);
    const TabelaResumo& t = tabela_;
    const int colunas = static_cast<int>(t.colunas.size());
    tabela->setColumnCount(colunas);
    totais->setColumnCount(colunas);
    for (int c = 0; c < colunas; ++c) {
        auto* titulo = new QTableWidgetItem(tituloEmDuasLinhas(t.colunas[c].titulo));
        titulo->setToolTip(t.colunas[c].titulo);
        tabela->setHorizontalHeaderItem(c, titulo);
    }

    const auto item = [&](const CelulaResumo& celula, int coluna) {
        auto* novo = new QTableWidgetItem(
            celula.montante ? textoMontante(*celula.montante, EstiloMontante::Texto) : celula.texto);
        if (t.colunas[coluna].direita) novo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A word, a colour and an icon: none of them alone.
        switch (celula.marca) {
            case MarcaCelula::Nenhuma:
                break;
            case MarcaCelula::Aviso:
                novo->setForeground(CorAviso);
                novo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
                break;
            case MarcaCelula::Falha:
                novo->setForeground(Qt::darkRed);
                novo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
                break;
        }
        return novo;
    };
    const int empresas = static_cast<int>(t.linhas.size());
    tabela->setRowCount(empresas);
    for (int linha = 0; linha < empresas; ++linha) {
        const QList<CelulaResumo>& celulas = t.linhas[linha];
        const QString mensagem = detalheEmpresa(linha);
        for (int coluna = 0; coluna < celulas.size() && coluna < colunas; ++coluna) {
            QTableWidgetItem* novo = item(celulas[coluna], coluna);
            // What a cell may have cut, then the company's whole message.
            QStringList dica;
            if (t.colunas[coluna].larguraMaximaMm > 0 && !novo->text().isEmpty()) dica.append(novo->text());
            if (!mensagem.isEmpty()) dica.append(mensagem);
            novo->setToolTip(dica.join(u'\n'));
            tabela->setItem(linha, coluna, novo);
        }
    }
    totais->setRowCount(1);
    for (int coluna = 0; coluna < t.totais.size() && coluna < colunas; ++coluna) {
        QTableWidgetItem* novo = item(t.totais[coluna], coluna);
        QFont negrito = novo->font();
        negrito.setBold(true);
        novo->setFont(negrito);
        totais->setItem(0, coluna, novo);
    }
    if (t.colunasRotuloTotais > 1) totais->setSpan(0, 0, 1, t.colunasRotuloTotais);

    // The totals' columns follow the table's, however the clerk moves them.
    connect(tabela->horizontalHeader(), &QHeaderView::sectionResized, totais,
            [this](int coluna, int, int largura) { totais->setColumnWidth(coluna, largura); });
    connect(tabela->horizontalScrollBar(), &QScrollBar::valueChanged, totais->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(tabela, &QTableWidget::currentCellChanged, this,
            [this](int linha) { detalhe->setPlainText(detalheEmpresa(linha)); });
    // The first failure is what the clerk will want to read, else the first warning.
    const QList<EmpresaLote>& lista = resumo_.resultado.empresas;
    auto escolhida = std::find_if(lista.cbegin(), lista.cend(), [](const EmpresaLote& e) {
        return e.desfecho == EmpresaLote::Desfecho::Falhou;
    });
    if (escolhida == lista.cend()) {
        escolhida = std::find_if(lista.cbegin(), lista.cend(),
                                 [](const EmpresaLote& e) { return !avisosEmpresaLote(e).isEmpty(); });
    }
    if (empresas > 0)
        tabela->setCurrentCell(escolhida == lista.cend() ? 0 : static_cast<int>(escolhida - lista.cbegin()),
                               0);
}

void JanelaResultadoLote::ajustarAoEcra()
{
    const QScreen* ecra = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize area = ecra ? ecra->availableGeometry().size() : QSize(800, 600);
    QSize limite(area.width() * PercentagemLargura / 100, area.height() * PercentagemAltura / 100);
    const int colunas = tabela->columnCount();

    // What each column needs, for its cells, its title and its total.
    tabela->resizeColumnsToContents();
    totais->resizeColumnsToContents();
    std::vector<int> larguras(static_cast<std::size_t>(colunas));
    std::vector<int> minimas(larguras.size());
    // The margins a cell's text has, as the table lays it out.
    const int margensCelula = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
    // No narrower than the header lets a section be, or the sums below lie.
    const int minima =
        std::max(tabela->fontMetrics().horizontalAdvance(QString(CaracteresMinimos, u'x')) + margensCelula,
                 tabela->horizontalHeader()->minimumSectionSize());
    for (int c = 0; c < colunas; ++c) {
        int& largura = larguras[static_cast<std::size_t>(c)];
        largura = std::max(tabela->columnWidth(c), totais->columnWidth(c));
        const bool cortavel = tabela_.colunas[c].larguraMaximaMm > 0;
        if (cortavel) largura = std::min(largura, LarguraMaximaColuna);
        int& minimaColuna = minimas[static_cast<std::size_t>(c)];
        minimaColuna = cortavel ? std::min(largura, minima) : largura;
        if (tabela_.colunas[c].textoInteiro) {
            minimaColuna = std::max(minimaColuna, larguraTextosSimples(c, margensCelula));
            largura = std::max(largura, minimaColuna);
        }
    }
    totais->setFixedHeight(totais->rowHeight(0) + 2 * totais->frameWidth());

    // Every row, were there room for them all; the rows scroll when there is not.
    int alturaTabela = tabela->horizontalHeader()->sizeHint().height() + 2 * tabela->frameWidth();
    for (int l = 0; l < tabela->rowCount(); ++l) alturaTabela += tabela->rowHeight(l);
    const int minimaTabela = tabela->minimumHeight();
    tabela->setMinimumHeight(alturaTabela);
    layout()->activate();
    const int altura = sizeHint().height();
    tabela->setMinimumHeight(minimaTabela);
    // The window's least size follows the table's again before it is resized.
    layout()->invalidate();
    layout()->activate();
    const bool rolante = altura > limite.height();

    const QMargins margens = layout()->contentsMargins();
    const int moldura = margens.left() + margens.right() + 2 * tabela->frameWidth() +
                        (rolante ? tabela->verticalScrollBar()->sizeHint().width() : 0);
    int largura = moldura;
    for (const int l : larguras) largura += l;
    int minimaJanela = moldura;
    for (const int l : minimas) minimaJanela += l;
    // A wider system font on the smallest screens: the tax numbers, the
    // files' names and the amounts take the frame's margin before a scroll bar.
    if (minimaJanela > limite.width()) limite.setWidth(std::min(minimaJanela, area.width()));
    // Too wide for the screen: the columns that may be cut give up what
    // they have above their least width, each its share; amounts never.
    if (const int excesso = largura - limite.width(); excesso > 0) {
        int cedivel = 0;
        for (std::size_t c = 0; c < larguras.size(); ++c) cedivel += larguras[c] - minimas[c];
        if (cedivel > 0) {
            const int cedido = std::min(excesso, cedivel);
            int resto = cedido;
            for (std::size_t c = 0; c < larguras.size(); ++c) {
                const int parte = static_cast<int>(qint64{larguras[c] - minimas[c]} * cedido / cedivel);
                larguras[c] -= parte;
                resto -= parte;
            }
            // What the division left over, from the last column that can give it.
            for (std::size_t c = larguras.size(); c-- > 0 && resto > 0;) {
                const int parte = std::min(resto, larguras[c] - minimas[c]);
                larguras[c] -= parte;
                resto -= parte;
            }
            largura -= cedido;
        }
    }
    for (int c = 0; c < colunas; ++c) {
        tabela->setColumnWidth(c, larguras[static_cast<std::size_t>(c)]);
        totais->setColumnWidth(c, larguras[static_cast<std::size_t>(c)]);
    }
    resize(std::min(std::max(largura, minimumSizeHint().width()), limite.width()),
           std::min(altura, limite.height()));
}

int JanelaResultadoLote::larguraTextosSimples(int coluna, int margens) const
{
    int largura = 0;
    for (int linha = 0; linha < tabela_.linhas.size(); ++linha) {
        const QList<CelulaResumo>& celulas = tabela_.linhas[linha];
        if (coluna >= celulas.size() || celulas[coluna].marcada()) continue;
        const QTableWidgetItem* item = tabela->item(linha, coluna);
        if (!item) continue;
        largura = std::max(largura, QFontMetrics(item->font()).horizontalAdvance(item->text()) + margens);
    }
    return largura;
}

QString JanelaResultadoLote::detalheEmpresa(int linha) const
{
    if (linha < 0 || linha >= resumo_.resultado.empresas.size()) return QString();
    const EmpresaLote& empresa = resumo_.resultado.empresas[linha];
    QStringList partes;
    if (empresa.desfecho == EmpresaLote::Desfecho::Declarada)
        partes.append(QDir::toNativeSeparators(empresa.ficheiro));
    if (const QString mensagem = mensagemEmpresaLote(empresa); !mensagem.isEmpty()) partes.append(mensagem);
    return partes.join(u'\n');
}

void JanelaResultadoLote::guardar()
{
    const QString caminho =
        guardarResumo(this, resumo_.pasta, QStringLiteral("modelo10-%1-resumo.pdf").arg(resumo_.ano.texto()),
                      [this](const QString& c) { return gravarResumoLote(resumo_, c); });
    if (caminho.isEmpty()) return;
    gravado->setText(QStringLiteral("Resumo gravado em: %1").arg(QDir::toNativeSeparators(caminho)));
    gravado->show();
}

}  // namespace m10
