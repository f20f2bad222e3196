/*
 * Reads the stored encryption mode and query time limit, and mends each one that does not read. A
 * value that reads goes straight into `propostas`. A value that fails shows its failure in a
 * message box, puts the clerk's choice or the default into `propostas`, and adds a key and text to
 * the returned list for the caller to write. Cancelling either box returns nothing; `propostas`
 * may by then already hold the encryption answer. The list is empty when both values read.
 */
#include "startup/CorrecaoValoresAMao.h"

#include "controls/CaixaMensagem.h"
#include "platform/definicoes/DefinicoesGuardadas.h"

namespace m10 {

std::optional<QList<std::pair<QString, QString>>> corrigirValoresAMao(const FicheiroConfiguracao& ficheiro,
                                                                      DefinicoesLigacao& propostas)
{
    QList<std::pair<QString, QString>> correcoes;
    if (const Resultado<ModoEncriptacao> encriptacao = lerEncriptacaoGuardada(ficheiro); encriptacao) {
        propostas.encriptacao = *encriptacao;
    } else {
        CaixaMensagem::Mensagem pergunta;
        pergunta.icone = QMessageBox::Warning;
        pergunta.titulo = QStringLiteral("Modelo 10");
        pergunta.texto = encriptacao.falha().descricao +
                         QStringLiteral(
                             "\nEscolha a encriptação da ligação ao servidor: Obrigatória (sempre "
                             "cifrada, com o certificado do servidor verificado) ou Opcional "
                             "(cifrada quando o servidor o pede).");
        // Yes and No are relabelled as the two modes and Cancel as "Sair"; Escape and the window
        // frame map to Cancel, so closing the box quits.
        pergunta.botoes = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        pergunta.omissao = QMessageBox::Yes;
        pergunta.escape = QMessageBox::Cancel;
        pergunta.textos = {{QMessageBox::Yes, QStringLiteral("Obrigatória")},
                           {QMessageBox::No, QStringLiteral("Opcional")},
                           {QMessageBox::Cancel, QStringLiteral("Sair")}};
        const QMessageBox::StandardButton escolha = CaixaMensagem::mostrar(nullptr, pergunta);
        if (escolha == QMessageBox::Cancel) return std::nullopt;
        propostas.encriptacao =
            escolha == QMessageBox::Yes ? ModoEncriptacao::Obrigatoria : ModoEncriptacao::Opcional;
        // The chosen mode is written in the stored text form under the encryption key, so the next
        // start reads it without asking.
        correcoes.append({ChaveEncriptacao.toString(), escolha == QMessageBox::Yes
                                                           ? TextoEncriptacaoObrigatoria.toString()
                                                           : TextoEncriptacaoOpcional.toString()});
    }
    if (const Resultado<int> limite = lerTempoLimiteGuardado(ficheiro); limite) {
        propostas.tempoLimiteConsulta = *limite;
    } else {
        CaixaMensagem::Mensagem aviso;
        aviso.icone = QMessageBox::Warning;
        aviso.titulo = QStringLiteral("Modelo 10");
        aviso.texto = limite.falha().descricao +
                      QStringLiteral(
                          "\nAo confirmar o servidor, o tempo limite das consultas volta a ser o "
                          "de omissão, %1 segundos.")
                          .arg(TempoLimiteConsultaOmissao);
        aviso.botoes = QMessageBox::Ok | QMessageBox::Cancel;
        aviso.omissao = QMessageBox::Ok;
        aviso.escape = QMessageBox::Cancel;
        aviso.textos = {{QMessageBox::Cancel, QStringLiteral("Sair")}};
        // Ok is the only way on, and it accepts the default time limit.
        if (CaixaMensagem::mostrar(nullptr, aviso) == QMessageBox::Cancel) return std::nullopt;
        propostas.tempoLimiteConsulta = TempoLimiteConsultaOmissao;
        // An empty value reads as the default.
        correcoes.append({ChaveTempoLimiteConsulta.toString(), QString()});
    }
    return correcoes;
}

}  // namespace m10
