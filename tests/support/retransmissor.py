#!/usr/bin/env python3
"""A slow link in front of a server, for the benchmarks: what the server
sends reaches the client that much later, as across a distant network, and
the client's requests are counted.

    retransmissor.py --destino ADDRESS:PORT [--atraso-ms N] [--contagem FICHEIRO]
                     [--endereco 127.0.0.1]

Listens on a free port of a loopback address and prints "PORTA <n>"; each
connection is relayed to the destination, the server's bytes held back
--atraso-ms milliseconds (a round trip per request, as the stand-in's own
--atraso-ms gives). A request is what the client sends after the server last
spoke (TLS hides the packets themselves); their number, over every
connection, is kept in FICHEIRO. Serves until SIGTERM or until its standard
input closes.
"""

import argparse
import collections
import socket
import sys
import threading
import time

from paragem import Paragem, sair

BLOCO = 65536


class Contagem:
    def __init__(self, caminho):
        self._caminho = caminho
        self._trinco = threading.Lock()
        self._pedidos = 0

    def mais_um(self):
        with self._trinco:
            self._pedidos += 1
            if self._caminho:
                with open(self._caminho, "w") as ficheiro:
                    ficheiro.write("%d\n" % self._pedidos)


def fechar(*tomadas):
    for tomada in tomadas:
        try:
            tomada.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        tomada.close()


def retransmitir(cliente, destino, atraso, contagem):
    try:
        servidor = socket.create_connection(destino)
    except OSError:
        fechar(cliente)
        return
    for tomada in (cliente, servidor):
        tomada.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    # The client's turn to speak: what it sends then is a new request.
    vez_do_cliente = threading.Event()
    vez_do_cliente.set()
    pendentes = collections.deque()
    chegou = threading.Condition()

    def do_cliente():
        try:
            while True:
                dados = cliente.recv(BLOCO)
                if not dados:
                    break
                if vez_do_cliente.is_set():
                    vez_do_cliente.clear()
                    contagem.mais_um()
                servidor.sendall(dados)
        except OSError:
            pass
        fechar(cliente, servidor)

    def do_servidor():
        try:
            while True:
                dados = servidor.recv(BLOCO)
                with chegou:
                    pendentes.append((time.monotonic() + atraso, dados))
                    chegou.notify()
                if not dados:
                    break
        except OSError:
            with chegou:
                pendentes.append((time.monotonic(), b""))
                chegou.notify()

    def ao_cliente():
        try:
            while True:
                with chegou:
                    while not pendentes:
                        chegou.wait()
                    hora, dados = pendentes.popleft()
                espera = hora - time.monotonic()
                if espera > 0:
                    time.sleep(espera)
                if not dados:
                    break
                vez_do_cliente.set()
                cliente.sendall(dados)
        except OSError:
            pass
        fechar(cliente, servidor)

    for alvo in (do_cliente, do_servidor, ao_cliente):
        threading.Thread(target=alvo, daemon=True).start()


def main():
    argumentos = argparse.ArgumentParser(description="Uma ligação lenta à frente de um servidor.")
    argumentos.add_argument("--destino", required=True, help="ENDEREÇO:PORTA do servidor")
    argumentos.add_argument("--atraso-ms", type=float, default=0)
    argumentos.add_argument("--contagem")
    argumentos.add_argument("--endereco", default="127.0.0.1")
    opcoes = argumentos.parse_args()
    anfitriao, _, porta = opcoes.destino.rpartition(":")
    if not opcoes.endereco.startswith("127.") or not anfitriao.startswith("127."):
        print("endereço fora de 127.0.0.0/8", file=sys.stderr)
        return 2
    destino = (anfitriao, int(porta))
    contagem = Contagem(opcoes.contagem)

    escuta = socket.socket()
    escuta.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    escuta.bind((opcoes.endereco, 0))
    escuta.listen(64)
    paragem = Paragem()

    def aceitar():
        while True:
            try:
                cliente, _ = escuta.accept()
            except OSError:
                return
            retransmitir(cliente, destino, opcoes.atraso_ms / 1000.0, contagem)

    threading.Thread(target=aceitar, daemon=True).start()
    print("PORTA %d" % escuta.getsockname()[1], flush=True)
    paragem.aguardar()
    escuta.close()
    sair(0)


if __name__ == "__main__":
    sys.exit(main())
