"""Column types of the results and their values on the wire, and the values of
RPC parameters that clients send.

A result column's type comes from the declared type of the SQLite column it
reads (as PRAGMA table_info reports it); an expression without a declared
type takes its type from the values it holds. SQLite keeps DECIMAL and MONEY
columns as INTEGER, REAL or TEXT; they are turned into exact decimals through
their shortest text, so 1234.5678 stored as a double still arrives as
1234.5678.
"""

import datetime
import decimal
import re
import struct
import uuid

from tds_protocolo import COLACAO, VERSAO_7_2


class ErroSql(Exception):
    """An error the server reports to the client as an ERROR token."""

    def __init__(self, numero, classe, texto, estado=1):
        super().__init__(texto)
        self.numero = numero
        self.classe = classe
        self.texto = texto
        self.estado = estado


TIPO_INTN = 0x26
TIPO_BITN = 0x68
TIPO_DECIMALN = 0x6A
TIPO_NUMERICN = 0x6C
TIPO_FLTN = 0x6D
TIPO_MONEYN = 0x6E
TIPO_DATETIMN = 0x6F
TIPO_NVARCHAR = 0xE7
TIPO_VARBINARY = 0xA5

LIMITE_CURTO = 8000  # bytes; longer values travel as PLP (the "max" types)
PLP_NULO = 0xFFFFFFFFFFFFFFFF

_LIMITES_INT = {1: (0, 255), 2: (-(2 ** 15), 2 ** 15 - 1), 4: (-(2 ** 31), 2 ** 31 - 1),
                8: (-(2 ** 63), 2 ** 63 - 1)}


def texto_decimal(valor):
    """Exact decimal from a SQLite value; None when the value is not a number."""
    if isinstance(valor, bool):
        return decimal.Decimal(int(valor))
    if isinstance(valor, int):
        return decimal.Decimal(valor)
    if isinstance(valor, float):
        # repr is the shortest text that reads back as the same double.
        return decimal.Decimal(repr(valor))
    if isinstance(valor, str):
        try:
            resultado = decimal.Decimal(valor.strip())
        except decimal.InvalidOperation:
            return None
        return resultado if resultado.is_finite() else None
    return None


def _nome_tipo(tipo):
    return {
        "int": "int", "decimal": "numeric", "money": "money", "float": "float",
        "text": "nvarchar", "binary": "varbinary", "bit": "bit",
    }[tipo]


def _descricao_valor(valor):
    if isinstance(valor, str):
        return "nvarchar value '%s'" % valor
    if isinstance(valor, float):
        return "float value '%r'" % valor
    return "value '%s'" % (valor,)


