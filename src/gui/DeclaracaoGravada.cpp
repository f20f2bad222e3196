#include "gui/DeclaracaoGravada.h"

#include "controls/CaixaMensagem.h"
#include "declaration/execucao/ResumoConferencia.h"
#include "gui/GuardarResumo.h"
#include "gui/MensagemFinal.h"
#include "report/GravacaoResumoConferencia.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {
namespace {

// Asks where and saves the report there; the path saved, or empty.
QString guardarResumoDe(QWidget* janela, const ResumoConferencia& resumo)
{
    const QFileInfo declaracao(resumo.ficheiro);
    return m10::guardarResumo(
        janela, declaracao.absolutePath(), declaracao.completeBaseName() + QStringLiteral("-resumo.pdf"),
        [&resumo](const QString& caminho) { return gravarResumoConferencia(resumo, caminho); });
}

}  // namespace

void mostrarDeclaracaoGravada(QWidget* janela, const ResultadoDeclaracao& resultado,
                              const CamposDeclaracao& campos, const TotaisDeclaracao& totais, QDate hoje)
{
    QString texto = mensagemFinal(resultado, campos, totais);
    if (!resultado.avisos.vazio()) texto += u'\n' + resultado.avisos.texto();
    const ResumoConferencia resumo = ResumoConferencia::de(campos, totais, resultado.declaradas, hoje);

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
        if (CaixaMensagem::mostrar(janela, mensagem) != QMessageBox::Save) return;
        if (const QString caminho = guardarResumoDe(janela, resumo); !caminho.isEmpty()) guardado = caminho;
    }
}

}  // namespace m10
