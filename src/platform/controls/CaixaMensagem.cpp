/*
 * Shows message boxes and a file-name dialog, with a test mode that replaces both with scripted
 * answers. One process-wide EstadoTeste holds the switch, the queue of button answers, the record
 * of boxes shown, an observer, the next file path and the last dialog request. ModoTeste resets
 * all of it, so answers queued before that call are lost. A real box keeps path lines whole, is
 * made wide enough for its title, and is centred when it has no visible parent. The dialog is
 * save-style, and its extension follows the chosen filter when it is asked to act as a save.
 */
#include "platform/controls/CaixaMensagem.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QQueue>

namespace m10 {

namespace {

struct EstadoTeste {
    bool ativo = false;
    QQueue<QMessageBox::StandardButton> respostas;
    QList<CaixaMensagem::Mensagem> mostradas;
    std::function<void(const CaixaMensagem::Mensagem&)> observador;

    std::optional<QString> proximoFicheiro;
    std::optional<DialogoFicheiro::Pedido> ultimoPedido;
};

// A function-local static, built on first use and shared by every caller.
EstadoTeste& estado()
{
    static EstadoTeste e;
    return e;
}

QMessageBox::StandardButton respostaPorOmissao(const CaixaMensagem::Mensagem& mensagem)
{
    if (mensagem.omissao != QMessageBox::NoButton) return mensagem.omissao;
    // An empty button set counts as Ok, matching the real box, which shows Ok in that case.
    if (mensagem.botoes.testFlag(QMessageBox::Ok) || mensagem.botoes == QMessageBox::NoButton) {
        return QMessageBox::Ok;
    }
    // The lowest standard button the box has.
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        // bit runs through the single-bit values from lowest to highest and stops when the shift
        // overflows to zero. With Yes|No and no default, Yes (0x4000) comes before No (0x10000).
        const auto botao = static_cast<QMessageBox::StandardButton>(bit);
        if (mensagem.botoes.testFlag(botao)) return botao;
    }
    return QMessageBox::Ok;
}

// A line that is a path keeps its blanks: broken at one, it would read as
// two names.
QString TextoParaMostrar(const QString& texto)
{
    // Matches lines that start, after any blanks, with "/", a drive such as "C:\" or "C:/", or
    // "\\". Their spaces become no-break spaces, so "C:\Minhas Contas\a.db" is never split at the
    // space.
    static const QRegularExpression caminho(QStringLiteral(R"(^\s*(/|[A-Za-z]:[\\/]|\\\\))"));
    QStringList linhas = texto.split(u'\n');
    for (QString& linha : linhas) {
        if (caminho.match(linha).hasMatch()) linha.replace(u' ', QChar(0x00A0));
    }
    return linhas.join(u'\n');
}

// Wide enough for its whole title (and the frame's buttons beside it).
void LarguraParaOTitulo(QMessageBox& caixa, const QString& titulo)
{
    auto* grelha = qobject_cast<QGridLayout*>(caixa.layout());
    if (!grelha) return;
    QFont letra = caixa.font();
    letra.setBold(true);
    // The extra 160 pixels leave room for the frame's buttons. The spacer goes in a new bottom row
    // spanning all columns, so it sets a minimum width without adding height.
    const int largura = QFontMetrics(letra).horizontalAdvance(titulo) + 160;
    grelha->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grelha->rowCount(),
                    0, 1, grelha->columnCount());
}

void CentrarNoEcra(QWidget& janela)
{
    const QScreen* ecra = QGuiApplication::primaryScreen();
    if (!ecra) return;
    QRect area = janela.frameGeometry();
    area.moveCenter(ecra->availableGeometry().center());
    janela.move(area.topLeft());
}

}  // namespace

