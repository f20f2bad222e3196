/*
 * Hands CaixaMensagem and DialogoFicheiro handlers that answer from one static Estado, which the
 * other functions fill and read. ativar must run before any answer is queued, and both ativar and
 * desativar reset that state.
 */
#include "support/RespostasTeste.h"

#include <QQueue>

namespace m10::teste {

namespace {

struct Estado {
    QQueue<QMessageBox::StandardButton> respostas;
    QList<CaixaMensagem::Mensagem> mostradas;
    std::function<void(const CaixaMensagem::Mensagem&)> observador;
    std::optional<QString> proximoFicheiro;
    std::optional<QString> proximaPasta;
    std::optional<DialogoFicheiro::Pedido> ultimoPedido;
};

Estado& estado()
{
    static Estado e;
    return e;
}

}  // namespace

void RespostasTeste::ativar()
{
    estado() = Estado{};
    CaixaMensagem::definirResposta([](QWidget*, const CaixaMensagem::Mensagem& mensagem) {
        Estado& e = estado();
        e.mostradas.append(mensagem);
        if (e.observador) e.observador(mensagem);
        // Each box records itself and calls the observer before taking an answer; with an empty
        // queue, the box gets its default button.
        return e.respostas.isEmpty() ? CaixaMensagem::botaoPorOmissao(mensagem) : e.respostas.dequeue();
    });
    DialogoFicheiro::definirResposta([](QWidget*, const DialogoFicheiro::Pedido& pedido) {
        Estado& e = estado();
        e.ultimoPedido = pedido;
        // The request's pasta flag chooses which queued path answers. Each path is reset once
        // used, and an unset one gives an empty string, which means cancel.
        std::optional<QString>& proximo = pedido.pasta ? e.proximaPasta : e.proximoFicheiro;
        const QString caminho = proximo.value_or(QString());
        proximo.reset();
        return caminho;
    });
}

void RespostasTeste::desativar()
{
    estado() = Estado{};
    CaixaMensagem::definirResposta({});
    DialogoFicheiro::definirResposta({});
}

void RespostasTeste::definirProximaResposta(QMessageBox::StandardButton resposta)
{
    estado().respostas.enqueue(resposta);
}

QList<CaixaMensagem::Mensagem> RespostasTeste::mostradas()
{
    return estado().mostradas;
}

void RespostasTeste::limparMostradas()
{
    estado().mostradas.clear();
}

void RespostasTeste::aoMostrar(std::function<void(const CaixaMensagem::Mensagem&)> observador)
{
    estado().observador = std::move(observador);
}

void RespostasTeste::definirProximoFicheiro(const QString& caminho)
{
    estado().proximoFicheiro = caminho;
}

void RespostasTeste::definirProximaPasta(const QString& caminho)
{
    estado().proximaPasta = caminho;
}

std::optional<DialogoFicheiro::Pedido> RespostasTeste::ultimoPedido()
{
    return estado().ultimoPedido;
}

}  // namespace m10::teste
