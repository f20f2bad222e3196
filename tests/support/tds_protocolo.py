"""Wire format of the TDS 7.1-7.4 subset that servidor_tds.py speaks: packets,
the pre-login and login messages it reads, and the tokens it writes.

Everything is little-endian except the packet header and the TDS version in
LOGINACK, which the protocol sends in network order.
"""

import socket
import struct

# Packet types.
PACOTE_SQL = 0x01
PACOTE_LOGIN_ANTIGO = 0x02
PACOTE_RPC = 0x03
PACOTE_RESPOSTA = 0x04
PACOTE_ATENCAO = 0x06
PACOTE_TRANSACAO = 0x0E
PACOTE_LOGIN7 = 0x10
PACOTE_SSPI = 0x11
PACOTE_PRELOGIN = 0x12

TIPOS_CONHECIDOS = {PACOTE_SQL, PACOTE_LOGIN_ANTIGO, PACOTE_RPC, PACOTE_RESPOSTA, PACOTE_ATENCAO, 0x07,
                     PACOTE_TRANSACAO, PACOTE_LOGIN7, PACOTE_SSPI, PACOTE_PRELOGIN}

ESTADO_FIM_MENSAGEM = 0x01
ESTADO_REPOR_LIGACAO = 0x08

# Tokens.
TOKEN_RETURNSTATUS = 0x79
TOKEN_COLMETADATA = 0x81
TOKEN_ERROR = 0xAA
TOKEN_INFO = 0xAB
TOKEN_RETURNVALUE = 0xAC
TOKEN_LOGINACK = 0xAD
TOKEN_FEATUREEXTACK = 0xAE
TOKEN_ROW = 0xD1
TOKEN_ENVCHANGE = 0xE3
TOKEN_SSPI = 0xED
TOKEN_DONE = 0xFD
TOKEN_DONEPROC = 0xFE
TOKEN_DONEINPROC = 0xFF

DONE_FINAL = 0x00
DONE_MAIS = 0x01
DONE_ERRO = 0x02
DONE_CONTAGEM = 0x10
DONE_ATENCAO = 0x20

ENV_BASE_DADOS = 1
ENV_IDIOMA = 2
ENV_TAMANHO_PACOTE = 4
ENV_COLACAO = 7
ENV_INICIO_TRANSACAO = 8
ENV_FIM_TRANSACAO = 9
ENV_ANULACAO_TRANSACAO = 10

# Latin1_General_CI_AS, code page 1252: what a default Western European install reports.
COLACAO = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])

VERSAO_MINIMA = 0x71000000  # 7.1 as first released
VERSAO_7_1 = 0x71000001
VERSAO_7_2 = 0x72090002
VERSAO_7_3 = 0x730B0003
VERSAO_7_4 = 0x74000004

TAMANHO_PACOTE_INICIAL = 4096
ESPERA_DENTRO_PACOTE = 5  # seconds


class ErroProtocolo(Exception):
    """The client sent something this server cannot read; the connection is closed."""


def ler_pacote(socket_cliente):
    """Reads one packet: (type, status, body), or None when the peer closed."""
    primeiro = _ler_exato(socket_cliente, 1)
    if primeiro is None:
        return None
    # Between requests the client may think as long as it likes; within a packet it may not,
    # or a client speaking another protocol would wait for us while we wait for it.
    socket_cliente.settimeout(ESPERA_DENTRO_PACOTE)
    try:
        cabecalho = primeiro + _ler_ou_falhar(socket_cliente, 7)
        tipo, estado, comprimento = struct.unpack(">BBH", cabecalho[:4])
        # Checked before waiting for the body.
        if tipo not in TIPOS_CONHECIDOS:
            raise ErroProtocolo("tipo de pacote desconhecido: 0x%02X" % tipo)
        if comprimento < 8:
            raise ErroProtocolo("comprimento de pacote inválido: %d" % comprimento)
        corpo = _ler_ou_falhar(socket_cliente, comprimento - 8)
    except socket.timeout:
        raise ErroProtocolo("pacote incompleto ao fim de %d s" % ESPERA_DENTRO_PACOTE)
    finally:
        socket_cliente.settimeout(None)
    return tipo, estado, corpo