class Coluna:
    def __init__(self, nome, tipo, tamanho=0, precisao=0, escala=0):
        self.nome = nome
        self.tipo = tipo  # int, decimal, money, float, text, binary, bit
        self.tamanho = tamanho  # bytes: int and money width, text and binary maximum
        self.precisao = precisao
        self.escala = escala

    # --- values: SQLite value -> the column's Python value -----------------

    def converter(self, valor):
        if valor is None:
            return None
        tipo = self.tipo
        if tipo == "int" or tipo == "bit":
            if isinstance(valor, float) and valor.is_integer():
                valor = int(valor)
            elif isinstance(valor, str):
                try:
                    valor = int(valor.strip())
                except ValueError:
                    pass
            if not isinstance(valor, int):
                raise ErroSql(245, 16, "Conversion failed when converting the %s to data type %s."
                              % (_descricao_valor(valor), _nome_tipo(tipo)))
            if tipo == "bit":
                return 1 if valor else 0
            return valor
        if tipo == "decimal" or tipo == "money":
            numero = texto_decimal(valor)
            if numero is None:
                raise ErroSql(8114, 16, "Error converting data type nvarchar to %s." % _nome_tipo(tipo))
            return numero
        if tipo == "float":
            if isinstance(valor, (int, float)):
                return float(valor)
            try:
                return float(valor)
            except (TypeError, ValueError):
                raise ErroSql(8114, 16, "Error converting data type nvarchar to float.")
        if tipo == "text":
            if isinstance(valor, bytes):
                return valor.decode("utf-8", errors="replace")
            if isinstance(valor, float):
                return repr(valor)
            return str(valor)
        if tipo == "binary":
            if isinstance(valor, str):
                return valor.encode("utf-8")
            if isinstance(valor, bytes):
                return valor
            return str(valor).encode("ascii")
        raise AssertionError(tipo)

    def ajustar(self, valores):
        """Settles widths and scales that depend on the values, once all are known."""
        if self.tipo == "int":
            for v in valores:
                if v is not None and not (_LIMITES_INT[self.tamanho][0] <= v <= _LIMITES_INT[self.tamanho][1]):
                    if -(2 ** 63) <= v <= 2 ** 63 - 1 and self.tamanho != 1:
                        self.tamanho = 8
                    else:
                        raise ErroSql(8115, 16, "Arithmetic overflow error converting expression to data type int.")
        elif self.tipo == "decimal" and self.precisao == 0:
            casas = [max(0, -v.as_tuple().exponent) for v in valores if v is not None]
            self.escala = min(max(casas, default=0), 18)
            self.precisao = 38
        elif self.tipo in ("text", "binary"):
            maior = max((self._bytes(v) for v in valores if v is not None), default=0)
            if self.tamanho == 0 or maior > self.tamanho:
                self.tamanho = LIMITE_CURTO if maior <= LIMITE_CURTO else 0xFFFF
        if self.tipo in ("text", "binary") and self.tamanho > LIMITE_CURTO:
            self.tamanho = 0xFFFF

    def _bytes(self, v):
        return len(v.encode("utf-16-le")) if self.tipo == "text" else len(v)

    # --- wire format --------------------------------------------------------

    def info_tipo(self, versao):
        t = self.tipo
        if t == "int":
            return bytes([TIPO_INTN, self.tamanho])
        if t == "bit":
            return bytes([TIPO_BITN, 1])
        if t == "decimal":
            return bytes([TIPO_DECIMALN, _tamanho_decimal(self.precisao), self.precisao, self.escala])
        if t == "money":
            return bytes([TIPO_MONEYN, self.tamanho])
        if t == "float":
            return bytes([TIPO_FLTN, self.tamanho])
        if self.tamanho == 0xFFFF and versao < VERSAO_7_2:
            raise ErroSql(50000, 16, "Values longer than 8000 bytes need TDS 7.2 or later.")
        if t == "text":
            return bytes([TIPO_NVARCHAR]) + struct.pack("<H", self.tamanho) + COLACAO
        if t == "binary":
            return bytes([TIPO_VARBINARY]) + struct.pack("<H", self.tamanho)
        raise AssertionError(t)

    def metadados(self, versao):
        tipo_utilizador = struct.pack("<I", 0) if versao >= VERSAO_7_2 else struct.pack("<H", 0)
        nome = self.nome[:128].encode("utf-16-le")
        flags = 0x0001 | 0x0008  # nullable; updatable unknown
        return tipo_utilizador + struct.pack("<H", flags) + self.info_tipo(versao) + bytes([len(nome) // 2]) + nome

    def valor(self, v):
        t = self.tipo
        if t == "int":
            if v is None:
                return b"\x00"
            formato = {1: "<B", 2: "<h", 4: "<i", 8: "<q"}[self.tamanho]
            return bytes([self.tamanho]) + struct.pack(formato, v)
        if t == "bit":
            return b"\x00" if v is None else bytes([1, v])
        if t == "decimal":
            if v is None:
                return b"\x00"
            inteiro = int(v.scaleb(self.escala).quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP))
            if abs(inteiro) >= 10 ** self.precisao:
                raise ErroSql(8115, 16, "Arithmetic overflow error converting numeric to data type numeric.")
            tamanho = _tamanho_decimal(self.precisao)
            return bytes([tamanho, 1 if inteiro >= 0 else 0]) + abs(inteiro).to_bytes(tamanho - 1, "little")
        if t == "money":
            if v is None:
                return b"\x00"
            inteiro = int(v.scaleb(4).quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP))
            if self.tamanho == 4:
                if not -(2 ** 31) <= inteiro < 2 ** 31:
                    raise ErroSql(8115, 16, "Arithmetic overflow error converting expression to data type smallmoney.")
                return b"\x04" + struct.pack("<i", inteiro)
            if not -(2 ** 63) <= inteiro < 2 ** 63:
                raise ErroSql(8115, 16, "Arithmetic overflow error converting expression to data type money.")
            return b"\x08" + struct.pack("<iI", inteiro >> 32, inteiro & 0xFFFFFFFF)
        if t == "float":
            if v is None:
                return b"\x00"
            return b"\x04" + struct.pack("<f", v) if self.tamanho == 4 else b"\x08" + struct.pack("<d", v)
        dados = None if v is None else (v.encode("utf-16-le") if t == "text" else v)
        if self.tamanho == 0xFFFF:
            if dados is None:
                return struct.pack("<Q", PLP_NULO)
            corpo = struct.pack("<Q", len(dados))
            if dados:
                corpo += struct.pack("<I", len(dados)) + dados
            return corpo + struct.pack("<I", 0)
        if dados is None:
            return b"\xff\xff"
        return struct.pack("<H", len(dados)) + dados


