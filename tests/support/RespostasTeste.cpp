#include "support/RespostasTeste.h"

#include <QQueue>

namespace m10::teste {

namespace {

struct Estado {
    QQueue<QMessageBox::StandardButton> respostas;
    QList<CaixaMensagem::Mensagem> mostradas;
    std::function<void(const CaixaMensagem::Mensagem&)> observador;
    std::optional<QString> proximoFicheiro;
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
        return e.respostas.isEmpty() ? CaixaMensagem::botaoPorOmissao(mensagem) : e.respostas.dequeue();
    });
    DialogoFicheiro::definirResposta([](QWidget*, const DialogoFicheiro::Pedido& pedido) {
        Estado& e = estado();
        e.ultimoPedido = pedido;
        const QString caminho = e.proximoFicheiro.value_or(QString());
        e.proximoFicheiro.reset();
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

std::optional<DialogoFicheiro::Pedido> RespostasTeste::ultimoPedido()
{
    return estado().ultimoPedido;
}

}  // namespace m10::teste