def _ler_ou_falhar(socket_cliente, n):
    dados = _ler_exato(socket_cliente, n)
    if dados is None:
        raise ErroProtocolo("ligação fechada a meio de um pacote")
    return dados


def _ler_exato(socket_cliente, n):
    partes = []
    falta = n
    while falta > 0:
        parte = socket_cliente.recv(falta)
        if not parte:
            return None
        partes.append(parte)
        falta -= len(parte)
    return b"".join(partes)


def pacotes(tipo, dados, tamanho_pacote, spid=0):
    """Splits a message into packets of at most tamanho_pacote bytes."""
    carga = max(tamanho_pacote - 8, 1)
    blocos = [dados[i:i + carga] for i in range(0, len(dados), carga)] or [b""]
    saida = []
    for numero, bloco in enumerate(blocos):
        estado = ESTADO_FIM_MENSAGEM if numero == len(blocos) - 1 else 0
        saida.append(struct.pack(">BBHHBB", tipo, estado, len(bloco) + 8, spid, (numero + 1) % 256, 0))
        saida.append(bloco)
    return b"".join(saida)


# --- Pre-login --------------------------------------------------------------

PRELOGIN_VERSAO = 0x00
PRELOGIN_CIFRA = 0x01
PRELOGIN_INSTANCIA = 0x02
PRELOGIN_FIO = 0x03
PRELOGIN_MARS = 0x04
PRELOGIN_FIM = 0xFF

CIFRA_NAO_SUPORTADA = 0x02


def ler_prelogin(corpo):
    """Options of a PRELOGIN message as {option: bytes}."""
    opcoes = {}
    i = 0
    while i < len(corpo) and corpo[i] != PRELOGIN_FIM:
        if i + 5 > len(corpo):
            raise ErroProtocolo("PRELOGIN truncado")
        opcao, deslocamento, comprimento = struct.unpack(">BHH", corpo[i:i + 5])
        opcoes[opcao] = corpo[deslocamento:deslocamento + comprimento]
        i += 5
    return opcoes


def resposta_prelogin():
    """No encryption, no MARS: the client must go on in clear text."""
    opcoes = [
        (PRELOGIN_VERSAO, struct.pack(">IH", 0x0F0007D0, 0)),  # 15.0.2000
        (PRELOGIN_CIFRA, bytes([CIFRA_NAO_SUPORTADA])),
        (PRELOGIN_INSTANCIA, b"\x00"),
        (PRELOGIN_FIO, b""),
        (PRELOGIN_MARS, b"\x00"),
    ]
    deslocamento = 5 * len(opcoes) + 1
    cabecalho = b""
    dados = b""
    for opcao, valor in opcoes:
        cabecalho += struct.pack(">BHH", opcao, deslocamento + len(dados), len(valor))
        dados += valor
    return cabecalho + bytes([PRELOGIN_FIM]) + dados


# --- Login ------------------------------------------------------------------


class PedidoLogin:
    def __init__(self):
        self.versao = 0
        self.tamanho_pacote = TAMANHO_PACOTE_INICIAL
        self.anfitriao = ""
        self.utilizador = ""
        self.password = ""
        self.aplicacao = ""
        self.servidor = ""
        self.biblioteca = ""
        self.idioma = ""
        self.base_dados = ""
        self.extensoes = False
        # A Windows (integrated) login: no user or password, an SSPI message instead.
        self.seguranca_integrada = False
        self.sspi = b""


def desofuscar_password(dados):
    """LOGIN7 hides the password by swapping each byte's nibbles and XOR 0xA5."""
    claro = bytes(((b ^ 0xA5) >> 4 | ((b ^ 0xA5) & 0x0F) << 4) for b in dados)
    return claro.decode("utf-16-le", errors="replace")


