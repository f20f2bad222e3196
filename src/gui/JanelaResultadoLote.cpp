#include "gui/JanelaResultadoLote.h"

#include "controls/CaixaMensagem.h"
#include "declaration/TextoMontante.h"
#include "gui/GuardarResumo.h"
#include "report/GravacaoResumoLote.h"
#include "report/TabelaResumoLote.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace m10 {
namespace {

// Past this a list of databases is cut in its cell; the tooltip keeps it whole.
constexpr int LarguraMaximaColuna = 220;

QLabel* etiquetaSelecionavel(const QString& texto, QWidget* pai)
{
    auto* etiqueta = new QLabel(texto, pai);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

void avisar(QWidget* pai, const QString& texto)
{
    CaixaMensagem::Mensagem mensagem;
    mensagem.titulo = QStringLiteral("Informação");
    mensagem.icone = QMessageBox::Information;
    mensagem.texto = texto;
    mensagem.botoes = QMessageBox::Ok;
    CaixaMensagem::mostrar(pai, mensagem);
}

}  // namespace

JanelaResultadoLote::JanelaResultadoLote(ResumoLote resumo, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMaximizeButtonHint),
      resumo_(std::move(resumo))
{
    setWindowTitle(tituloResumoLote());
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    criarCabecalho(layout);

    tabela = new QTableWidget(this);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setWordWrap(false);
    tabela->verticalHeader()->hide();
    layout->addWidget(tabela, 1);

    detalhe = new QPlainTextEdit(this);
    detalhe->setReadOnly(true);
    detalhe->setMaximumHeight(fontMetrics().lineSpacing() * 5 + 12);
    detalhe->setToolTip(QStringLiteral("A mensagem completa da empresa escolhida na tabela."));
    layout->addWidget(detalhe);

    gravado = etiquetaSelecionavel(QString(), this);
    gravado->hide();
    layout->addWidget(gravado);

    auto* botoes = new QDialogButtonBox(this);
    btGuardar = botoes->addButton(QStringLiteral("&Guardar resumo…"), QDialogButtonBox::ActionRole);
    btGuardar->setAutoDefault(false);
    btFechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::AcceptRole);
    btFechar->setDefault(true);
    connect(btGuardar, &QPushButton::clicked, this, &JanelaResultadoLote::guardar);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(botoes);

    preencherTabela();
    btFechar->setFocus();
}

void JanelaResultadoLote::criarCabecalho(QVBoxLayout* layout)
{
    cabecalho = new QFormLayout;
    for (const ValorCabecalhoResumo& valor : resumo_.cabecalho()) {
        QLabel* etiqueta = etiquetaSelecionavel(valor.valor, this);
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
    const Resultado<TabelaRelatorio> relatorio = tabelaResumoLote(resumo_);
    if (!relatorio) {
        // Only the totals can fail: the rows are still the command line's.
        detalhe->setPlainText(relatorio.falha().descricao);
        return;
    }
    const TabelaRelatorio& t = *relatorio;
    tabela->setColumnCount(static_cast<int>(t.colunas.size()));
    QStringList titulos;
    for (const ColunaRelatorio& c : t.colunas) titulos.append(c.titulo);
    tabela->setHorizontalHeaderLabels(titulos);

    const auto item = [&](const CelulaRelatorio& celula, int coluna) {
        auto* novo = new QTableWidgetItem(
            celula.montante ? textoMontante(*celula.montante, EstiloMontante::Texto) : celula.texto);
        if (t.colunas[coluna].direita) novo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (celula.marcada) novo->setForeground(Qt::darkRed);
        return novo;
    };
    const int empresas = static_cast<int>(t.linhas.size());
    tabela->setRowCount(empresas + 1);
    for (int linha = 0; linha < empresas; ++linha) {
        const QList<CelulaRelatorio>& celulas = t.linhas[linha];
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            QTableWidgetItem* novo = item(celulas[coluna], coluna);
            novo->setToolTip(coluna + 1 == celulas.size() ? detalheEmpresa(linha) : novo->text());
            tabela->setItem(linha, coluna, novo);
        }
    }
    for (int coluna = 0; coluna < t.totais.size(); ++coluna) {
        QTableWidgetItem* novo = item(t.totais[coluna], coluna);
        QFont negrito = novo->font();
        negrito.setBold(true);
        novo->setFont(negrito);
        tabela->setItem(empresas, coluna, novo);
    }
    if (t.colunasRotuloTotais > 1) tabela->setSpan(empresas, 0, 1, t.colunasRotuloTotais);

    tabela->resizeColumnsToContents();
    for (int coluna = 0; coluna < tabela->columnCount(); ++coluna)
        tabela->setColumnWidth(coluna, std::min(tabela->columnWidth(coluna), LarguraMaximaColuna));
    tabela->horizontalHeader()->setStretchLastSection(true);

    connect(tabela, &QTableWidget::currentCellChanged, this,
            [this](int linha) { detalhe->setPlainText(detalheEmpresa(linha)); });
    // The first failure is what the clerk will want to read.
    const QList<EmpresaLote>& lista = resumo_.resultado.empresas;
    const auto falhada = std::find_if(lista.cbegin(), lista.cend(), [](const EmpresaLote& e) {
        return e.desfecho == EmpresaLote::Desfecho::Falhou;
    });
    if (empresas > 0)
        tabela->setCurrentCell(falhada == lista.cend() ? 0 : static_cast<int>(falhada - lista.cbegin()), 0);

    // Wide enough for every column, within the screen the window opens on.
    const QMargins margens = layout()->contentsMargins();
    int largura = margens.left() + margens.right() + 2 * tabela->frameWidth() +
                  tabela->verticalScrollBar()->sizeHint().width();
    for (int coluna = 0; coluna < tabela->columnCount(); ++coluna) largura += tabela->columnWidth(coluna);
    QSize tamanho(largura, 520);
    if (const QScreen* ecra = screen()) tamanho = tamanho.boundedTo(ecra->availableGeometry().size() * 0.9);
    resize(tamanho);
}

QString JanelaResultadoLote::detalheEmpresa(int linha) const
{
    if (linha < 0 || linha >= resumo_.resultado.empresas.size()) return QString();
    const EmpresaLote& empresa = resumo_.resultado.empresas[linha];
    switch (empresa.desfecho) {
        case EmpresaLote::Desfecho::Declarada: {
            QString texto = QDir::toNativeSeparators(empresa.ficheiro);
            if (!empresa.avisos.vazio()) texto += u'\n' + empresa.avisos.texto();
            return texto;
        }
        case EmpresaLote::Desfecho::Falhou:
        case EmpresaLote::Desfecho::Retida:
            return empresa.falha.descricao;
        case EmpresaLote::Desfecho::NaoAlcancada:
            return QStringLiteral(
                "A execução foi interrompida antes de esta empresa ser declarada: nada foi "
                "gravado para ela.");
    }
    return QString();
}

void JanelaResultadoLote::guardar()
{
    const QString caminho = guardarResumo(
        this, resumo_.pasta, [this](const QString& c) { return gravarResumoLote(resumo_, c); },
        [this](const QString& texto) { avisar(this, texto); });
    if (caminho.isEmpty()) return;
    gravado->setText(QStringLiteral("Resumo gravado em: %1").arg(QDir::toNativeSeparators(caminho)));
    gravado->show();
}

}  // namespace m10
