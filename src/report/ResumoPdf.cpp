/*
 * Draws a TabelaResumo into an A4 PDF held in memory, and recognises such a PDF by its first
 * bytes. Paginacao first measures everything against the PDF device: fonts, row heights, column
 * widths fitted to the printable area, and which rows go on each page, with room kept for the
 * totals. Pintor then draws each page from those measures: the title and header values on the
 * first page, a continued title on the others, then the column titles, the rows, the totals on the
 * last page and a footer. resumoPdf needs a QGuiApplication and fails without one.
 */
#include "report/ResumoPdf.h"

#include "declaration/TextoMontante.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStringEncoder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace m10 {
namespace {

constexpr int Resolucao = 300;  // device units per inch; text stays vector whatever this is
constexpr qreal MargemMm = 15;
const QColor Vermelho(160, 0, 0);

// Written as the PDF's creator and searched for by eResumoPdf, so the two must agree.
QString criadorPdf()
{
    return QStringLiteral("Modelo 10");
}

// A text of the document information as the PDF writer puts it: UTF-16 with
// a byte-order mark, inside a literal string.
QByteArray textoInformacaoPdf(const QString& texto)
{
    // Big-endian with the byte-order mark first: a text of n UTF-16 units gives 2n + 2 bytes.
    QStringEncoder utf16(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    return QByteArray(utf16(texto));
}

qreal mm(qreal milimetros)
{
    // At 300 units per inch, 15 mm gives 15 × 300 / 25.4 ≈ 177.2 units.
    return milimetros * Resolucao / 25.4;
}

// Thousands kept together on one line, as Portuguese print groups them.
QString textoCelula(const CelulaResumo& celula)
{
    return celula.montante ? textoMontante(*celula.montante, EstiloMontante::Impresso) : celula.texto;
}

// A column as laid out on the page. Its width is in device units and includes the padding on both
// sides; quebrar lets its text wrap onto further lines.
struct ColunaPagina {
    QString titulo;
    Qt::Alignment alinhamento;
    qreal largura = 0;
    bool quebrar = false;
};

constexpr qreal EspacoCelulaMm = 1.25;  // on each side of a cell's text

// How a text that goes on over further lines is broken: between words, and
// inside a word (a file name) only where one is wider than its column.
QTextOption opcaoQuebra(Qt::Alignment alinhamento)
{
    // AlignTop keeps the first line at the top of the box. Measuring and drawing share this
    // option, so they break the text alike.
    QTextOption opcao(alinhamento | Qt::AlignTop);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opcao;
}

// The lines a text takes at this width.
int linhasTexto(const QString& texto, const QFont& fonte, QPaintDevice& dispositivo, qreal largura)
{
    // An empty text still takes one line.
    if (texto.isEmpty()) return 1;
    QTextLayout disposicao(texto, fonte, &dispositivo);
    disposicao.setTextOption(opcaoQuebra(Qt::AlignLeft));
    disposicao.beginLayout();
    int linhas = 0;
    for (QTextLine linha = disposicao.createLine(); linha.isValid(); linha = disposicao.createLine()) {
        // Every line gets the whole width; the layout stops giving valid lines once the text is
        // used up.
        linha.setLineWidth(largura);
        ++linhas;
    }
    disposicao.endLayout();
    return std::max(1, linhas);
}

// Everything measured once: fonts, heights, the columns and which lines go
// on which page.
class Paginacao {
public:
    // Measures in a fixed order: fonts, line heights, columns, row heights, the totals' height,
    // the page's fixed bands, then the pages. Each step uses the earlier ones, so the order cannot
    // change.
    Paginacao(const TabelaResumo& tabela, QPaintDevice& dispositivo, QSizeF area)
        : tabela_(tabela), area_(area)
    {
        normal_.setFamily(QStringLiteral("Sans Serif"));
        normal_.setStyleHint(QFont::SansSerif);
        normal_.setPointSizeF(8.5);
        negrito_ = normal_;
        negrito_.setBold(true);
        titulo_ = negrito_;
        titulo_.setPointSizeF(13);
        pequena_ = normal_;
        pequena_.setPointSizeF(7.5);
        // Metrics of the device the text goes to, not of the screen.
        normal_ = QFont(normal_, &dispositivo);
        negrito_ = QFont(negrito_, &dispositivo);
        titulo_ = QFont(titulo_, &dispositivo);
        pequena_ = QFont(pequena_, &dispositivo);

        const QFontMetricsF fm(normal_, &dispositivo);
        // A row is 35% taller than the font, which leaves room above and below one line of text.
        linha_ = fm.height() * 1.35;
        // Each extra line of a wrapped cell adds the font's line spacing, not a whole row.
        entreLinhas_ = fm.lineSpacing();
        colunas_ = medirColunas(dispositivo);
        medirAlturas(dispositivo);
        // The totals' label on as many lines as the columns under it leave it.
        qreal rotulo = 0;
        // The width under the totals' label: the first colunasRotuloTotais columns, taking at
        // least one.
        for (std::size_t c = 0;
             c < colunas_.size() && c < static_cast<std::size_t>(std::max(1, tabela.colunasRotuloTotais));
             ++c)
            rotulo += colunas_[c].largura;
        // The totals take at least one and a half rows, or the label's wrapped lines plus a row's
        // padding. E.g. a label on 3 lines takes 3 line spacings plus the gap between the row
        // height and the font height.
        alturaTotais_ = std::max(linha_ * 1.5, linhasTexto(tabela.rotuloTotaisPagina, negrito_, dispositivo,
                                                           rotulo - mm(2 * EspacoCelulaMm)) *
                                                       entreLinhas_ +
                                                   (linha_ - fm.height()));
        // Two rows for column titles that may wrap onto two lines, plus 1 mm above the rule.
        cabecalhoTabela_ = linha_ * 2 + mm(1);
        rodape_ = QFontMetricsF(pequena_, &dispositivo).height() + mm(3);
        const qreal tituloAltura = QFontMetricsF(titulo_, &dispositivo).height() * 1.6;
        // The first page's top band: the title at 1.6 font heights, one row per header value, then
        // 5 mm, as Pintor::cabecalho draws them.
        primeiroTopo_ = tituloAltura + linha_ * static_cast<qreal>(tabela.cabecalho.size()) + mm(5);
        // Other pages begin with a one-line continued title, given 1.6 rows.
        outrosTopo_ = linha_ * 1.6;
        paginar();
    }

    const QFont& normal() const { return normal_; }
    const QFont& negrito() const { return negrito_; }
    const QFont& titulo() const { return titulo_; }
    const QFont& pequena() const { return pequena_; }
    qreal linha() const { return linha_; }
    // Between the lines of a text that goes on over further lines.
    qreal entreLinhas() const { return entreLinhas_; }
    // Each line of the table's height: one line of text, or as many as its
    // longest broken text takes.
    qreal altura(qsizetype linha) const { return alturas_[static_cast<std::size_t>(linha)]; }
    qreal alturaTotais() const { return alturaTotais_; }
    qreal cabecalhoTabela() const { return cabecalhoTabela_; }
    qreal outrosTopo() const { return outrosTopo_; }
    qreal rodape() const { return rodape_; }
    const std::vector<ColunaPagina>& colunas() const { return colunas_; }
    // The first line of each page; one past the last for the end.
    const std::vector<qsizetype>& inicios() const { return inicios_; }
    // E.g. 52 rows paginated as {0, 40, 52} make two pages.
    int paginas() const { return static_cast<int>(inicios_.size()) - 1; }

private:
    // Starts each column at its widest content, caps it and pads it. It then makes room for the
    // totals' label and stretches or shrinks the columns to the printable width.
    std::vector<ColunaPagina> medirColunas(QPaintDevice& dispositivo) const
    {
        const QFontMetricsF fm(normal_, &dispositivo);
        const QFontMetricsF fmNegrito(negrito_, &dispositivo);
        std::vector<ColunaPagina> colunas;
        for (const ColunaResumo& c : tabela_.colunas) {
            // A column may have a shorter title for the page; otherwise its plain title is used.
            colunas.push_back({c.tituloPagina.isEmpty() ? c.titulo : c.tituloPagina,
                               c.direita ? Qt::AlignRight : Qt::AlignLeft});
        }

        // A title may take two lines: its longest word sets its least width.
        for (ColunaPagina& coluna : colunas) {
            for (const QString& palavra : coluna.titulo.split(u' ')) {
                coluna.largura = std::max(coluna.largura, fmNegrito.horizontalAdvance(palavra));
            }
        }
        const auto alarga = [&](const QList<CelulaResumo>& celulas, const QFontMetricsF& metricas,
                                qsizetype primeira) {
            for (qsizetype c = primeira; c < celulas.size() && c < static_cast<qsizetype>(colunas.size());
                 ++c) {
                ColunaPagina& coluna = colunas[static_cast<std::size_t>(c)];
                coluna.largura =
                    std::max(coluna.largura, metricas.horizontalAdvance(textoCelula(celulas[c])));
            }
        };
        for (const QList<CelulaResumo>& l : tabela_.linhas) alarga(l, fm, 0);
        // The totals are measured in bold, and only in the columns after the label's.
        alarga(tabela_.totais, fmNegrito, tabela_.colunasRotuloTotais);
        // A value read from the payroll may be of any length: past a limit
        // it is cut on the page.
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            const qreal maxima = tabela_.colunas[static_cast<qsizetype>(c)].larguraMaximaMm;
            // A cap of zero or less means no cap.
            if (maxima > 0) colunas[c].largura = std::min(colunas[c].largura, mm(maxima));
        }

        const qreal espaco = mm(2 * EspacoCelulaMm);
        qreal total = 0;
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            colunas[c].largura += espaco;
            colunas[c].quebrar = tabela_.colunas[static_cast<qsizetype>(c)].quebrar;
            total += colunas[c].largura;
        }
        // The totals' label on one line over its columns, where the page has room.
        const auto rotulo =
            std::min(colunas.size(), static_cast<std::size_t>(std::max(1, tabela_.colunasRotuloTotais)));
        // E.g. a label 57.5 mm wide, plus 2.5 mm of padding, over columns 45 mm wide in all: the
        // last of those columns grows by 15 mm.
        if (rotulo > 0) {
            qreal sob = 0;
            for (std::size_t c = 0; c < rotulo; ++c) sob += colunas[c].largura;
            const qreal falta = fmNegrito.horizontalAdvance(tabela_.rotuloTotaisPagina) + espaco - sob;
            if (falta > 0) {
                colunas[rotulo - 1].largura += falta;
                total += falta;
            }
        }
        const qreal sobra = area_.width() - total;
        if (sobra >= 0) {
            // What is left widens every column alike.
            for (ColunaPagina& coluna : colunas) coluna.largura += sobra / static_cast<qreal>(colunas.size());
            return colunas;
        }
        // What is missing narrows only the columns whose text goes on over
        // further lines, each by its share of what it has above a least
        // width: nothing is cut for it, an amount or a tax number least of all.
        const qreal minima = mm(15);
        qreal acima = 0;
        for (const ColunaPagina& coluna : colunas) {
            if (coluna.quebrar) acima += std::max<qreal>(0, coluna.largura - minima);
        }
        // parte is the fraction of each wrapping column's width above 15 mm that is taken away, at
        // most all of it. E.g. with 20 mm missing and wrapping columns 40 and 25 mm wide (25 and
        // 10 mm above the least, 35 in all), parte = 20/35, so they lose about 14.3 and 5.7 mm.
        // When what lies above the least falls short, every wrapping column drops to 15 mm and the
        // table stays wider than the area.
        const qreal parte = acima > 0 ? std::min<qreal>(1, -sobra / acima) : 0;
        for (ColunaPagina& coluna : colunas) {
            if (coluna.quebrar) coluna.largura -= std::max<qreal>(0, coluna.largura - minima) * parte;
        }
        return colunas;
    }

