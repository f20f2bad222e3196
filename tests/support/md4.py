#!/usr/bin/env python3
"""MD4 (RFC 1320), which NTLM hashes a password with.

Python's hashlib offers it only where OpenSSL's legacy provider is loaded,
which Debian 12 does not do: the stand-in SQL Server computes it here.

    md4.py      checks the RFC's test vectors and ends with status 0 when all match
"""

import struct
import sys


def _rodar(x, n):
    x &= 0xFFFFFFFF
    return ((x << n) | (x >> (32 - n))) & 0xFFFFFFFF


def md4(dados):
    """The 16-byte MD4 digest of the bytes given."""
    mensagem = bytes(dados)
    comprimento_bits = (8 * len(mensagem)) & 0xFFFFFFFFFFFFFFFF
    mensagem += b"\x80" + b"\x00" * ((55 - len(mensagem)) % 64) + struct.pack("<Q", comprimento_bits)
    a, b, c, d = 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476

    f = lambda x, y, z: (x & y) | (~x & z)  # noqa: E731
    g = lambda x, y, z: (x & y) | (x & z) | (y & z)  # noqa: E731
    h = lambda x, y, z: x ^ y ^ z  # noqa: E731

    for inicio in range(0, len(mensagem), 64):
        x = struct.unpack("<16I", mensagem[inicio:inicio + 64])
        aa, bb, cc, dd = a, b, c, d
        # Round 1.
        for k in range(0, 16, 4):
            a = _rodar(a + f(b, c, d) + x[k], 3)
            d = _rodar(d + f(a, b, c) + x[k + 1], 7)
            c = _rodar(c + f(d, a, b) + x[k + 2], 11)
            b = _rodar(b + f(c, d, a) + x[k + 3], 19)
        # Round 2.
        for k in range(4):
            a = _rodar(a + g(b, c, d) + x[k] + 0x5A827999, 3)
            d = _rodar(d + g(a, b, c) + x[k + 4] + 0x5A827999, 5)
            c = _rodar(c + g(d, a, b) + x[k + 8] + 0x5A827999, 9)
            b = _rodar(b + g(c, d, a) + x[k + 12] + 0x5A827999, 13)
        # Round 3.
        for k in (0, 2, 1, 3):
            a = _rodar(a + h(b, c, d) + x[k] + 0x6ED9EBA1, 3)
            d = _rodar(d + h(a, b, c) + x[k + 8] + 0x6ED9EBA1, 9)
            c = _rodar(c + h(d, a, b) + x[k + 4] + 0x6ED9EBA1, 11)
            b = _rodar(b + h(c, d, a) + x[k + 12] + 0x6ED9EBA1, 15)
        a = (a + aa) & 0xFFFFFFFF
        b = (b + bb) & 0xFFFFFFFF
        c = (c + cc) & 0xFFFFFFFF
        d = (d + dd) & 0xFFFFFFFF
    return struct.pack("<4I", a, b, c, d)


# RFC 1320, appendix A.5.
VETORES_RFC = [
    (b"", "31d6cfe0d16ae931b73c59d7e0c089c0"),
    (b"a", "bde52cb31de33e46245e05fbdbd6fb24"),
    (b"abc", "a448017aaf21d8525fc10ae87aa6729d"),
    (b"message digest", "d9130a8164549fe818874806e1c7014b"),
    (b"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"),
    (b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "043f8582f241db351ce627e153e7f0e4"),
    (b"1234567890" * 8, "e33b4ddc9c38f2199c3e7b164fcc0536"),
]


def verificar():
    """The RFC's vectors; the names of those that do not match."""
    return [repr(entrada) for entrada, esperado in VETORES_RFC if md4(entrada).hex() != esperado]


if __name__ == "__main__":
    falhados = verificar()
    for falhado in falhados:
        print("md4: o vetor %s não dá o resultado do RFC 1320" % falhado, file=sys.stderr)
    print("md4: %d de %d vetores do RFC 1320 certos" % (len(VETORES_RFC) - len(falhados), len(VETORES_RFC)))
    sys.exit(1 if falhados else 0)
