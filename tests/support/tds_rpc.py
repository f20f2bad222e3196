"""RPC requests of servidor_tds.py: what an ODBC driver sends for prepared and
parameterised statements (sp_executesql, sp_prepare, sp_execute,
sp_prepexec, sp_unprepare) and for scrollable results (sp_cursoropen,
sp_cursorfetch, sp_cursoroption, sp_cursorclose). Parameters reach SQLite as
named parameters, so a statement's @P1 binds to the value sent as @P1 (or the
first value when the client sends them unnamed). A cursor is static and
read-only: its rows are read when it opens and kept until it closes.
"""

import re
import struct

import tds_protocolo as p
from tds_sql import Passo, Resultado, linhas, metadados_colunas
from tds_tipos import Coluna, ErroSql, Leitor, ler_parametro_valor

SP_CURSOROPEN = 2
SP_CURSORFETCH = 7
SP_CURSOROPTION = 8
SP_CURSORCLOSE = 9
SP_EXECUTESQL = 10
SP_PREPARE = 11
SP_EXECUTE = 12
SP_PREPEXEC = 13
SP_UNPREPARE = 15

_NOMES = {
    "sp_cursoropen": SP_CURSOROPEN,
    "sp_cursorfetch": SP_CURSORFETCH,
    "sp_cursoroption": SP_CURSOROPTION,
    "sp_cursorclose": SP_CURSORCLOSE,
    "sp_executesql": SP_EXECUTESQL,
    "sp_prepare": SP_PREPARE,
    "sp_execute": SP_EXECUTE,
    "sp_prepexec": SP_PREPEXEC,
    "sp_unprepare": SP_UNPREPARE,
}

_SEPARADORES = (0x80, 0xFE, 0xFF)


class Parametro:
    def __init__(self, nome, saida, valor):
        self.nome = nome
        self.saida = saida
        self.valor = valor


class Pedido:
    def __init__(self, procedimento, nome, parametros):
        self.procedimento = procedimento  # id, or None for a named procedure we do not know
        self.nome = nome
        self.parametros = parametros


def ler_pedidos(dados, versao):
    leitor = Leitor(dados)
    if versao >= p.VERSAO_7_2:
        total = leitor.u32()
        leitor.posicao = max(total, 4)
    pedidos = []
    while not leitor.fim():
        comprimento = leitor.u16()
        if comprimento == 0xFFFF:
            procedimento = leitor.u16()
            nome = next((n for n, i in _NOMES.items() if i == procedimento), "procedimento %d" % procedimento)
        else:
            nome = leitor.bytes(2 * comprimento).decode("utf-16-le")
            procedimento = _NOMES.get(nome.lower().split(".")[-1].strip("[]"))
        leitor.u16()  # option flags
        parametros = []
        while not leitor.fim() and leitor.dados[leitor.posicao] not in _SEPARADORES:
            nome_parametro = leitor.b_varchar()
            estado = leitor.u8()
            parametros.append(Parametro(nome_parametro, bool(estado & 0x01), ler_parametro_valor(leitor)))
        pedidos.append(Pedido(procedimento, nome, parametros))
        if not leitor.fim():
            leitor.u8()
    return pedidos


def descrever(pedido):
    valores = ", ".join("%s=%r" % (x.nome or "?", x.valor) for x in pedido.parametros)
    return "%s(%s)" % (pedido.nome, valores)


class Manipuladores:
    """Prepared statements and open cursors of one connection, by handle."""

    def __init__(self):
        self.instrucoes = {}
        self.cursores = {}
        self.proximo = 1

    def guardar(self, definicoes, instrucao):
        handle = self.proximo
        self.proximo += 1
        self.instrucoes[handle] = (definicoes, instrucao)
        return handle

    def abrir_cursor(self, resultado):
        handle = self.proximo
        self.proximo += 1
        self.cursores[handle] = Cursor(resultado)
        return handle


# sp_cursorfetch's fetch types.
BUSCA_PRIMEIRO = 0x01
BUSCA_SEGUINTE = 0x02
BUSCA_ANTERIOR = 0x04
BUSCA_ULTIMO = 0x08
BUSCA_ABSOLUTA = 0x10
BUSCA_RELATIVA = 0x20
BUSCA_REPETIR = 0x80

