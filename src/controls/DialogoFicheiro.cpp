/*
 * Shows a Qt file dialog for a folder or for a file to write, unless an answerer set through
 * definirResposta replies instead. Both modes end in escolhido, which runs the dialog modally and
 * returns the first selected path or an empty text.
 */
#include "controls/DialogoFicheiro.h"

#include <QFileDialog>

namespace m10 {

namespace {

DialogoFicheiro::Resposta& respostaAtual()
{
    static DialogoFicheiro::Resposta resposta;
    return resposta;
}

QString escolhido(QFileDialog& dialogo)
{
    // Cancelling and accepting with nothing selected both return the empty text.
    if (dialogo.exec() != QDialog::Accepted) return QString();
    const QStringList escolhidos = dialogo.selectedFiles();
    return escolhidos.isEmpty() ? QString() : escolhidos.first();
}

}  // namespace

QString DialogoFicheiro::abrir(QWidget* pai, const Pedido& pedido)
{
    if (const Resposta& resposta = respostaAtual()) return resposta(pai, pedido);

    QFileDialog dialogo(pai);
    if (!pedido.titulo.isEmpty()) dialogo.setWindowTitle(pedido.titulo);
    if (!pedido.pastaInicial.isEmpty()) dialogo.setDirectory(pedido.pastaInicial);
    if (pedido.pasta) {
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        return escolhido(dialogo);
    }

    // A save-style dialog, so that the name of a file that does not exist yet
    // can be typed; an existing file is replaced without a question.
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is suppressed unless comoGuardar is set.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !pedido.comoGuardar);
    dialogo.setNameFilter(pedido.filtro);
    if (pedido.comoGuardar) {
        // The extension of the type chosen: "PDF (*.pdf)" gives "pdf".
        const auto sufixo = [](const QString& filtro) {
            // For "PDF (*.pdf)", inicio is 5 and fim is 10, so mid(7, 3) gives "pdf". A filter
            // without "*." or without a closing parenthesis gives no suffix.
            const qsizetype inicio = filtro.indexOf(QStringLiteral("*."));
            const qsizetype fim = filtro.indexOf(u')', inicio);
            return inicio < 0 || fim < 0 ? QString() : filtro.mid(inicio + 2, fim - inicio - 2);
        };
        dialogo.setDefaultSuffix(sufixo(dialogo.selectedNameFilter()));
        // Choosing another filter in the dialog updates the default suffix to match it.
        QObject::connect(
            &dialogo, &QFileDialog::filterSelected, &dialogo,
            [&dialogo, sufixo](const QString& filtro) { dialogo.setDefaultSuffix(sufixo(filtro)); });
    }
    dialogo.selectFile(pedido.nome);
    return escolhido(dialogo);
}

void DialogoFicheiro::definirResposta(Resposta resposta)
{
    respostaAtual() = std::move(resposta);
}

}  // namespace m10