    // One height per table row, set by the most lines any wrapping cell needs at its column's
    // inner width.
    void medirAlturas(QPaintDevice& dispositivo)
    {
        alturas_.clear();
        for (const QList<CelulaResumo>& celulas : tabela_.linhas) {
            int linhas = 1;
            for (std::size_t c = 0; c < colunas_.size() && static_cast<qsizetype>(c) < celulas.size(); ++c) {
                if (!colunas_[c].quebrar) continue;
                linhas =
                    std::max(linhas, linhasTexto(textoCelula(celulas[static_cast<qsizetype>(c)]), normal_,
                                                 dispositivo, colunas_[c].largura - mm(2 * EspacoCelulaMm)));
            }
            // E.g. a cell that needs 3 lines gives linha_ + 2 × entreLinhas_.
            alturas_.push_back(linha_ + (linhas - 1) * entreLinhas_);
        }
    }

    // Fills each page with as many rows as fit between its top band and the footer. It stops once
    // the last rows leave room for the totals; otherwise it starts another page, which may end up
    // holding only the totals.
    void paginar()
    {
        const qsizetype n = tabela_.linhas.size();
        const qreal totais = alturaTotais_;
        qsizetype i = 0;
        bool primeira = true;
        inicios_.clear();
        for (;;) {
            inicios_.push_back(i);
            const qreal topo = (primeira ? primeiroTopo_ : outrosTopo_) + cabecalhoTabela_;
            const qreal espaco = area_.height() - topo - rodape_;
            primeira = false;
            // As many lines as fit, at least one: a line taller than a page is cut at its foot.
            qsizetype fim = i;
            qreal ocupado = 0;
            while (fim < n && (fim == i || ocupado + altura(fim) <= espaco)) ocupado += altura(fim++);
            // E.g. when all rows fit but leave less room than the totals need, the loop runs once
            // more with i = n and adds a page with no rows, only the totals.
            if (fim == n && espaco - ocupado >= totais) break;
            // The totals go on a page of their own only when the lines leave them no room.
            i = fim;
        }
        // Closes the last page, so page k holds rows inicios_[k] up to inicios_[k+1].
        inicios_.push_back(n);
    }

