#include "report/ResumoConferenciaPdf.h"

#include "declaration/AvisosNif.h"
#include "declaration/TextoMontante.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

namespace m10 {
namespace {

constexpr int Resolucao = 300;  // device units per inch; text stays vector whatever this is
constexpr qreal MargemMm = 15;
const QColor Vermelho(160, 0, 0);

QString criadorPdf()
{
    return QStringLiteral("Modelo 10");
}

// A text of the document information as the PDF writer puts it: UTF-16 with
// a byte-order mark, inside a literal string.
QByteArray textoInformacaoPdf(const QString& texto)
{
    QStringEncoder utf16(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    return QByteArray(utf16(texto));
}

qreal mm(qreal milimetros)
{
    return milimetros * Resolucao / 25.4;
}

struct ColunaTabela {
    QString titulo;
    Qt::Alignment alinhamento;
    qreal largura = 0;
};

// Everything measured once: fonts, heights, the columns and which J02 lines
// go on which page.
class Paginacao {
public:
    Paginacao(const ResumoConferencia& resumo, QPaintDevice& dispositivo, QSizeF area)
        : resumo_(resumo), area_(area)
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
        linha_ = fm.height() * 1.35;
        colunas_ = medirColunas(dispositivo);
        cabecalhoTabela_ = linha_ * 2 + mm(1);
        rodape_ = QFontMetricsF(pequena_, &dispositivo).height() + mm(3);
        const qreal tituloAltura = QFontMetricsF(titulo_, &dispositivo).height() * 1.6;
        primeiroTopo_ = tituloAltura + linha_ * static_cast<qreal>(resumo.cabecalho().size()) + mm(5);
        outrosTopo_ = linha_ * 1.6;
        paginar();
    }

    const QFont& normal() const { return normal_; }
    const QFont& negrito() const { return negrito_; }
    const QFont& titulo() const { return titulo_; }
    const QFont& pequena() const { return pequena_; }
    qreal linha() const { return linha_; }
    qreal cabecalhoTabela() const { return cabecalhoTabela_; }
    qreal outrosTopo() const { return outrosTopo_; }
    qreal rodape() const { return rodape_; }
    const std::vector<ColunaTabela>& colunas() const { return colunas_; }
    // The first J02 line of each page; one past the last for the end.
    const std::vector<qsizetype>& inicios() const { return inicios_; }
    int paginas() const { return static_cast<int>(inicios_.size()) - 1; }

private:
    std::vector<ColunaTabela> medirColunas(QPaintDevice& dispositivo) const
    {
        const QFontMetricsF fm(normal_, &dispositivo);
        const QFontMetricsF fmNegrito(negrito_, &dispositivo);
        std::vector<ColunaTabela> colunas{
            {QStringLiteral("Registo"), Qt::AlignRight},
            {TituloNumeroFuncionario, Qt::AlignLeft},
            {TituloNifFuncionario, Qt::AlignLeft},
        };
        for (Coluna c : Colunas) colunas.push_back({tituloColuna(c), Qt::AlignRight});
        colunas.push_back({TituloAviso, Qt::AlignLeft});

        // A title may take two lines: its longest word sets its least width.
        for (ColunaTabela& coluna : colunas) {
            for (const QString& palavra : coluna.titulo.split(u' ')) {
                coluna.largura = std::max(coluna.largura, fmNegrito.horizontalAdvance(palavra));
            }
        }
        const auto alarga = [&](std::size_t i, const QString& texto, const QFontMetricsF& metricas) {
            colunas[i].largura = std::max(colunas[i].largura, metricas.horizontalAdvance(texto));
        };
        for (const LinhaResumoConferencia& l : resumo_.linhas) {
            alarga(0, QString::number(l.slot), fm);
            alarga(1, l.numero, fm);
            alarga(2, l.nif, fm);
            for (std::size_t c = 0; c < 4; ++c)
                alarga(3 + c, textoMontante(l.montantes[c], EstiloMontante::Impresso), fm);
            if (!l.nifValido) alarga(7, TextoNifInvalido, fm);
        }
        alarga(0, RotuloTotais, fmNegrito);
        for (std::size_t c = 0; c < 4; ++c)
            alarga(3 + c, textoMontante(resumo_.totais[c], EstiloMontante::Impresso), fmNegrito);
        // An employee number or tax number read from the payroll may be of
        // any length: past a limit it is cut on the page (the CSV keeps it).
        colunas[1].largura = std::min(colunas[1].largura, mm(30));
        colunas[2].largura = std::min(colunas[2].largura, mm(30));

        const qreal espaco = mm(2.5);
        qreal total = 0;
        for (ColunaTabela& coluna : colunas) total += coluna.largura += espaco;
        // What is left widens every column alike; what is missing narrows
        // the cut columns' text.
        const qreal sobra = (area_.width() - total) / static_cast<qreal>(colunas.size());
        for (ColunaTabela& coluna : colunas) coluna.largura = std::max(coluna.largura + sobra, espaco);
        return colunas;
    }

    void paginar()
    {
        const qsizetype n = resumo_.linhas.size();
        const qreal totais = linha_ * 1.5;
        qsizetype i = 0;
        bool primeira = true;
        inicios_.clear();
        for (;;) {
            inicios_.push_back(i);
            const qreal topo = (primeira ? primeiroTopo_ : outrosTopo_) + cabecalhoTabela_;
            const qreal espaco = area_.height() - topo - rodape_;
            const auto cabem = std::max<qsizetype>(1, static_cast<qsizetype>(espaco / linha_));
            const qsizetype restantes = n - i;
            primeira = false;
            if (restantes <= cabem && espaco - static_cast<qreal>(restantes) * linha_ >= totais) break;
            // The totals go on a page of their own only when the lines leave them no room.
            i += std::min(restantes, cabem);
        }
        inicios_.push_back(n);
    }

    const ResumoConferencia& resumo_;
    QSizeF area_;
    QFont normal_, negrito_, titulo_, pequena_;
    qreal linha_ = 0, cabecalhoTabela_ = 0, primeiroTopo_ = 0, outrosTopo_ = 0, rodape_ = 0;
    std::vector<ColunaTabela> colunas_;
    std::vector<qsizetype> inicios_;
};

class Pintor {
public:
    Pintor(QPainter& p, const ResumoConferencia& resumo, const Paginacao& pag, QSizeF area)
        : p_(p), resumo_(resumo), pag_(pag), area_(area)
    {
    }

