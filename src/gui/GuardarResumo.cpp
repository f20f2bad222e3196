/*
 * Runs the save chooser in a loop: each path the clerk picks goes to the caller's `gravar`, and
 * the first one saved is returned. A refusal is shown with its reason and the chooser reopens on
 * that folder and name. Cancelling returns an empty string.
 */
#include "gui/GuardarResumo.h"

#include "controls/CaixaMensagem.h"
#include "controls/DialogoFicheiro.h"

#include <QFileInfo>

namespace m10 {

QString guardarResumo(QWidget* pai, const QString& pastaInicial, const QString& nome,
                      const std::function<Estado(const QString& caminho)>& gravar)
{
    DialogoFicheiro::Pedido pedido;
    pedido.titulo = QStringLiteral("Guardar resumo");
    pedido.pastaInicial = pastaInicial;
    pedido.nome = nome;
    pedido.filtro = QStringLiteral("PDF (*.pdf);;CSV, separado por ponto e vírgula (*.csv)");
    pedido.comoGuardar = true;
    for (;;) {
        const QString caminho = DialogoFicheiro::abrir(pai, pedido);
        // An empty path from the chooser is taken as cancelled, the loop's only exit besides a
        // save.
        if (caminho.isEmpty()) return QString();
        const Estado gravado = gravar(caminho);
        if (gravado) return caminho;
        CaixaMensagem::mostrar(
            pai, {QMessageBox::Critical, QStringLiteral("Guardar resumo"),
                  QStringLiteral("O resumo não foi gravado.\n%1\nEscolha outro nome ou outra pasta.")
                      .arg(gravado.falha().descricao),
                  QMessageBox::Ok, QMessageBox::Ok});
        // Back where the clerk was, on the name refused, to mend it.
        const QFileInfo recusado(caminho);
        // Overwrites the request, so every later round starts from the last refused path, not from
        // `pastaInicial`.
        pedido.pastaInicial = recusado.absolutePath();
        pedido.nome = recusado.fileName();
    }
}

}  // namespace m10