    // A reference: the table must outlive this object, as it does inside resumoPdf.
    const TabelaResumo& tabela_;
    QSizeF area_;
    QFont normal_, negrito_, titulo_, pequena_;
    qreal linha_ = 0, entreLinhas_ = 0, cabecalhoTabela_ = 0, primeiroTopo_ = 0, outrosTopo_ = 0, rodape_ = 0,
          alturaTotais_ = 0;
    std::vector<ColunaPagina> colunas_;
    std::vector<qreal> alturas_;
    std::vector<qsizetype> inicios_;
};

// Draws pages from a Paginacao's measures with one QPainter. Every height comes from pag_, so the
// drawing agrees with the pagination.
class Pintor {
public:
    Pintor(QPainter& p, const TabelaResumo& tabela, const Paginacao& pag, QSizeF area)
        : p_(p), tabela_(tabela), pag_(pag), area_(area)
    {
    }

    // Expects the painter to be on the page for `indice` already; resumoPdf starts a new page
    // before each one but the first.
    void pagina(int indice)
    {
        qreal y = 0;
        if (indice == 0) {
            y = cabecalho();
        } else {
            p_.setFont(pag_.negrito());
            p_.setPen(Qt::black);
            p_.drawText(QRectF(0, 0, area_.width(), pag_.linha()), Qt::AlignLeft | Qt::AlignVCenter,
                        tabela_.titulo + QStringLiteral(" (continuação)"));
            y = pag_.outrosTopo();
        }
        y = tituloTabela(y);
        const qsizetype inicio = pag_.inicios()[static_cast<std::size_t>(indice)];
        const qsizetype fim = pag_.inicios()[static_cast<std::size_t>(indice) + 1];
        for (qsizetype i = inicio; i < fim; ++i) y = linhaTabela(y, tabela_.linhas[i], pag_.altura(i));
        // The totals go only on the last page, right under its last row.
        if (indice + 1 == pag_.paginas()) totais(y);
        rodape(indice);
    }

private:
    void celula(qreal x, qreal y, const ColunaPagina& coluna, const QString& texto, qreal altura)
    {
        const qreal espaco = mm(EspacoCelulaMm);
        const QRectF caixa(x + espaco, y, coluna.largura - 2 * espaco, altura);
        // A one-line cell too long for its box ends in an ellipsis instead of running into the
        // next column.
        const QString mostrado =
            QFontMetricsF(p_.font(), p_.device()).elidedText(texto, Qt::ElideRight, caixa.width());
        p_.drawText(caixa, static_cast<int>(coluna.alinhamento | Qt::AlignVCenter), mostrado);
    }