    void pagina(int indice)
    {
        qreal y = 0;
        if (indice == 0) {
            y = cabecalho();
        } else {
            p_.setFont(pag_.negrito());
            p_.setPen(Qt::black);
            p_.drawText(QRectF(0, 0, area_.width(), pag_.linha()), Qt::AlignLeft | Qt::AlignVCenter,
                        tituloResumoConferencia() + QStringLiteral(" (continuação)"));
            y = pag_.outrosTopo();
        }
        y = tituloTabela(y);
        const qsizetype inicio = pag_.inicios()[static_cast<std::size_t>(indice)];
        const qsizetype fim = pag_.inicios()[static_cast<std::size_t>(indice) + 1];
        for (qsizetype i = inicio; i < fim; ++i) y = linhaFuncionario(y, resumo_.linhas[i]);
        if (indice + 1 == pag_.paginas()) totais(y);
        rodape(indice);
    }

private:
    void celula(qreal x, qreal y, const ColunaTabela& coluna, const QString& texto, qreal altura)
    {
        const qreal espaco = mm(1.25);
        const QRectF caixa(x + espaco, y, coluna.largura - 2 * espaco, altura);
        const QString mostrado =
            QFontMetricsF(p_.font(), p_.device()).elidedText(texto, Qt::ElideRight, caixa.width());
        p_.drawText(caixa, static_cast<int>(coluna.alinhamento | Qt::AlignVCenter), mostrado);
    }

