#include "controls/CaixaMensagem.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>

namespace m10 {

namespace {

CaixaMensagem::Resposta& respostaAtual()
{
    static CaixaMensagem::Resposta resposta;
    return resposta;
}

// A line that is a path keeps its blanks: broken at one, it would read as
// two names.
QString textoParaMostrar(const QString& texto)
{
    static const QRegularExpression caminho(QStringLiteral(R"(^\s*(/|[A-Za-z]:[\\/]|\\\\))"));
    QStringList linhas = texto.split(u'\n');
    for (QString& linha : linhas) {
        if (caminho.match(linha).hasMatch()) linha.replace(u' ', QChar(0x00A0));
    }
    return linhas.join(u'\n');
}

// Wide enough for its whole title (and the frame's buttons beside it).
void larguraParaOTitulo(QMessageBox& caixa, const QString& titulo)
{
    auto* grelha = qobject_cast<QGridLayout*>(caixa.layout());
    if (!grelha) return;
    QFont letra = caixa.font();
    letra.setBold(true);
    const int largura = QFontMetrics(letra).horizontalAdvance(titulo) + 160;
    grelha->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                    grelha->rowCount(), 0, 1, grelha->columnCount());
}

void centrarNoEcra(QWidget& janela)
{
    const QScreen* ecra = QGuiApplication::primaryScreen();
    if (!ecra) return;
    QRect area = janela.frameGeometry();
    area.moveCenter(ecra->availableGeometry().center());
    janela.move(area.topLeft());
}

}  // namespace

QMessageBox::StandardButton CaixaMensagem::mostrar(QWidget* pai, const Mensagem& mensagem)
{
    if (const Resposta& resposta = respostaAtual()) return resposta(pai, mensagem);

    QMessageBox caixa(mensagem.icone, mensagem.titulo, textoParaMostrar(mensagem.texto),
                      mensagem.botoes == QMessageBox::NoButton ? QMessageBox::Ok : mensagem.botoes, pai);
    if (mensagem.omissao != QMessageBox::NoButton) caixa.setDefaultButton(mensagem.omissao);
    for (const auto& [botao, texto] : mensagem.textos) {
        if (QAbstractButton* b = caixa.button(botao)) b->setText(texto);
    }
    if (mensagem.escape != QMessageBox::NoButton) caixa.setEscapeButton(mensagem.escape);
    larguraParaOTitulo(caixa, mensagem.titulo);
    // A box with no window on the screen behind it goes to the middle of
    // the screen, not to a corner.
    if (!pai || !pai->isVisible()) QTimer::singleShot(0, &caixa, [&caixa] { centrarNoEcra(caixa); });
    caixa.exec();
    return caixa.standardButton(caixa.clickedButton());
}

void CaixaMensagem::definirResposta(Resposta resposta)
{
    respostaAtual() = std::move(resposta);
}

QMessageBox::StandardButton CaixaMensagem::botaoPorOmissao(const Mensagem& mensagem)
{
    if (mensagem.omissao != QMessageBox::NoButton) return mensagem.omissao;
    if (mensagem.botoes.testFlag(QMessageBox::Ok) || mensagem.botoes == QMessageBox::NoButton) {
        return QMessageBox::Ok;
    }
    // The lowest standard button the box has.
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        const auto botao = static_cast<QMessageBox::StandardButton>(bit);
        if (mensagem.botoes.testFlag(botao)) return botao;
    }
    return QMessageBox::Ok;
}

}  // namespace m10
