#!/usr/bin/env python3
"""A T-SQL engine of one test's own, for what the run's shared one cannot
show: a whole server (only the test's databases beside the system ones), a
server without TLS, a server stopped in the middle of a run.

    motor_tsql.py [--sem-cifra]

Starts a cluster with scripts/babelfish.sh in a temporary folder (the engine
installed where MODELO10_BABELFISH says, /opt/babelfish by default) and prints
"SERVIDOR ADDRESS,PORT LOGIN PASSWORD" when it takes logins, or ends with
status 1 when it could not start (its reasons on standard error). It serves
until SIGTERM or until its standard input closes; then the server is stopped
as a service is, its sessions ended, and its folder removed.
"""

import argparse
import os
import subprocess
import sys
import tempfile

from paragem import Paragem, sair

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "babelfish.sh")


def main():
    argumentos = argparse.ArgumentParser(description="Um motor T-SQL só para um teste.")
    argumentos.add_argument("--sem-cifra", action="store_true", help="sem TLS")
    opcoes = argumentos.parse_args()

    paragem = Paragem()
    pasta = tempfile.mkdtemp(prefix="modelo10-motor-")
    comando = ["bash", SCRIPT, "iniciar", pasta] + (["--sem-cifra"] if opcoes.sem_cifra else [])
    arranque = subprocess.run(comando, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    linha = arranque.stdout.strip().splitlines()[-1:] if arranque.stdout else []
    parar = ["bash", SCRIPT, "parar", pasta]
    if arranque.returncode != 0 or not linha or not linha[0].startswith("SERVIDOR "):
        subprocess.run(parar, stdin=subprocess.DEVNULL)
        print("motor_tsql: o motor não arrancou", file=sys.stderr)
        sair(1)
    print(linha[0], flush=True)
    paragem.aguardar()
    subprocess.run(parar, stdin=subprocess.DEVNULL)
    sair(0)


if __name__ == "__main__":
    sys.exit(main())
