#!/usr/bin/env python3
"""Answers the SQL Server Resolution Protocol for the tests.

    respondedor_ssrp.py --endereco 127.X.Y.Z --instancia NOME:PORTA [--instancia ...]
                        [--servidor NOME] [--porta 1434]

Binds UDP port 1434 of one loopback address and prints "PRONTO" when ready.
CLNT_BCAST_EX (0x02) and CLNT_UCAST_EX (0x03) get every instance, in the order
given; CLNT_UCAST_INST (0x04) gets the named instance only (names ignore
case) and no answer when there is none, as the real service does. The server
name in the answers is the address itself unless --servidor says otherwise,
so that "ServerName\\Instance" from an answer can be connected to.
Exits on SIGTERM or when its standard input closes; exit code 3 when the
address is taken.
"""

import argparse
import errno
import socket
import struct
import sys
import threading

from paragem import Paragem, sair

CLNT_BCAST_EX = 0x02
CLNT_UCAST_EX = 0x03
CLNT_UCAST_INST = 0x04
SVR_RESP = 0x05

VERSAO = "15.0.2000.5"
ENDERECO_OCUPADO = 3


def descricao(servidor, nome, porta):
    return "ServerName;%s;InstanceName;%s;IsClustered;No;Version;%s;tcp;%d;;" % (servidor, nome, VERSAO, porta)


def resposta(texto):
    dados = texto.encode("ascii")
    return bytes([SVR_RESP]) + struct.pack("<H", len(dados)) + dados


def responder(pedido, servidor, instancias):
    """The answer to one datagram, or None."""
    if not pedido:
        return None
    if pedido[0] in (CLNT_BCAST_EX, CLNT_UCAST_EX):
        return resposta("".join(descricao(servidor, nome, porta) for nome, porta in instancias))
    if pedido[0] == CLNT_UCAST_INST:
        pedido_nome = pedido[1:].split(b"\x00", 1)[0].decode("ascii", errors="replace")
        for nome, porta in instancias:
            if nome.lower() == pedido_nome.lower():
                return resposta(descricao(servidor, nome, porta))
    return None


def instancia(texto):
    nome, _, porta = texto.rpartition(":")
    if not nome or not porta.isdigit() or not 0 < int(porta) < 65536:
        raise argparse.ArgumentTypeError("esperado NOME:PORTA, recebido %r" % texto)
    return nome, int(porta)


def main():
    argumentos = argparse.ArgumentParser(description="Respondedor SSRP de teste.")
    argumentos.add_argument("--endereco", required=True)
    argumentos.add_argument("--instancia", type=instancia, action="append", default=[])
    argumentos.add_argument("--servidor")
    argumentos.add_argument("--porta", type=int, default=1434)
    opcoes = argumentos.parse_args()

    if not opcoes.endereco.startswith("127."):
        print("endereço fora de 127.0.0.0/8: %s" % opcoes.endereco, file=sys.stderr)
        return 2
    servidor = opcoes.servidor or opcoes.endereco

    tomada = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        tomada.bind((opcoes.endereco, opcoes.porta))
    except OSError as e:
        print("não foi possível usar %s:%d: %s" % (opcoes.endereco, opcoes.porta, e), file=sys.stderr)
        return ENDERECO_OCUPADO if e.errno == errno.EADDRINUSE else 2

    paragem = Paragem()

    def servir():
        while True:
            try:
                pedido, origem = tomada.recvfrom(4096)
            except OSError:
                return
            saida = responder(pedido, servidor, opcoes.instancia)
            # Answers go back to the asker only, and only on loopback.
            if saida is not None and origem[0].startswith("127."):
                tomada.sendto(saida, origem)

    threading.Thread(target=servir, daemon=True).start()
    print("PRONTO", flush=True)
    paragem.aguardar()
    tomada.close()
    sair(0)


if __name__ == "__main__":
    sys.exit(main())
