#!/usr/bin/env python3
"""The command line's Portuguese in a Windows console under Wine.

    wine_consola.py MODELO10_CLI_EXE

Wine shows a console program's console on the Unix terminal it was started
from: here a pseudo-terminal of this script's. In it, at each code page a
console in Portugal has (850, the default; 1252; 65001), runs

    cmd /c "chcp N & modelo10-cli.exe --help"          (standard output)
    cmd /c "chcp N & modelo10-cli.exe verificar X"     (standard error)

and checks that every word with an accent that the program writes through a
pipe (its UTF-8 bytes) shows whole on the terminal, and that nothing shows as
UTF-8 read one byte at a time ("nÃ£o").

What this proves: the text reaches Wine's console as text whatever its code
page, on both streams. What it cannot: how Windows' own console draws it
(its fonts), which Wine's stands in for.
"""

import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time

LIMITE = 300  # seconds; a loaded machine starts Wine slowly
PAGINAS = ("850", "1252", "65001")
# The terminal's cursor, colour and title sequences, which Wine's console
# writes between characters.
SEQUENCIA = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07")
ACENTUADA = re.compile(r"\w*[^\x00-\x7f]\w*")


def falhar(razao):
    print("wine_consola: " + razao, file=sys.stderr)
    sys.exit(1)


def no_terminal(argumentos):
    """Runs a Wine command in a terminal of its own: what the terminal showed."""
    mestre, escravo = os.openpty()
    # Wide and tall enough that no line wraps and nothing scrolls away.
    fcntl.ioctl(escravo, termios.TIOCSWINSZ, struct.pack("HHHH", 500, 250, 0, 0))
    # A terminal shows UTF-8; Wine writes the console in the locale's
    # character set (in plain C, "não" would show as "nao").
    ambiente = dict(os.environ, LC_ALL="C.UTF-8")
    processo = subprocess.Popen(argumentos, stdin=escravo, stdout=escravo, stderr=escravo, env=ambiente,
                                start_new_session=True)
    os.close(escravo)
    mostrado = bytearray()
    prazo = time.monotonic() + LIMITE
    try:
        # Until every holder of the terminal has let it go: the console is
        # drawn by a process of Wine's own, which may still be drawing once
        # the command has ended.
        while True:
            restante = prazo - time.monotonic()
            if restante <= 0:
                falhar("%s não terminou em %d s; o terminal mostrou: %r" % (argumentos, LIMITE, bytes(mostrado)))
            if not select.select([mestre], [], [], restante)[0]:
                continue
            try:
                bloco = os.read(mestre, 65536)
            except OSError:  # EIO: the other end is closed
                break
            if not bloco:
                break
            mostrado += bloco
    finally:
        os.close(mestre)
        if processo.poll() is None:
            processo.kill()
        processo.wait()
    return SEQUENCIA.sub(b"", bytes(mostrado)).decode("utf-8", "replace")


def por_pipe(argumentos):
    """The program's text as it writes it to a pipe: UTF-8."""
    r = subprocess.run(argumentos, stdin=subprocess.DEVNULL, capture_output=True, timeout=LIMITE)
    return (r.stdout + r.stderr).decode("utf-8")


def main():
    if len(sys.argv) != 2:
        falhar("uso: wine_consola.py MODELO10_CLI_EXE")
    programa = subprocess.run(["winepath", "-w", sys.argv[1]], capture_output=True, text=True,
                              timeout=LIMITE).stdout.strip()
    # Given to cmd as it is: a path with spaces would need quotes, which cmd
    # takes apart by rules of its own.
    if not programa or " " in programa:
        falhar("o caminho Windows de %s (%r) está vazio ou tem espaços." % (sys.argv[1], programa))
    comandos = {
        "a ajuda (saída normal)": ["--help"],
        "um erro (saída de erros)": ["verificar", "C:\\nao\\existe.txt"],
    }
    for nome, argumentos in comandos.items():
        esperado = por_pipe(["wine", programa] + argumentos)
        palavras = sorted(set(ACENTUADA.findall(esperado)))
        if "não" not in palavras:
            falhar("%s pelo pipe não diz \"não\": %r" % (nome, esperado))
        for pagina in PAGINAS:
            mostrado = no_terminal(["wine", "cmd", "/c", "chcp %s & %s %s" % (pagina, programa, " ".join(argumentos))])
            if "Ã" in mostrado or "Â" in mostrado:
                falhar("%s, na página de código %s, mostra UTF-8 lido byte a byte: %r" % (nome, pagina, mostrado))
            faltam = [p for p in palavras if p not in mostrado]
            if faltam:
                falhar("%s, na página de código %s, não mostra %s: %r" % (nome, pagina, faltam, mostrado))
        print("%s: %d palavras acentuadas inteiras nas páginas %s" % (nome, len(palavras), ", ".join(PAGINAS)))


main()
