#!/usr/bin/env python3
"""A T-SQL engine of one test's own, for what the run's shared one cannot
show: a whole server (only the test's databases beside the system ones), a
server without TLS, a server stopped in the middle of a run, a server of the
run's Kerberos domain (scripts/kerberos.sh) whose key is not the domain's.

    motor_tsql.py [--sem-cifra] [--chave-kerberos-alheia PASTA_DOMINIO]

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
KERBEROS = os.path.join(os.path.dirname(SCRIPT), "kerberos.sh")


def main():
    argumentos = argparse.ArgumentParser(description="Um motor T-SQL só para um teste.")
    argumentos.add_argument("--sem-cifra", action="store_true", help="sem TLS")
    argumentos.add_argument("--chave-kerberos-alheia", metavar="PASTA_DOMINIO",
                            help="em localhost, no domínio Kerberos dessa pasta, com outra chave")
    opcoes = argumentos.parse_args()

    paragem = Paragem()
    pasta = tempfile.mkdtemp(prefix="modelo10-motor-")
    comando = ["bash", SCRIPT, "iniciar", pasta] + (["--sem-cifra"] if opcoes.sem_cifra else [])
    if opcoes.chave_kerberos_alheia:
        comando.append("--local")
    arranque = subprocess.run(comando, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    linha = arranque.stdout.strip().splitlines()[-1:] if arranque.stdout else []
    parar = ["bash", SCRIPT, "parar", pasta]
    if arranque.returncode != 0 or not linha or not linha[0].startswith("SERVIDOR "):
        subprocess.run(parar, stdin=subprocess.DEVNULL)
        print("motor_tsql: o motor não arrancou", file=sys.stderr)
        sair(1)
    linha = linha[0]
    if opcoes.chave_kerberos_alheia:
        _, _, utilizador, password = linha.split(" ", 3)
        kerberizar = ["bash", KERBEROS, "kerberizar", opcoes.chave_kerberos_alheia, pasta, utilizador,
                      password, "--chave-alheia"]
        dominio = subprocess.run(kerberizar, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        nome = dominio.stdout.strip().splitlines()[-1:] if dominio.stdout else []
        if dominio.returncode != 0 or not nome or not nome[0].startswith("SERVIDOR "):
            subprocess.run(parar, stdin=subprocess.DEVNULL)
            print("motor_tsql: o motor não entrou no domínio Kerberos", file=sys.stderr)
            sair(1)
        linha = " ".join([nome[0], utilizador, password])
    print(linha, flush=True)
    paragem.aguardar()
    subprocess.run(parar, stdin=subprocess.DEVNULL)
    sair(0)


if __name__ == "__main__":
    sys.exit(main())