CURSOR_ESTATICO = 0x0008
CURSOR_SO_LEITURA = 0x0001


class Cursor:
    def __init__(self, resultado):
        self.resultado = resultado
        self.inicio = 0  # first row of the last block fetched
        self.tamanho = 0  # rows in that block

    def buscar(self, tipo, linha, quantas):
        total = len(self.resultado.linhas)
        quantas = max(quantas or 1, 1)
        if tipo & BUSCA_PRIMEIRO:
            inicio = 0
        elif tipo & BUSCA_ULTIMO:
            inicio = max(total - quantas, 0)
        elif tipo & BUSCA_ANTERIOR:
            inicio = self.inicio - quantas
        elif tipo & BUSCA_ABSOLUTA:
            inicio = linha - 1 if linha > 0 else total + linha
        elif tipo & BUSCA_RELATIVA:
            inicio = self.inicio + linha
        elif tipo & BUSCA_REPETIR:
            inicio = self.inicio
        else:
            inicio = self.inicio + self.tamanho
        # Scrolling past either end clamps there; only the product's forward reading matters here.
        inicio = min(max(inicio, 0), total)
        escolhidas = self.resultado.linhas[inicio:inicio + quantas]
        self.inicio, self.tamanho = inicio, len(escolhidas)
        return escolhidas


def executar(sessao, manipuladores, pedidos, versao):
    """Token stream answering a batch of RPC requests, ending with DONEPROC."""
    saida = []
    for indice, pedido in enumerate(pedidos):
        ultimo = indice == len(pedidos) - 1
        passos, devolvidos = _executar_um(sessao, manipuladores, pedido, versao)
        erro = False
        for passo in passos:
            estado = p.DONE_MAIS
            if passo.linhas is not None:
                estado |= p.DONE_CONTAGEM
            if passo.erro:
                estado |= p.DONE_ERRO
                erro = True
            saida.append(passo.tokens)
            saida.append(p.done(versao, estado, passo.linhas or 0, passo.comando, p.TOKEN_DONEINPROC))
        saida.append(p.returnstatus(1 if erro else 0))
        for ordinal, parametro, valor in devolvidos:
            saida.append(_returnvalue(versao, ordinal, parametro.nome, valor))
        estado = (0 if ultimo else p.DONE_MAIS) | (p.DONE_ERRO if erro else 0)
        saida.append(p.done(versao, estado, 0, 0, p.TOKEN_DONEPROC))
    return b"".join(saida)


def _executar_um(sessao, preparados, pedido, versao):
    """The steps of one request and its output parameters as (ordinal, parameter, value)."""
    argumentos = pedido.parametros
    try:
        if pedido.procedimento in (SP_CURSOROPEN, SP_CURSORFETCH, SP_CURSOROPTION, SP_CURSORCLOSE):
            return _cursor(sessao, preparados, pedido, versao)
        if pedido.procedimento == SP_EXECUTESQL:
            instrucao = _texto(argumentos, 0)
            definicoes = _texto(argumentos, 1, nulo=True)
            return sessao.executar(instrucao, _valores(definicoes, argumentos[2:])), []
        if pedido.procedimento == SP_PREPARE:
            handle = preparados.guardar(_texto(argumentos, 1, nulo=True), _texto(argumentos, 2))
            return [], [(0, argumentos[0], handle)]
        if pedido.procedimento == SP_PREPEXEC:
            definicoes, instrucao = _texto(argumentos, 1, nulo=True), _texto(argumentos, 2)
            handle = preparados.guardar(definicoes, instrucao)
            return sessao.executar(instrucao, _valores(definicoes, argumentos[3:])), [(0, argumentos[0], handle)]
        if pedido.procedimento == SP_EXECUTE:
            definicoes, instrucao = _preparado(preparados, argumentos)
            return sessao.executar(instrucao, _valores(definicoes, argumentos[1:])), []
        if pedido.procedimento == SP_UNPREPARE:
            _preparado(preparados, argumentos)
            del preparados.instrucoes[argumentos[0].valor]
            return [], []
        raise ErroSql(2812, 16, "Could not find stored procedure '%s'." % pedido.nome)
    except ErroSql as e:
        return [sessao.passo_erro(e)], []