def _tamanho_decimal(precisao):
    if precisao <= 9:
        return 5
    if precisao <= 19:
        return 9
    if precisao <= 28:
        return 13
    return 17


_DECLARADO = re.compile(r"\s*([A-Za-z_][A-Za-z_0-9 ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$")


def coluna_declarada(nome, declarado):
    """The column for a declared SQLite type; None when the values must decide."""
    m = _DECLARADO.match(declarado or "")
    if not m or not m.group(1):
        return None
    base = m.group(1).upper().split()[0]
    a = int(m.group(2)) if m.group(2) else None
    b = int(m.group(3)) if m.group(3) else None
    if base in ("DECIMAL", "NUMERIC", "DEC"):
        if a is None:
            return Coluna(nome, "decimal")  # precision and scale from the values
        precisao = min(max(a, 1), 38)
        return Coluna(nome, "decimal", precisao=precisao, escala=min(b or 0, precisao))
    if base == "MONEY":
        return Coluna(nome, "money", 8)
    if base == "SMALLMONEY":
        return Coluna(nome, "money", 4)
    if base == "BIT" or base == "BOOLEAN":
        return Coluna(nome, "bit", 1)
    if "INT" in base:
        largura = {"BIGINT": 8, "SMALLINT": 2, "TINYINT": 1}.get(base, 4)
        return Coluna(nome, "int", largura)
    if base == "REAL" or (base == "FLOAT" and a is not None and a <= 24):
        return Coluna(nome, "float", 4)  # single precision, as SQL Server's real
    if base == "FLOAT" or "DOUB" in base or "FLOA" in base:
        return Coluna(nome, "float", 8)
    if "CHAR" in base or "TEXT" in base or "CLOB" in base or base in ("DATE", "DATETIME", "DATETIME2", "TIME",
                                                                      "SMALLDATETIME", "UNIQUEIDENTIFIER"):
        tamanho = 2 * a if a and 2 * a <= LIMITE_CURTO else 0
        return Coluna(nome, "text", tamanho)
    if "BLOB" in base or "BINARY" in base or base == "IMAGE":
        return Coluna(nome, "binary", a if a and a <= LIMITE_CURTO else 0)
    return None


