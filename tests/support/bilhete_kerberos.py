#!/usr/bin/env python3
"""A clerk's ticket in the run's Kerberos domain (scripts/kerberos.sh, named by
M10_KERBEROS_PASTA, whose principals' password is M10_KERBEROS_PASSWORD), as
the clerk gets it: kinit, into a ticket cache of the test's own.

    bilhete_kerberos.py obter CACHE PRINCIPAL [VALIDADE]   prints "BILHETE"
    bilhete_kerberos.py expirado CACHE                     prints "EXPIRADO" or "VALIDO"

A script rather than the test's own child: a test whose code runs threads
starts no child under ThreadSanitizer (support/lancador.py runs this instead).
Ends with status 1, its reason on standard error, when kinit fails.
"""

import os
import subprocess
import sys


def ambiente(cache):
    variaveis = dict(os.environ)
    variaveis["KRB5_CONFIG"] = os.path.join(os.environ["M10_KERBEROS_PASTA"], "krb5.conf")
    variaveis["KRB5CCNAME"] = "FILE:" + cache
    return variaveis


def main():
    pedido, cache = sys.argv[1], sys.argv[2]
    if pedido == "obter":
        principal = sys.argv[3]
        validade = ["-l", sys.argv[4]] if len(sys.argv) > 4 else []
        kinit = subprocess.run(["kinit"] + validade + [principal], env=ambiente(cache), text=True,
                               input=os.environ["M10_KERBEROS_PASSWORD"] + "\n", capture_output=True)
        if kinit.returncode != 0:
            print("bilhete_kerberos: kinit %s falhou: %s" % (principal, kinit.stderr.strip()), file=sys.stderr)
            return 1
        print("BILHETE", flush=True)
    elif pedido == "expirado":
        klist = subprocess.run(["klist", "-s"], env=ambiente(cache), stdin=subprocess.DEVNULL)
        print("EXPIRADO" if klist.returncode != 0 else "VALIDO", flush=True)
    else:
        print("bilhete_kerberos: pedido desconhecido: %s" % pedido, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