    qreal cabecalho()
    {
        p_.setFont(pag_.titulo());
        p_.setPen(Qt::black);
        // The same 1.6 factor as Paginacao's first top, so the rows start where the pagination
        // expects them.
        const qreal alturaTitulo = QFontMetricsF(pag_.titulo(), p_.device()).height() * 1.6;
        p_.drawText(QRectF(0, 0, area_.width(), alturaTitulo), Qt::AlignLeft | Qt::AlignTop, tabela_.titulo);
        qreal y = alturaTitulo;
        // The labels sit in a fixed 50 mm column, with the values after it.
        const qreal rotulos = mm(50);
        for (const ValorCabecalhoResumo& valor : tabela_.cabecalho) {
            p_.setFont(pag_.negrito());
            p_.setPen(Qt::black);
            p_.drawText(QRectF(0, y, rotulos, pag_.linha()), Qt::AlignLeft | Qt::AlignVCenter, valor.rotulo);
            p_.setFont(pag_.normal());
            QString texto = valor.valor;
            if (!valor.aviso.isEmpty()) {
                // A value with a warning is drawn in red with the warning in brackets, and is cut
                // in the middle if too long.
                p_.setPen(Vermelho);
                texto += QStringLiteral(" (%1)").arg(valor.aviso);
            }
            const QRectF caixa(rotulos, y, area_.width() - rotulos, pag_.linha());
            p_.drawText(
                caixa, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(p_.font(), p_.device()).elidedText(texto, Qt::ElideMiddle, caixa.width()));
            y += pag_.linha();
        }
        return y + mm(5);
    }

