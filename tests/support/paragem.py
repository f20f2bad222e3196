"""How the support scripts of this folder stop: on SIGTERM or SIGINT, or
when their standard input closes, so that a test that dies never leaves one
behind.

    paragem = Paragem()   # first, before the script says it is ready
    ...
    paragem.aguardar()    # then serve until told to stop
    ...                   # the script's own cleaning up
    sair(0)
"""

import os
import signal
import sys
import threading


class Paragem:
    def __init__(self):
        self._terminar = threading.Event()
        signal.signal(signal.SIGTERM, lambda *_: self._terminar.set())
        signal.signal(signal.SIGINT, lambda *_: self._terminar.set())
        threading.Thread(target=self._vigiar_entrada, daemon=True).start()

    def _vigiar_entrada(self):
        entrada = sys.stdin.buffer
        ler = entrada.read1 if hasattr(entrada, "read1") else entrada.read
        while ler(4096):
            pass
        self._terminar.set()

    def aguardar(self):
        # A bounded wait: Python runs a signal's handler only between them.
        while not self._terminar.wait(0.5):
            pass


def sair(codigo):
    """Ends the script at once. A normal exit would wait for the threads still
    blocked in a read (standard input, a client's socket), and Python aborts
    on the one holding standard input."""
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(codigo)