QMessageBox::StandardButton CaixaMensagem::Mostrar(QWidget* pai, const Mensagem& mensagem)
{
    EstadoTeste& e = estado();
    if (e.ativo) {
        e.mostradas.append(mensagem);
        if (e.observador) e.observador(mensagem);
        // Queued answers are used first, in order. Once the queue is empty, each box gets its
        // default answer. The observer has already seen the box by then.
        return e.respostas.isEmpty() ? respostaPorOmissao(mensagem) : e.respostas.dequeue();
    }

    QMessageBox caixa(mensagem.icone, mensagem.titulo, TextoParaMostrar(mensagem.texto),
                      mensagem.botoes == QMessageBox::NoButton ? QMessageBox::Ok : mensagem.botoes, pai);
    if (mensagem.omissao != QMessageBox::NoButton) caixa.setDefaultButton(mensagem.omissao);
    for (const auto& [botao, texto] : mensagem.textos) {
        // Only the label changes, and the box still returns the standard button. A label for a
        // button the box lacks is ignored.
        if (QAbstractButton* b = caixa.button(botao)) b->setText(texto);
    }
    if (mensagem.escape != QMessageBox::NoButton) caixa.setEscapeButton(mensagem.escape);
    LarguraParaOTitulo(caixa, mensagem.titulo);
    // A box with no window on the screen behind it goes to the middle of
    // the screen, not to a corner.
    if (!pai || !pai->isVisible()) QTimer::singleShot(0, &caixa, [&caixa] { CentrarNoEcra(caixa); });
    // The zero-delay timer fires inside the event loop that exec runs, so the centring uses the
    // box's shown size.
    caixa.exec();
    return caixa.standardButton(caixa.clickedButton());
}

void CaixaMensagem::ModoTeste(bool ativo)
{
    EstadoTeste& e = estado();
    // Clears the queue, the record, the observer, the next file and the last request, whichever
    // way the switch is set.
    e = EstadoTeste{};
    e.ativo = ativo;
}

void CaixaMensagem::DefinirProximaResposta(QMessageBox::StandardButton resposta)
{
    estado().respostas.enqueue(resposta);
}

QList<CaixaMensagem::Mensagem> CaixaMensagem::Mostradas()
{
    return estado().mostradas;
}

void CaixaMensagem::LimparMostradas()
{
    // Only the record is cleared; queued answers and the observer stay.
    estado().mostradas.clear();
}

void CaixaMensagem::AoMostrar(std::function<void(const Mensagem&)> observador)
{
    estado().observador = std::move(observador);
}

QString DialogoFicheiro::Abrir(QWidget* pai, const Pedido& pedido)
{
    EstadoTeste& e = estado();
    e.ultimoPedido = pedido;
    // A path set with DefinirProximaResposta is used once, even when test mode is off. In test
    // mode without one, the answer is empty, as for a cancelled dialog. The request is recorded in
    // every case.
    if (e.proximoFicheiro || e.ativo) {
        const QString caminho = e.proximoFicheiro.value_or(QString());
        e.proximoFicheiro.reset();
        return caminho;
    }

    // A save-style dialog, so that the name of a file that does not exist yet
    // can be typed; an existing file is replaced without a question.
    QFileDialog dialogo(pai);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // Overwrite is confirmed only when the dialog acts as a save.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !pedido.comoGuardar);
    if (!pedido.titulo.isEmpty()) dialogo.setWindowTitle(pedido.titulo);
    if (!pedido.pastaInicial.isEmpty()) dialogo.setDirectory(pedido.pastaInicial);
    dialogo.setNameFilter(pedido.filtro);
    if (pedido.comoGuardar) {
        // The extension of the type chosen: "PDF (*.pdf)" gives "pdf".
        const auto sufixo = [](const QString& filtro) {
            const qsizetype inicio = filtro.indexOf(QStringLiteral("*."));
            const qsizetype fim = filtro.indexOf(u')', inicio);
            // For "PDF (*.pdf)", inicio is 5 and fim is 10, so mid(7, 3) gives "pdf". A filter
            // with no "*." or no ")" after it gives no suffix.
            return inicio < 0 || fim < 0 ? QString() : filtro.mid(inicio + 2, fim - inicio - 2);
        };
        dialogo.setDefaultSuffix(sufixo(dialogo.selectedNameFilter()));
        // Changing the filter updates the suffix, so a typed bare name gets the extension of the
        // type now chosen.
        QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo,
                         [&dialogo, sufixo](const QString& filtro) { dialogo.setDefaultSuffix(sufixo(filtro)); });
    }
    dialogo.selectFile(QString());
    if (dialogo.exec() != QDialog::Accepted) return QString();
    const QStringList escolhidos = dialogo.selectedFiles();
    // A cancelled dialog, or one with no selection, gives an empty path.
    return escolhidos.isEmpty() ? QString() : escolhidos.first();
}

void DialogoFicheiro::DefinirProximaResposta(const QString& caminho)
{
    // Consumed by the next Abrir, which then clears it.
    estado().proximoFicheiro = caminho;
}

std::optional<DialogoFicheiro::Pedido> DialogoFicheiro::UltimoPedido()
{
    return estado().ultimoPedido;
}

}  // namespace m10
