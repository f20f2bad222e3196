/*
 * Lets the clerk pick a batch folder and refuses it before any work starts when it is no directory
 * or recusaPastaDeclaracoes objects.
 */
#include "gui/PastaLote.h"

#include "controls/DialogoFicheiro.h"
#include "platform/ficheiros/DestinoGravacao.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {

QString escolherPastaLote(QWidget* janela, const QString& pastaInicial,
                          const std::function<void(const QString&)>& avisar)
{
    DialogoFicheiro::Pedido pedido;
    pedido.pasta = true;
    pedido.titulo = QStringLiteral("Pasta das declarações");
    pedido.pastaInicial = pastaInicial;
    const QString pasta = DialogoFicheiro::abrir(janela, pedido);
    // An empty choice returns at once, with no warning.
    if (pasta.isEmpty()) return QString();
    if (!QFileInfo(pasta).isDir()) {
        avisar(QStringLiteral("%1 não é uma pasta.").arg(QDir::toNativeSeparators(pasta)));
        return QString();
    }
    // Any non-empty text from the check is the refusal shown to the clerk.
    if (const QString recusa = recusaPastaDeclaracoes(pasta); !recusa.isEmpty()) {
        avisar(recusa);
        return QString();
    }
    return pasta;
}

}  // namespace m10