def _inteiro(argumentos, indice, omissao=None):
    valor = argumentos[indice].valor if indice < len(argumentos) else None
    return omissao if valor is None else int(valor)


def _cursor(sessao, manipuladores, pedido, versao):
    argumentos = pedido.parametros
    if pedido.procedimento == SP_CURSOROPEN:
        instrucao = _texto(argumentos, 1)
        opcoes = _inteiro(argumentos, 2, CURSOR_ESTATICO)
        valores = _valores(_texto(argumentos, 5, nulo=True), argumentos[6:]) if opcoes & 0x1000 else {}
        resultado = sessao.abrir_cursor(instrucao, valores)
        if not isinstance(resultado, Resultado):
            # Not a query (a SET, say): it ran as a batch and no cursor is left open.
            passos = resultado if isinstance(resultado, list) else []
            return passos, _saidas_cursor(argumentos, 0, opcoes, 0)
        handle = manipuladores.abrir_cursor(resultado)
        metadados = Passo(metadados_colunas(resultado.colunas, versao), None, False, 0)
        return [metadados], _saidas_cursor(argumentos, handle, opcoes, len(resultado.linhas))
    cursor = manipuladores.cursores.get(_inteiro(argumentos, 0))
    if cursor is None:
        raise ErroSql(16916, 16, "A cursor with the name '%s' does not exist." % _inteiro(argumentos, 0))
    if pedido.procedimento == SP_CURSORFETCH:
        escolhidas = cursor.buscar(_inteiro(argumentos, 1, BUSCA_SEGUINTE), _inteiro(argumentos, 2, 0),
                                   _inteiro(argumentos, 3, 1))
        colunas = cursor.resultado.colunas
        tokens = metadados_colunas(colunas, versao) + linhas(colunas, escolhidas)
        return [Passo(tokens, len(escolhidas), False, 0)], []
    if pedido.procedimento == SP_CURSORCLOSE:
        del manipuladores.cursores[_inteiro(argumentos, 0)]
    return [], []


def _saidas_cursor(argumentos, handle, opcoes, contagem):
    valores = {0: handle, 2: opcoes & 0x0FFF & ~0x1000 or CURSOR_ESTATICO, 3: CURSOR_SO_LEITURA, 4: contagem}
    return [(i, argumentos[i], valores[i]) for i in sorted(valores) if i < len(argumentos) and argumentos[i].saida]


def _texto(argumentos, indice, nulo=False):
    """A text argument; the parameter definitions may be NULL when a statement has none."""
    valor = argumentos[indice].valor if indice < len(argumentos) else None
    if nulo and valor is None:
        return ""
    if not isinstance(valor, str):
        raise ErroSql(214, 16, "Procedure expects parameter %d of type 'ntext/nchar/nvarchar'." % (indice + 1))
    return valor


def _preparado(preparados, argumentos):
    handle = argumentos[0].valor if argumentos else None
    if handle not in preparados.instrucoes:
        raise ErroSql(8179, 16, "Could not find prepared statement with handle %s." % handle)
    return preparados.instrucoes[handle]


def _valores(definicoes, argumentos):
    nomes = re.findall(r"@(\w+)", definicoes or "")
    valores = {}
    for i, argumento in enumerate(argumentos):
        nome = argumento.nome.lstrip("@") if argumento.nome else (nomes[i] if i < len(nomes) else "P%d" % (i + 1))
        valores[nome] = argumento.valor
    return valores


def _returnvalue(versao, ordinal, nome, valor):
    coluna = Coluna(nome, "int", 4)
    tipo_utilizador = struct.pack("<I", 0) if versao >= p.VERSAO_7_2 else struct.pack("<H", 0)
    corpo = struct.pack("<H", ordinal) + p.b_varchar(nome) + bytes([0x01]) + tipo_utilizador
    corpo += struct.pack("<H", 0x0001) + coluna.info_tipo(versao) + coluna.valor(valor)
    return bytes([p.TOKEN_RETURNVALUE]) + corpo
