"""The NTLM messages of a Windows (integrated) login, as servidor_tds.py
takes one: the client's NEGOTIATE in LOGIN7's SSPI field, the server's
CHALLENGE in an SSPI token, the client's AUTHENTICATE in a packet of its own.

Only NTLMv2 is accepted: the response's NTProofStr must be the HMAC-MD5,
keyed with NTOWFv2 of the stored password, of the server's challenge and the
client's blob.
"""

import hmac
import os
import struct
import time

from md4 import md4

ASSINATURA = b"NTLMSSP\x00"
TIPO_NEGOTIATE = 1
TIPO_CHALLENGE = 2
TIPO_AUTHENTICATE = 3

# Unicode, target requested, NTLM, always sign, a domain target, extended
# session security, target information and version.
FLAGS_CHALLENGE = 0x00000001 | 0x00000004 | 0x00000200 | 0x00008000 | 0x00010000 | 0x00080000 \
    | 0x00800000 | 0x02000000

# Target information: the pairs (MsvAv...) a server sends about itself.
AV_FIM = 0
AV_COMPUTADOR_NETBIOS = 1
AV_DOMINIO_NETBIOS = 2
AV_COMPUTADOR_DNS = 3
AV_DOMINIO_DNS = 4
AV_HORA = 7

# 1601-01-01 to 1970-01-01, in the 100 ns steps of a Windows file time.
EPOCA_WINDOWS = 116444736000000000


class ErroNtlm(Exception):
    """The message is not one of NTLM's, or not the one expected."""


def ntowfv2(password, utilizador, dominio):
    """HMAC-MD5 keyed with MD4 of the password, over the user in capitals and the domain as given."""
    chave = md4(password.encode("utf-16-le"))
    return hmac.new(chave, (utilizador.upper() + dominio).encode("utf-16-le"), "md5").digest()


def _par(tipo, valor):
    return struct.pack("<HH", tipo, len(valor)) + valor


def ler_negotiate(dados):
    if len(dados) < 16 or dados[:8] != ASSINATURA or struct.unpack("<I", dados[8:12])[0] != TIPO_NEGOTIATE:
        raise ErroNtlm("o campo SSPI do LOGIN7 não tem uma mensagem NTLM NEGOTIATE")


def challenge(dominio, computador, desafio):
    """The CHALLENGE message for the server's 8-byte challenge `desafio`."""
    alvo = dominio.encode("utf-16-le")
    hora = struct.pack("<Q", EPOCA_WINDOWS + int(time.time() * 10000000))
    informacao = (_par(AV_DOMINIO_NETBIOS, alvo) + _par(AV_COMPUTADOR_NETBIOS, computador.encode("utf-16-le"))
                  + _par(AV_DOMINIO_DNS, dominio.lower().encode("utf-16-le"))
                  + _par(AV_COMPUTADOR_DNS, computador.lower().encode("utf-16-le"))
                  + _par(AV_HORA, hora) + _par(AV_FIM, b""))
    inicio = 56  # header, challenge, target information fields and version
    cabecalho = ASSINATURA + struct.pack("<I", TIPO_CHALLENGE)
    cabecalho += struct.pack("<HHI", len(alvo), len(alvo), inicio)
    cabecalho += struct.pack("<I", FLAGS_CHALLENGE) + desafio + b"\x00" * 8
    cabecalho += struct.pack("<HHI", len(informacao), len(informacao), inicio + len(alvo))
    cabecalho += bytes([10, 0]) + struct.pack("<H", 20348) + b"\x00\x00\x00\x0f"  # 10.0.20348, NTLM 15
    return cabecalho + alvo + informacao


class Autenticacao:
    """What an AUTHENTICATE message says: who logs in, and the NTLMv2 response."""

    def __init__(self, dominio, utilizador, estacao, resposta_nt):
        self.dominio = dominio
        self.utilizador = utilizador
        self.estacao = estacao
        self.resposta_nt = resposta_nt

    @property
    def nome(self):
        return "%s\\%s" % (self.dominio, self.utilizador)


def ler_authenticate(dados):
    if len(dados) < 64 or dados[:8] != ASSINATURA or struct.unpack("<I", dados[8:12])[0] != TIPO_AUTHENTICATE:
        raise ErroNtlm("o pacote SSPI não tem uma mensagem NTLM AUTHENTICATE")

    def campo(posicao):
        comprimento, _, deslocamento = struct.unpack("<HHI", dados[posicao:posicao + 8])
        if deslocamento + comprimento > len(dados):
            raise ErroNtlm("campo da mensagem AUTHENTICATE fora dela")
        return dados[deslocamento:deslocamento + comprimento]

    def texto(posicao):
        return campo(posicao).decode("utf-16-le", errors="replace")

    return Autenticacao(texto(28), texto(36), texto(44), campo(20))


def verificar(autenticacao, desafio, password):
    """Whether the NTLMv2 response was made with `password` for the server's `desafio`."""
    resposta = autenticacao.resposta_nt
    # An NTLMv1 response is 24 bytes; NTLMv2's is the 16-byte proof and a blob of at least 28.
    if len(resposta) < 16 + 28:
        return False
    chave = ntowfv2(password, autenticacao.utilizador, autenticacao.dominio)
    prova = hmac.new(chave, desafio + resposta[16:], "md5").digest()
    return hmac.compare_digest(prova, resposta[:16])


def novo_desafio():
    return os.urandom(8)
