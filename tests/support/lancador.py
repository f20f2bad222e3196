#!/usr/bin/env python3
"""Starts the support scripts of this folder for tests that cannot start them.

    lancador.py [--endereco 127.0.0.1] [--porta 0]

Tests that run under Wine cannot start the host's Python as a child of their
own: Wine gives a Unix program neither their pipes nor a handle to wait on.
They connect here instead (TCP, loopback only) and send one line, a JSON list:
the name of a script of this folder and its arguments. The script runs with
this interpreter; every line of its standard output goes back on the
connection and, when it ends, a last line "FIM <exit status>". When the test
closes the connection the script's standard input is closed and the script is
ended (SIGTERM, then SIGKILL), as a test does with its own child. The script's
standard error goes to this program's.

When listening it prints "PORTA <n>" on standard output; it ends on SIGTERM or
when its standard input closes.
"""

import argparse
import json
import os
import socketserver
import subprocess
import sys
import threading

from paragem import Paragem, sair

PASTA = os.path.dirname(os.path.abspath(__file__))
ESPERA_FIM = 5

# The scripts running now, ended with this program.
ativos = set()
trinco = threading.Lock()


class Pedido(socketserver.StreamRequestHandler):
    def handle(self):
        # A test that ends or is killed drops its connection at any moment:
        # nothing to report, the script is ended all the same.
        try:
            self._lancar()
        except OSError:
            pass

    def _lancar(self):
        linha = self.rfile.readline()
        try:
            pedido = json.loads(linha.decode("utf-8"))
            script, argumentos = pedido[0], [str(a) for a in pedido[1:]]
        except (ValueError, IndexError, TypeError):
            self.wfile.write(b"FIM 126\n")
            return
        # Only the scripts of this folder, by name.
        caminho = os.path.join(PASTA, os.path.basename(script))
        if os.path.basename(script) != script or not script.endswith(".py") or not os.path.isfile(caminho):
            print("lancador: script desconhecido: %r" % script, file=sys.stderr)
            self.wfile.write(b"FIM 127\n")
            return
        processo = subprocess.Popen([sys.executable, caminho] + argumentos, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE)
        with trinco:
            ativos.add(processo)

        def vigiar_ligacao():
            # Whatever the test sends, or its end: the end stops the script.
            try:
                while self.rfile.read1(4096):
                    pass
            except OSError:
                pass
            parar(processo)

        threading.Thread(target=vigiar_ligacao, daemon=True).start()
        try:
            for saida in processo.stdout:
                self.wfile.write(saida)
                self.wfile.flush()
            codigo = processo.wait()
            self.wfile.write(b"FIM %d\n" % codigo)
            self.wfile.flush()
        except OSError:
            pass
        finally:
            parar(processo)
            with trinco:
                ativos.discard(processo)


def parar(processo):
    if processo.poll() is not None:
        return
    try:
        processo.stdin.close()
    except OSError:
        pass
    processo.terminate()
    try:
        processo.wait(ESPERA_FIM)
    except subprocess.TimeoutExpired:
        processo.kill()
        processo.wait()


class Servidor(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    argumentos = argparse.ArgumentParser(description="Lança os scripts de apoio dos testes.")
    argumentos.add_argument("--endereco", default="127.0.0.1")
    argumentos.add_argument("--porta", type=int, default=0)
    opcoes = argumentos.parse_args()
    if not opcoes.endereco.startswith("127."):
        print("endereço fora de 127.0.0.0/8: %s" % opcoes.endereco, file=sys.stderr)
        return 2

    servidor = Servidor((opcoes.endereco, opcoes.porta), Pedido)
    paragem = Paragem()
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    print("PORTA %d" % servidor.server_address[1], flush=True)
    paragem.aguardar()
    servidor.shutdown()
    servidor.server_close()
    with trinco:
        restantes = list(ativos)
    for processo in restantes:
        parar(processo)
    sair(0)


if __name__ == "__main__":
    sys.exit(main())