    qreal tituloTabela(qreal y)
    {
        p_.setFont(pag_.negrito());
        p_.setPen(Qt::black);
        qreal x = 0;
        const qreal espaco = mm(EspacoCelulaMm);
        for (const ColunaPagina& coluna : pag_.colunas()) {
            const QRectF caixa(x + espaco, y, coluna.largura - 2 * espaco, pag_.cabecalhoTabela() - mm(1));
            // The titles sit at the bottom of their band and wrap onto two lines when needed.
            p_.drawText(caixa, static_cast<int>(coluna.alinhamento | Qt::AlignBottom | Qt::TextWordWrap),
                        coluna.titulo);
            x += coluna.largura;
        }
        y += pag_.cabecalhoTabela();
        p_.setPen(QPen(Qt::black, mm(0.2)));
        // The rule spans only the table's width: x after the last column.
        p_.drawLine(QPointF(0, y), QPointF(x, y));
        return y;
    }

    qreal linhaTabela(qreal y, const QList<CelulaResumo>& celulas, qreal altura)
    {
        p_.setFont(pag_.normal());
        const std::vector<ColunaPagina>& colunas = pag_.colunas();
        qreal x = 0;
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            const qsizetype i = static_cast<qsizetype>(c);
            if (i < celulas.size()) {
                // A marked cell is drawn in red.
                p_.setPen(celulas[i].marcada() ? Vermelho : QColor(Qt::black));
                if (colunas[c].quebrar) {
                    celulaQuebrada(x, y, colunas[c], textoCelula(celulas[i]), altura);
                } else {
                    // A one-line cell keeps the standard row height even in a taller row, so it
                    // sits on the row's first line.
                    celula(x, y, colunas[c], textoCelula(celulas[i]), pag_.linha());
                }
            }
            x += colunas[c].largura;
        }
        return y + altura;
    }

    // Its first line where a one-line cell's is, the rest under it.
    void celulaQuebrada(qreal x, qreal y, const ColunaPagina& coluna, const QString& texto, qreal altura)
    {
        const qreal espaco = mm(EspacoCelulaMm);
        // E.g. a row of 1.35 font heights leaves 0.175 of a font height above the text.
        const qreal acima = (pag_.linha() - QFontMetricsF(p_.font(), p_.device()).height()) / 2;
        const QRectF caixa(x + espaco, y + acima, coluna.largura - 2 * espaco, altura - acima);
        p_.drawText(caixa, texto, opcaoQuebra(coluna.alinhamento));
    }

    void totais(qreal y)
    {
        const std::vector<ColunaPagina>& colunas = pag_.colunas();
        qreal largura = 0;
        for (const ColunaPagina& coluna : colunas) largura += coluna.largura;
        p_.setPen(QPen(Qt::black, mm(0.2)));
        p_.drawLine(QPointF(0, y + mm(0.5)), QPointF(largura, y + mm(0.5)));
        p_.setFont(pag_.negrito());
        const qreal altura = pag_.alturaTotais();
        const auto rotulo = static_cast<std::size_t>(std::max(1, tabela_.colunasRotuloTotais));
        qreal primeiras = 0;
        // The label spans the first colunasRotuloTotais columns, at least one, and wraps within
        // them, as measured for alturaTotais.
        for (std::size_t c = 0; c < rotulo && c < colunas.size(); ++c) primeiras += colunas[c].largura;
        p_.drawText(QRectF(mm(EspacoCelulaMm), y, primeiras - mm(2 * EspacoCelulaMm), altura),
                    static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap),
                    tabela_.rotuloTotaisPagina);
        qreal x = primeiras;
        // The totals' cells start after the label's columns; nothing is drawn in the columns under
        // the label.
        for (std::size_t c = rotulo; c < colunas.size(); ++c) {
            const qsizetype i = static_cast<qsizetype>(c);
            if (i < tabela_.totais.size()) celula(x, y, colunas[c], textoCelula(tabela_.totais[i]), altura);
            x += colunas[c].largura;
        }
    }

    void rodape(int indice)
    {
        p_.setFont(pag_.pequena());
        p_.setPen(Qt::darkGray);
        // The footer band at the foot of the printable area, as high as Paginacao reserved.
        const QRectF caixa(0, area_.height() - pag_.rodape(), area_.width(), pag_.rodape());
        p_.drawText(caixa, Qt::AlignLeft | Qt::AlignBottom, tabela_.rodape);
        // Pages are counted from 1: index 0 of 3 prints "Página 1 de 3".
        p_.drawText(caixa, Qt::AlignRight | Qt::AlignBottom,
                    QStringLiteral("Página %1 de %2").arg(indice + 1).arg(pag_.paginas()));
    }

    QPainter& p_;
    const TabelaResumo& tabela_;
    const Paginacao& pag_;
    QSizeF area_;
};

}  // namespace

