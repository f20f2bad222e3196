#!/usr/bin/env python3
"""A folder that takes no new file, as Windows says it, under Wine.

    wine_pasta_so_leitura.py MODELO10_CLI_EXE

The tests run as root, for whom no permission closes a folder, and Wine
keeps no access lists of its own: a folder marked immutable (chattr +i) is
one that refuses every new file, which Wine reports as Windows does a folder
the user may not write in (ERROR_ACCESS_DENIED). A declaration into it, and a
batch into it, are refused before any database is read, saying so; never
that the folder does not exist. The mark is taken off however this ends,
short of a kill.
"""

import os
import shutil
import subprocess
import sys
import tempfile

LIMITE = 300  # seconds; a loaded machine starts Wine slowly
SEM_PERMISSAO = "não tem permissão para escrever nessa pasta ou nesse ficheiro."


def falhar(razao):
    print("wine_pasta_so_leitura: " + razao, file=sys.stderr)
    sys.exit(1)


def windows(caminho):
    return "Z:" + caminho.replace("/", "\\")


def correr(programa, *argumentos):
    r = subprocess.run(["wine", programa] + list(argumentos), stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=LIMITE)
    return r.returncode, r.stdout.decode("utf-8").replace("\r\n", "\n"), r.stderr.decode("utf-8").replace(
        "\r\n", "\n")


def main():
    if len(sys.argv) != 2:
        falhar("uso: wine_pasta_so_leitura.py MODELO10_CLI_EXE")
    programa = sys.argv[1]
    raiz = tempfile.mkdtemp(prefix="modelo10-pasta-")
    fechada = os.path.join(raiz, "fechada")
    os.mkdir(fechada)
    try:
        estado, _, erros = correr(programa, "amostra", "--pasta", windows(os.path.join(raiz, "servidor")))
        if estado != 0:
            falhar("modelo10-cli amostra falhou (%d): %s" % (estado, erros))
        r = subprocess.run(["chattr", "+i", fechada], capture_output=True, text=True)
        if r.returncode != 0:
            falhar("chattr +i %s falhou (o teste precisa de root num sistema de ficheiros que o permita): %s"
                   % (fechada, r.stderr.strip()))
        servidor = "sqlite:" + windows(os.path.join(raiz, "servidor"))
        alvo = windows(os.path.join(fechada, "m10.txt"))
        casos = [
            ("uma declaração",
             ["--servidor", servidor, "--ano", "2025", "--ficheiro", alvo, "--base-dados", "EMPA"],
             "Não foi possível gravar o ficheiro \"%s\": não é possível escrever na pasta \"%s\": %s\n"
             "Nenhum ficheiro foi gravado.\n" % (alvo, windows(fechada), SEM_PERMISSAO)),
            ("um lote",
             ["lote", "--servidor", servidor, "--ano", "2025", "--pasta", windows(fechada)],
             "As declarações não podem ser gravadas: não é possível escrever na pasta \"%s\": %s\n"
             % (windows(fechada), SEM_PERMISSAO)),
        ]
        for nome, argumentos, esperado in casos:
            estado, saida, erros = correr(programa, *argumentos)
            if estado != 3 or not erros.startswith(esperado) or saida:
                falhar("%s numa pasta que recusa ficheiros: estado %d, saída %r, erros %r; esperava o estado 3 "
                       "e erros a começar por %r" % (nome, estado, saida, erros, esperado))
            if os.listdir(fechada):
                falhar("%s deixou %s na pasta fechada" % (nome, os.listdir(fechada)))
        print("Numa pasta que recusa ficheiros, a declaração e o lote dizem: %s" % SEM_PERMISSAO)
    finally:
        subprocess.run(["chattr", "-i", fechada], capture_output=True)
        shutil.rmtree(raiz, ignore_errors=True)


main()
