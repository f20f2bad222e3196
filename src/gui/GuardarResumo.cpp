#include "gui/GuardarResumo.h"

#include "controls/DialogoFicheiro.h"

namespace m10 {

QString guardarResumo(QWidget* pai, const QString& pastaInicial,
                      const std::function<Estado(const QString& caminho)>& gravar,
                      const std::function<void(const QString& texto)>& avisar)
{
    DialogoFicheiro::Pedido pedido;
    pedido.titulo = QStringLiteral("Guardar resumo");
    pedido.pastaInicial = pastaInicial;
    pedido.filtro = QStringLiteral("PDF (*.pdf);;CSV, separado por ponto e vírgula (*.csv)");
    pedido.comoGuardar = true;
    const QString caminho = DialogoFicheiro::abrir(pai, pedido);
    if (caminho.isEmpty()) return QString();
    if (const Estado gravado = gravar(caminho); !gravado) {
        avisar(QStringLiteral("O resumo não foi gravado.\n%1").arg(gravado.falha().descricao));
        return QString();
    }
    return caminho;
}

}  // namespace m10