def coluna_inferida(nome, valores):
    presentes = [v for v in valores if v is not None]
    if any(isinstance(v, str) for v in presentes):
        return Coluna(nome, "text")
    if any(isinstance(v, bytes) for v in presentes):
        return Coluna(nome, "binary")
    if any(isinstance(v, float) for v in presentes):
        return Coluna(nome, "float", 8)
    return Coluna(nome, "int", 4)


# --- RPC parameters ---------------------------------------------------------

_FIXOS = {0x1F: 0, 0x30: 1, 0x32: 1, 0x34: 2, 0x38: 4, 0x7F: 8, 0x3B: 4, 0x3E: 8, 0x3C: 8, 0x7A: 4,
          0x3D: 8, 0x3A: 4}
_BYTELEN = {TIPO_INTN, TIPO_BITN, TIPO_FLTN, TIPO_MONEYN, TIPO_DATETIMN, 0x24}
_USHORTLEN_TEXTO = {0xA7, 0xAF, 0xE7, 0xEF}
_USHORTLEN_BINARIO = {0xA5, 0xAD}
_LONGLEN = {0x23, 0x63, 0x22}
_TEXTO_UNICODE = {0xE7, 0xEF, 0x63}


class Leitor:
    def __init__(self, dados, posicao=0):
        self.dados = dados
        self.posicao = posicao

    def fim(self):
        return self.posicao >= len(self.dados)

    def bytes(self, n):
        if self.posicao + n > len(self.dados):
            raise ErroSql(8009, 16, "The incoming tabular data stream (TDS) remote procedure call (RPC) "
                          "protocol stream is incorrect.")
        parte = self.dados[self.posicao:self.posicao + n]
        self.posicao += n
        return parte

    def u8(self):
        return self.bytes(1)[0]

    def u16(self):
        return struct.unpack("<H", self.bytes(2))[0]

    def u32(self):
        return struct.unpack("<I", self.bytes(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.bytes(8))[0]

    def b_varchar(self):
        return self.bytes(2 * self.u8()).decode("utf-16-le")

    def us_varchar(self):
        return self.bytes(2 * self.u16()).decode("utf-16-le")


def ler_parametro_valor(leitor):
    """Reads TYPE_INFO and the value of one RPC parameter; returns the Python value."""
    tipo = leitor.u8()
    if tipo in _FIXOS:
        return _valor_fixo(tipo, leitor.bytes(_FIXOS[tipo]))
    if tipo in _BYTELEN:
        leitor.u8()
        comprimento = leitor.u8()
        return None if comprimento == 0 else _valor_fixo(_tipo_fixo(tipo, comprimento), leitor.bytes(comprimento))
    if tipo in (TIPO_DECIMALN, TIPO_NUMERICN):
        leitor.u8()
        leitor.u8()
        escala = leitor.u8()
        comprimento = leitor.u8()
        if comprimento == 0:
            return None
        corpo = leitor.bytes(comprimento)
        inteiro = int.from_bytes(corpo[1:], "little")
        return str(decimal.Decimal(inteiro if corpo[0] else -inteiro).scaleb(-escala))
    if tipo == 0x28:  # date
        comprimento = leitor.u8()
        return None if comprimento == 0 else _data(leitor.bytes(comprimento)).isoformat()
    if tipo in (0x29, 0x2A, 0x2B):  # time, datetime2, datetimeoffset
        escala = leitor.u8()
        comprimento = leitor.u8()
        if comprimento == 0:
            return None
        return _data_hora(tipo, escala, leitor.bytes(comprimento))
    if tipo in _USHORTLEN_TEXTO or tipo in _USHORTLEN_BINARIO:
        maximo = leitor.u16()
        if tipo in _USHORTLEN_TEXTO:
            leitor.bytes(5)
        if maximo == 0xFFFF:
            dados = _ler_plp(leitor)
        else:
            comprimento = leitor.u16()
            dados = None if comprimento == 0xFFFF else leitor.bytes(comprimento)
        return _texto_ou_binario(tipo, dados)
    if tipo in _LONGLEN:
        leitor.u32()
        if tipo != 0x22:
            leitor.bytes(5)
        comprimento = leitor.u32()
        dados = None if comprimento == 0xFFFFFFFF else leitor.bytes(comprimento)
        return _texto_ou_binario(tipo, dados)
    raise ErroSql(8009, 16, "The RPC parameter type 0x%02X is not supported by this server." % tipo)


def _ler_plp(leitor):
    total = leitor.u64()
    if total == PLP_NULO:
        return None
    partes = []
    while True:
        comprimento = leitor.u32()
        if comprimento == 0:
            return b"".join(partes)
        partes.append(leitor.bytes(comprimento))


def _texto_ou_binario(tipo, dados):
    if dados is None:
        return None
    if tipo in _TEXTO_UNICODE:
        return dados.decode("utf-16-le")
    if tipo in _USHORTLEN_BINARIO or tipo == 0x22:
        return dados
    return dados.decode("cp1252", errors="replace")


def _tipo_fixo(tipo, comprimento):
    if tipo == TIPO_INTN:
        return {1: 0x30, 2: 0x34, 4: 0x38, 8: 0x7F}[comprimento]
    if tipo == TIPO_BITN:
        return 0x32
    if tipo == TIPO_FLTN:
        return 0x3B if comprimento == 4 else 0x3E
    if tipo == TIPO_MONEYN:
        return 0x7A if comprimento == 4 else 0x3C
    if tipo == TIPO_DATETIMN:
        return 0x3A if comprimento == 4 else 0x3D
    return 0x24  # uniqueidentifier


def _valor_fixo(tipo, corpo):
    if tipo == 0x1F:
        return None
    if tipo == 0x30:
        return corpo[0]
    if tipo == 0x32:
        return 1 if corpo[0] else 0
    if tipo in (0x34, 0x38, 0x7F):
        return int.from_bytes(corpo, "little", signed=True)
    if tipo == 0x3B:
        return struct.unpack("<f", corpo)[0]
    if tipo == 0x3E:
        return struct.unpack("<d", corpo)[0]
    if tipo == 0x3C:
        alto, baixo = struct.unpack("<iI", corpo)
        return str(decimal.Decimal((alto << 32) | baixo).scaleb(-4))
    if tipo == 0x7A:
        return str(decimal.Decimal(struct.unpack("<i", corpo)[0]).scaleb(-4))
    if tipo == 0x3D:
        dias, fracoes = struct.unpack("<iI", corpo)
        momento = datetime.datetime(1900, 1, 1) + datetime.timedelta(days=dias, milliseconds=fracoes * 10 / 3)
        return momento.isoformat(sep=" ", timespec="milliseconds")
    if tipo == 0x3A:
        dias, minutos = struct.unpack("<HH", corpo)
        momento = datetime.datetime(1900, 1, 1) + datetime.timedelta(days=dias, minutes=minutos)
        return momento.isoformat(sep=" ", timespec="seconds")
    if tipo == 0x24:
        return str(uuid.UUID(bytes_le=bytes(corpo))).upper()
    raise AssertionError(tipo)


def _data(corpo):
    return datetime.date(1, 1, 1) + datetime.timedelta(days=int.from_bytes(corpo[:3], "little"))


def _hora(escala, corpo):
    unidades = int.from_bytes(corpo, "little")
    micros = unidades * 10 ** 6 // 10 ** escala
    return (datetime.datetime(1, 1, 1) + datetime.timedelta(microseconds=micros)).time()


def _data_hora(tipo, escala, corpo):
    largura = len(corpo) - (3 if tipo == 0x2A else 5 if tipo == 0x2B else 0)
    hora = _hora(escala, corpo[:largura])
    if tipo == 0x29:
        return hora.isoformat()
    data = _data(corpo[largura:largura + 3])
    return datetime.datetime.combine(data, hora).isoformat(sep=" ")
