// The end of a run: the final message, the tax numbers that fail their check,
// and the conference report saved on request.

#include "declaration/AvisosNif.h"
#include "declaration/LinhasResumo.h"
#include "platform/controls/CaixaMensagem.h"
#include "platform/controls/DialogoFicheiro.h"
#include "platform/controls/GravacaoResumoConferencia.h"
#include "windows/frmImportacao.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {

namespace {

// What the clerk learns at the end: the run's message and, when a file was
// written, what it declares; its path on a line of its own.
QString MensagemFinal(const ResultadoDeclaracao& resultado, const CamposDeclaracao& dados,
                      const TotaisDeclaracao& totais)
{
    QString texto = resultado.mensagem();
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Escrito) return texto;
    texto += u'\n';
    for (const LinhaResumo& linha : LinhasResumo(dados, totais, resultado)) {
        texto += u'\n' + linha.rotulo + (linha.caminho ? QStringLiteral(":\n") : QStringLiteral(": ")) + linha.valor;
        if (linha.montante) texto += QStringLiteral(" €");
    }
    return texto;
}

}  // namespace

void frmImportacao::MostrarConclusao(const ResultadoDeclaracao& resultado, const CamposDeclaracao& campos)
{
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Escrito) {
        Avisa(QString(), resultado.mensagem(), 2);
        return;
    }
    QString texto = MensagemFinal(resultado, campos, totais_);
    if (const AvisosNif avisos = VerificarNifs(campos, totais_); !avisos.vazio())
        texto += u'\n' + avisos.texto();
    const ResumoConferencia resumo =
        ResumoConferencia::De(campos, totais_, resultado.declaradas, relogio_.hoje());

    // Enter still closes it, as the plain message did; the report is one
    // click away for as long as the box is open.
    CaixaMensagem::Mensagem mensagem;
    mensagem.icone = QMessageBox::Information;
    mensagem.titulo = QStringLiteral("Informação");
    mensagem.botoes = QMessageBox::Ok | QMessageBox::Save;
    mensagem.omissao = QMessageBox::Ok;
    mensagem.escape = QMessageBox::Ok;
    mensagem.textos = {{QMessageBox::Save, QStringLiteral("Guardar resumo…")}};
    QString guardado;
    for (;;) {
        mensagem.texto = texto;
        if (!guardado.isEmpty()) {
            mensagem.texto +=
                QStringLiteral("\nResumo gravado em:\n%1").arg(QDir::toNativeSeparators(guardado));
        }
        if (CaixaMensagem::Mostrar(this, mensagem) != QMessageBox::Save) return;
        if (const QString caminho = GuardarResumo(resumo); !caminho.isEmpty()) guardado = caminho;
    }
}

QString frmImportacao::GuardarResumo(const ResumoConferencia& resumo)
{
    DialogoFicheiro::Pedido pedido;
    pedido.titulo = QStringLiteral("Guardar resumo");
    pedido.pastaInicial = QFileInfo(resumo.ficheiro).absolutePath();
    pedido.filtro = QStringLiteral("PDF (*.pdf);;CSV, separado por ponto e vírgula (*.csv)");
    pedido.comoGuardar = true;
    const QString caminho = DialogoFicheiro::Abrir(this, pedido);
    if (caminho.isEmpty()) return QString();
    if (const Estado gravado = GravarResumoConferencia(resumo, caminho); !gravado) {
        Avisa(QString(), QStringLiteral("O resumo não foi gravado.\n%1").arg(gravado.falha().descricao), 2);
        return QString();
    }
    return caminho;
}

}  // namespace m10