    qreal cabecalho()
    {
        p_.setFont(pag_.titulo());
        p_.setPen(Qt::black);
        const qreal alturaTitulo = QFontMetricsF(pag_.titulo(), p_.device()).height() * 1.6;
        p_.drawText(QRectF(0, 0, area_.width(), alturaTitulo), Qt::AlignLeft | Qt::AlignTop,
                    tituloResumoConferencia());
        qreal y = alturaTitulo;
        const qreal rotulos = mm(50);
        for (const ValorCabecalhoResumo& valor : resumo_.cabecalho()) {
            p_.setFont(pag_.negrito());
            p_.setPen(Qt::black);
            p_.drawText(QRectF(0, y, rotulos, pag_.linha()), Qt::AlignLeft | Qt::AlignVCenter, valor.rotulo);
            p_.setFont(pag_.normal());
            QString texto = valor.valor;
            if (!valor.aviso.isEmpty()) {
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
        const qreal espaco = mm(1.25);
        for (const ColunaTabela& coluna : pag_.colunas()) {
            const QRectF caixa(x + espaco, y, coluna.largura - 2 * espaco, pag_.cabecalhoTabela() - mm(1));
            p_.drawText(caixa, static_cast<int>(coluna.alinhamento | Qt::AlignBottom | Qt::TextWordWrap),
                        coluna.titulo);
            x += coluna.largura;
        }
        y += pag_.cabecalhoTabela();
        p_.setPen(QPen(Qt::black, mm(0.2)));
        p_.drawLine(QPointF(0, y), QPointF(x, y));
        return y;
    }

    qreal linhaFuncionario(qreal y, const LinhaResumoConferencia& l)
    {
        p_.setFont(pag_.normal());
        const std::vector<ColunaTabela>& colunas = pag_.colunas();
        QStringList textos{QString::number(l.slot), l.numero, l.nif};
        for (const Moeda& m : l.montantes) textos.append(textoMontante(m, EstiloMontante::Impresso));
        textos.append(l.nifValido ? QString() : TextoNifInvalido);
        qreal x = 0;
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            const bool marcado = !l.nifValido && (c == 2 || c == 7);
            p_.setPen(marcado ? Vermelho : QColor(Qt::black));
            celula(x, y, colunas[c], textos[static_cast<qsizetype>(c)], pag_.linha());
            x += colunas[c].largura;
        }
        return y + pag_.linha();
    }

    void totais(qreal y)
    {
        const std::vector<ColunaTabela>& colunas = pag_.colunas();
        qreal largura = 0;
        for (const ColunaTabela& coluna : colunas) largura += coluna.largura;
        p_.setPen(QPen(Qt::black, mm(0.2)));
        p_.drawLine(QPointF(0, y + mm(0.5)), QPointF(largura, y + mm(0.5)));
        p_.setFont(pag_.negrito());
        const qreal altura = pag_.linha() * 1.5;
        const qreal primeiras = colunas[0].largura + colunas[1].largura + colunas[2].largura;
        p_.drawText(QRectF(mm(1.25), y, primeiras, altura), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("%1 (%2 funcionários)").arg(RotuloTotais).arg(resumo_.linhas.size()));
        qreal x = primeiras;
        for (std::size_t c = 0; c < 4; ++c) {
            celula(x, y, colunas[3 + c], textoMontante(resumo_.totais[c], EstiloMontante::Impresso), altura);
            x += colunas[3 + c].largura;
        }
    }

    void rodape(int indice)
    {
        p_.setFont(pag_.pequena());
        p_.setPen(Qt::darkGray);
        const QRectF caixa(0, area_.height() - pag_.rodape(), area_.width(), pag_.rodape());
        p_.drawText(caixa, Qt::AlignLeft | Qt::AlignBottom,
                    QStringLiteral("Modelo 10 · ano %1 · NIF %2").arg(resumo_.ano.texto(), resumo_.nif));
        p_.drawText(caixa, Qt::AlignRight | Qt::AlignBottom,
                    QStringLiteral("Página %1 de %2").arg(indice + 1).arg(pag_.paginas()));
    }

    QPainter& p_;
    const ResumoConferencia& resumo_;
    const Paginacao& pag_;
    QSizeF area_;
};

}  // namespace

Resultado<QByteArray> resumoConferenciaPdf(const ResumoConferencia& resumo)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return Falha{Origem::Ficheiro,
                     QStringLiteral("O resumo em PDF precisa do ambiente gráfico do programa, que não foi "
                                    "iniciado; grave-o em CSV.")};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(Resolucao);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(MargemMm, MargemMm, MargemMm, MargemMm),
                                      QPageLayout::Millimeter));
        pdf.setTitle(QStringLiteral("%1 %2").arg(tituloResumoConferencia(), resumo.ano.texto()));
        pdf.setCreator(criadorPdf());

        const QSizeF area = pdf.pageLayout().paintRectPixels(Resolucao).size();
        const Paginacao paginacao(resumo, pdf, area);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            return Falha{Origem::Ficheiro, QStringLiteral("Não foi possível preparar o resumo em PDF.")};
        }
        Pintor pintor(painter, resumo, paginacao, area);
        for (int pagina = 0; pagina < paginacao.paginas(); ++pagina) {
            if (pagina > 0) pdf.newPage();
            pintor.pagina(pagina);
        }
        painter.end();
    }
    return bytes;
}

bool eResumoConferenciaPdf(QByteArrayView inicio)
{
    return inicio.startsWith("%PDF-") &&
           inicio.indexOf(QByteArray("/Creator (") + textoInformacaoPdf(criadorPdf()) + ')') >= 0 &&
           inicio.indexOf(QByteArray("/Title (") + textoInformacaoPdf(tituloResumoConferencia())) >= 0;
}

}  // namespace m10