def ler_login7(corpo):
    if len(corpo) < 94:
        raise ErroProtocolo("LOGIN7 truncado")
    pedido = PedidoLogin()
    pedido.versao, pedido.tamanho_pacote = struct.unpack("<II", corpo[4:12])
    flags2, flags3 = corpo[25], corpo[27]
    pedido.extensoes = bool(flags3 & 0x10)
    pedido.seguranca_integrada = bool(flags2 & 0x80)

    def texto(posicao):
        deslocamento, comprimento = struct.unpack("<HH", corpo[posicao:posicao + 4])
        return corpo[deslocamento:deslocamento + 2 * comprimento]

    pedido.anfitriao = texto(36).decode("utf-16-le", errors="replace")
    pedido.utilizador = texto(40).decode("utf-16-le", errors="replace")
    pedido.password = desofuscar_password(texto(44))
    pedido.aplicacao = texto(48).decode("utf-16-le", errors="replace")
    pedido.servidor = texto(52).decode("utf-16-le", errors="replace")
    pedido.biblioteca = texto(60).decode("utf-16-le", errors="replace")
    pedido.idioma = texto(64).decode("utf-16-le", errors="replace")
    pedido.base_dados = texto(68).decode("utf-16-le", errors="replace")
    deslocamento_sspi, comprimento_sspi = struct.unpack("<HH", corpo[78:82])
    if comprimento_sspi == 0xFFFF and len(corpo) >= 94:
        comprimento_sspi = struct.unpack("<I", corpo[90:94])[0]
    pedido.sspi = corpo[deslocamento_sspi:deslocamento_sspi + comprimento_sspi]
    return pedido


# --- Tokens -----------------------------------------------------------------


def b_varchar(texto):
    dados = texto.encode("utf-16-le")
    return bytes([len(dados) // 2]) + dados


def us_varchar(texto):
    dados = texto.encode("utf-16-le")
    return struct.pack("<H", len(dados) // 2) + dados


def _com_comprimento(token, corpo):
    return bytes([token]) + struct.pack("<H", len(corpo)) + corpo


def envchange_texto(tipo, novo, antigo):
    return _com_comprimento(TOKEN_ENVCHANGE, bytes([tipo]) + b_varchar(novo) + b_varchar(antigo))


def envchange_binario(tipo, novo, antigo):
    corpo = bytes([tipo, len(novo)]) + novo + bytes([len(antigo)]) + antigo
    return _com_comprimento(TOKEN_ENVCHANGE, corpo)


def mensagem(token, versao, numero, estado, classe, texto, servidor, procedimento="", linha=1):
    corpo = struct.pack("<iBB", numero, estado, classe) + us_varchar(texto) + b_varchar(servidor)
    corpo += b_varchar(procedimento)
    corpo += struct.pack("<I", linha) if versao >= VERSAO_7_2 else struct.pack("<H", linha)
    return _com_comprimento(token, corpo)


def loginack(versao, programa, versao_programa):
    corpo = bytes([1]) + struct.pack(">I", versao) + b_varchar(programa) + bytes(versao_programa)
    return _com_comprimento(TOKEN_LOGINACK, corpo)


def token_sspi(dados):
    return bytes([TOKEN_SSPI]) + struct.pack("<H", len(dados)) + dados


def featureextack_vazio():
    return bytes([TOKEN_FEATUREEXTACK, 0xFF])


def done(versao, estado, linhas=0, comando=0, token=TOKEN_DONE):
    contagem = struct.pack("<Q", linhas) if versao >= VERSAO_7_2 else struct.pack("<I", linhas & 0xFFFFFFFF)
    return bytes([token]) + struct.pack("<HH", estado, comando) + contagem


def returnstatus(valor):
    return bytes([TOKEN_RETURNSTATUS]) + struct.pack("<i", valor)