// Builds the PDF in a byte array and returns it whole; nothing is written to disk here.
Resultado<QByteArray> resumoPdf(const TabelaResumo& completa, const QString& documento)
{
    const TabelaResumo tabela = tabelaSemColunasFolha(completa);
    // Fonts and QPdfWriter need a QGuiApplication. With a plain core application, the failure
    // points the user to CSV.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return Falha{Origem::Ficheiro,
                     QStringLiteral("O resumo em PDF precisa do ambiente gráfico do programa, que não foi "
                                    "iniciado; grave-o em CSV.")};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and the painter live only in this block, which ends before bytes is returned.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(Resolucao);
        pdf.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), tabela.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(MargemMm, MargemMm, MargemMm, MargemMm), QPageLayout::Millimeter));
        pdf.setTitle(documento);
        pdf.setCreator(criadorPdf());

        // The printable area in device units after the 15 mm margins, the same size that Paginacao
        // and Pintor lay out in.
        const QSizeF area = pdf.pageLayout().paintRectPixels(Resolucao).size();
        // Measured against the writer itself, so the metrics are the PDF's.
        const Paginacao paginacao(tabela, pdf, area);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            return Falha{Origem::Ficheiro, QStringLiteral("Não foi possível preparar o resumo em PDF.")};
        }
        Pintor pintor(painter, tabela, paginacao, area);
        for (int pagina = 0; pagina < paginacao.paginas(); ++pagina) {
            // begin opened the first page, so a new page comes only before each later one.
            if (pagina > 0) pdf.newPage();
            pintor.pagina(pagina);
        }
        painter.end();
    }
    return bytes;
}

// Checks only the given first bytes: the PDF signature, then the creator and the title as
// textoInformacaoPdf encodes them. The title is matched without its closing bracket, as a prefix
// of the stored one, so a title saved with the year after it, as gravarResumo does, still matches.
bool eResumoPdf(QByteArrayView inicio, const QString& titulo)
{
    return inicio.startsWith("%PDF-") &&
           inicio.indexOf(QByteArray("/Creator (") + textoInformacaoPdf(criadorPdf()) + ')') >= 0 &&
           inicio.indexOf(QByteArray("/Title (") + textoInformacaoPdf(titulo)) >= 0;
}

}  // namespace m10
