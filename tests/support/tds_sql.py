"""Runs a client's T-SQL on SQLite for one connection of servidor_tds.py.

Statements are split on ';' and after SET and USE (which clients chain without
separators). SET, transaction statements and the server's own variables
(@@VERSION and friends) are answered here; the list of databases comes from a
temporary table refreshed from the folder; everything else goes to the
current database's SQLite file, opened read-only.
"""

import collections
import os
import re
import sqlite3
import struct
import urllib.parse

import tds_protocolo as p
from tds_tipos import Coluna, ErroSql, coluna_declarada, coluna_inferida

BASES_SISTEMA = ["master", "tempdb", "model", "msdb"]
VERSAO_PRODUTO = "15.0.2000.5"

# One statement's outcome: tokens to send before its DONE, the row count for
# DONE (None: no count), whether it failed, and DONE's current command.
Passo = collections.namedtuple("Passo", "tokens linhas erro comando")

# A query's columns (tds_tipos.Coluna) and its rows, converted to the columns' types.
Resultado = collections.namedtuple("Resultado", "colunas linhas")

COMANDO_SELECT = 0xC1

_LEXICO = re.compile(
    r"""(?P<texto>[Nn]?'(?:[^']|'')*'?)
      | (?P<comentario>--[^\n]*|/\*.*?(?:\*/|\Z))
      | (?P<nome>"(?:[^"]|"")*"?|\[(?:[^\]]|\]\])*\]?)
      | (?P<codigo>[^'"\[\-/Nn]+|.)""",
    re.S | re.X,
)
_MARCA = re.compile("\x01(\\d+)\x01")


def mascarar(sql):
    """Replaces string literals by markers and comments by blanks, so that the
    rewriting below never looks inside them. N'...' loses its N: SQLite has
    no national literals and all its text is Unicode anyway."""
    partes = []
    literais = []
    for m in _LEXICO.finditer(sql):
        if m.group("texto") is not None:
            literal = m.group("texto")
            anterior = partes[-1][-1:] if partes else ""
            if literal[0] in "Nn" and (anterior.isalnum() or anterior == "_"):
                partes.append(literal[0])
                literal = literal[1:]
            elif literal[0] in "Nn":
                literal = literal[1:]
            partes.append("\x01%d\x01" % len(literais))
            literais.append(literal)
        elif m.group("comentario") is not None:
            partes.append(" ")
        else:
            partes.append(m.group(0))
    return "".join(partes), literais


def restaurar(texto, literais):
    return _MARCA.sub(lambda m: literais[int(m.group(1))], texto)


def literal(texto):
    return "'" + texto.replace("'", "''") + "'"


_SEGUINTE = re.compile(
    r"\s(?=(?:SET|USE|SELECT|EXEC|EXECUTE|IF|INSERT|UPDATE|DELETE|BEGIN|COMMIT|ROLLBACK|DECLARE|WITH)\b)", re.I)


def dividir(mascarado):
    instrucoes = []
    for parte in mascarado.split(";"):
        parte = parte.strip()
        while parte:
            primeira = parte.split(None, 1)[0].upper()
            if primeira in ("SET", "USE"):
                # "SET A ON SET B OFF SELECT ...": the next keyword starts the next statement.
                m = _SEGUINTE.search(parte, len(primeira))
                if m:
                    instrucoes.append(parte[:m.start()].strip())
                    parte = parte[m.end():].strip()
                    continue
            instrucoes.append(parte)
            break
    return instrucoes


# SQL Server's usual collation: text compares without regard to case or to
# trailing blanks ('17' = '17 ', 'AB' = 'ab') in WHERE, ON and GROUP BY alike,
# where SQLite compares byte for byte. Registered on every connection under
# the name the server reports, and named after every comparison's right-hand
# operand and every GROUP BY and ORDER BY term of a query (a COLLATE on
# either side of a comparison decides it). Not carried into IN lists or
# DISTINCT, which the program's queries do not use on text.
COLACAO = "Latin1_General_CI_AS"


def comparar_como_servidor(a, b):
    a, b = a.rstrip(" ").lower(), b.rstrip(" ").lower()
    return (a > b) - (a < b)


_NOME = r"(?:\[[^\]]*\]|(?!(?:CASE|NOT|EXISTS|SELECT|ANY|ALL|SOME|NULL)\b)[A-Za-z_]\w*)"
# A literal (masked or not), a parameter, or a column, perhaps qualified; never
# a function's name, nor a number (a collation means nothing there).
_COMPARACAO = re.compile(
    r"(<>|!=|<=|>=|=|<|>)(\s*)(\x01\d+\x01|'(?:[^']|'')*'|\?|[@:$]\w+|" + _NOME
    + r"(?:\s*\.\s*" + _NOME + r")*)(?![\w\]]|\s*[.(])", re.I)
_AGRUPAR = re.compile(r"\bGROUP\s+BY\b", re.I)
_FIM_AGRUPAR = re.compile(r"\b(?:HAVING|ORDER|LIMIT|UNION|EXCEPT|INTERSECT|WINDOW)\b", re.I)
_ORDENAR = re.compile(r"\bORDER\s+BY\b", re.I)
_FIM_ORDENAR = re.compile(r"\b(?:LIMIT|UNION|EXCEPT|INTERSECT|OFFSET|FOR)\b", re.I)
_SENTIDO = re.compile(r"\s+(ASC|DESC)\s*$", re.I)


def _com_colacao_nos_termos(texto, clausula, fim):
    """Each term of every `clausula` (GROUP BY, ORDER BY) with the server's collation, before its
    ASC or DESC."""
    partes = []
    inicio = 0
    for m in clausula.finditer(texto):
        if m.start() < inicio:
            continue
        partes.append(texto[inicio:m.end()])
        termos, termo, nivel, i = [], "", 0, m.end()
        while i < len(texto):
            c = texto[i]
            if nivel == 0 and (c in ");" or fim.match(texto, i)):
                break
            if c == "(":
                nivel += 1
            elif c == ")":
                nivel -= 1
            if c == "," and nivel == 0:
                termos.append(termo)
                termo = ""
            else:
                termo += c
            i += 1
        termos.append(termo)
        partes.append(",".join(t if t.strip().isdigit() else _termo_com_colacao(t) for t in termos))
        inicio = i
    partes.append(texto[inicio:])
    return "".join(partes)


def _termo_com_colacao(termo):
    sentido = _SENTIDO.search(termo)
    if sentido:
        return termo[:sentido.start()] + " COLLATE " + COLACAO + " " + sentido.group(1) + " "
    return termo.rstrip() + " COLLATE " + COLACAO + " "


def com_colacao(texto):
    """The query with the server's collation on its text comparisons, groups and order."""
    texto = _COMPARACAO.sub(lambda m: m.group(1) + m.group(2) + m.group(3) + " COLLATE " + COLACAO, texto)
    texto = _com_colacao_nos_termos(texto, _AGRUPAR, _FIM_AGRUPAR)
    return _com_colacao_nos_termos(texto, _ORDENAR, _FIM_ORDENAR)


def nome_sem_delimitadores(nome):
    nome = nome.strip()
    if nome.startswith("[") and nome.endswith("]"):
        return nome[1:-1].replace("]]", "]")
    if nome.startswith('"') and nome.endswith('"'):
        return nome[1:-1].replace('""', '"')
    return nome


class Sessao:
    """The SQL side of one client connection."""

    def __init__(self, pasta, nome_servidor, utilizador, spid, versao):
        self.pasta = pasta
        self.nome_servidor = nome_servidor
        self.utilizador = utilizador
        self.spid = spid
        self.versao = versao
        self.base = "master"
        self.ligacao = None
        self.ultima_contagem = 0
        self._ligar("master")

    def fechar(self):
        if self.ligacao is not None:
            self.ligacao.close()
            self.ligacao = None

    # --- databases --------------------------------------------------------

    def bases(self):
        sistema = {b.lower() for b in BASES_SISTEMA}
        ficheiros = sorted(
            f[:-3] for f in os.listdir(self.pasta)
            if f.endswith(".db") and f[:-3] and f[:-3].lower() not in sistema
            and os.path.isfile(os.path.join(self.pasta, f))
        )
        return BASES_SISTEMA + ficheiros

    def procurar_base(self, nome):
        """The database's own spelling (names ignore case, as on the server), or None."""
        for base in self.bases():
            if base.lower() == nome.lower():
                return base
        return None

    def _ligar(self, base):
        # URIs also for the empty system databases, so that ATTACH can open files read-only.
        uri = "file::memory:" if base in BASES_SISTEMA else self._uri(base)
        ligacao = sqlite3.connect(uri, uri=True, isolation_level=None, check_same_thread=False)
        ligacao.create_collation(COLACAO, comparar_como_servidor)
        self.fechar()
        self.ligacao = ligacao
        self.base = base

    def mudar_base(self, nome, erro_inexistente=911):
        base = self.procurar_base(nome)
        if base == "model":
            # No user of its login there: only a sysadmin enters it.
            if erro_inexistente == 4060:
                raise ErroSql(4060, 11, 'Cannot open database "model" requested by the login. The login failed.')
            raise ErroSql(916, 14, 'The server principal "%s" is not able to access the database "model" under '
                                   'the current security context.' % self.utilizador)
        if base is None:
            if erro_inexistente == 4060:
                raise ErroSql(4060, 11, 'Cannot open database "%s" requested by the login. The login failed.' % nome)
            raise ErroSql(911, 16, "Database '%s' does not exist. Make sure that the name is entered correctly."
                          % nome)
        anterior = self.base
        try:
            self._ligar(base)
        except sqlite3.Error as e:
            raise ErroSql(4060, 11, 'Cannot open database "%s" requested by the login. The login failed. (%s)'
                          % (nome, e))
        return p.envchange_texto(p.ENV_BASE_DADOS, base, anterior) + p.mensagem(
            p.TOKEN_INFO, self.versao, 5701, 2, 0, "Changed database context to '%s'." % base, self.nome_servidor)

    # --- statements -------------------------------------------------------

    def executar(self, sql, parametros=None):
        """Runs a batch; stops at the first failing statement, as a compile error would."""
        passos = []
        for instrucao in self.instrucoes(sql, parametros):
            passos.append(instrucao.executar())
            if passos[-1].erro:
                break
        return passos

    def instrucoes(self, sql, parametros=None):
        """The statements of a batch in order, each run only when asked (Instrucao.executar), so
        that a caller can send each one's result before the next runs, as the server does."""
        mascarado, literais = mascarar(sql)
        return [Instrucao(self, instrucao, literais, parametros or {}) for instrucao in dividir(mascarado)]

    def passo_erro(self, erro):
        tokens = p.mensagem(p.TOKEN_ERROR, self.versao, erro.numero, erro.estado, erro.classe, erro.texto,
                            self.nome_servidor)
        return Passo(tokens, None, True, 0)

    def _instrucao(self, instrucao, literais, parametros):
        palavras = instrucao.split(None, 1)
        primeira = palavras[0].upper()
        resto = palavras[1] if len(palavras) > 1 else ""
        if primeira == "SET":
            return Passo(b"", None, False, 0)
        if primeira == "USE":
            return Passo(self.mudar_base(nome_sem_delimitadores(restaurar(resto, literais))), None, False, 0)
        if primeira in ("BEGIN", "COMMIT", "ROLLBACK", "SAVE") or re.match(r"IF\s+@@TRANCOUNT\b", instrucao, re.I):
            return Passo(b"", None, False, 0)
        if primeira in ("EXEC", "EXECUTE") or primeira.lower().startswith("sp_"):
            chamada = resto if primeira in ("EXEC", "EXECUTE") else instrucao
            partes = chamada.split(None, 1)
            nome = nome_sem_delimitadores(partes[0] if partes else "")
            if nome.lower().split(".")[-1].startswith("sp_datatype_info"):
                return self._tipos_dados(partes[1] if len(partes) > 1 else "")
            raise ErroSql(2812, 16, "Could not find stored procedure '%s'." % nome)
        return self._sqlite(instrucao, literais, parametros)

    def _tipos_dados(self, argumentos):
        """What ODBC's SQLGetTypeInfo asks for: a few of the server's types (the driver reads the
        precision of datetime from it when it connects)."""
        m = re.match(r"\s*(?:@\w+\s*=\s*)?(-?\d+)", argumentos)
        pedido = int(m.group(1)) if m else 0
        nomes = ["TYPE_NAME", "DATA_TYPE", "PRECISION", "LITERAL_PREFIX", "LITERAL_SUFFIX", "CREATE_PARAMS",
                 "NULLABLE", "CASE_SENSITIVE", "SEARCHABLE", "UNSIGNED_ATTRIBUTE", "MONEY", "AUTO_INCREMENT",
                 "LOCAL_TYPE_NAME", "MINIMUM_SCALE", "MAXIMUM_SCALE", "SQL_DATA_TYPE", "SQL_DATETIME_SUB",
                 "NUM_PREC_RADIX", "INTERVAL_PRECISION", "USERTYPE"]
        texto = {0, 3, 4, 5, 12}
        colunas = [Coluna(nome, "text", 256) if i in texto else Coluna(nome, "int", 4 if i in (2, 17) else 2)
                   for i, nome in enumerate(nomes)]
        tipos = [
            ["decimal", 3, 38, None, None, "precision,scale", 1, 0, 2, 0, 0, 0, "decimal", 0, 38, 3, None, 10, None, 24],
            ["int", 4, 10, None, None, None, 1, 0, 2, 0, 0, 0, "int", 0, 0, 4, None, 10, None, 7],
            ["money", 3, 19, "$", None, None, 1, 0, 2, 0, 1, 0, "money", 4, 4, 3, None, 10, None, 11],
            ["datetime", 93, 23, "'", "'", None, 1, 0, 3, None, 0, None, "datetime", 3, 3, 9, 3, None, None, 12],
            ["nvarchar", -9, 4000, "N'", "'", "max length", 1, 0, 3, None, 0, None, "nvarchar", None, None, -9,
             None, None, None, 0],
        ]
        # 11 is datetime's number in ODBC 2.
        escolhidos = [t for t in tipos if pedido == 0 or t[1] == pedido or (pedido == 11 and t[1] == 93)]
        for tipo in escolhidos:
            if pedido == 11:
                tipo[1] = 11
        tokens = metadados_colunas(colunas, self.versao) + linhas(colunas, escolhidos)
        return Passo(tokens, len(escolhidos), False, COMANDO_SELECT)

    def _reescrever(self, mascarado):
        # First, while every literal is still masked: those added below are values, not the query's text.
        texto = com_colacao(mascarado)
        precisa_bases = False

        def bases(_m):
            nonlocal precisa_bases
            precisa_bases = True
            return "temp.bases_servidor"

        prefixo = r"(?:\[?master\]?\s*\.\s*)?"
        texto = re.sub(prefixo + r"(?:\[?(?:dbo|sys)\]?\s*\.\s*)?\[?sysdatabases\]?(?![\w\]])", bases, texto,
                       flags=re.I)
        texto = re.sub(prefixo + r"\[?sys\]?\s*\.\s*\[?databases\]?(?![\w\]])", bases, texto, flags=re.I)
        # Objects may carry their schema (dbo.MOV) and database (EMPA.dbo.MOV): the current
        # database is SQLite's main schema, another one is attached under its own name.
        texto = re.sub(r"(?:(\[[^\]]*\]|\b\w+)\s*\.\s*)?(?:\[dbo\]|\bdbo\b)\s*\.\s*(?=[\w\[])",
                       lambda m: self._prefixo_base(m.group(1)), texto, flags=re.I)
        texto = re.sub(r"@@(\w+)", lambda m: self._variavel(m.group(1)), texto)
        texto = re.sub(r"\bDB_NAME\s*\(\s*\)", literal(self.base), texto, flags=re.I)
        texto = re.sub(r"\b(?:SUSER_SNAME|SUSER_NAME|USER_NAME)\s*\(\s*\)|\b(?:SYSTEM_USER|CURRENT_USER)\b",
                       literal(self.utilizador), texto, flags=re.I)
        texto = re.sub(r"\bSCHEMA_NAME\s*\(\s*\)", "'dbo'", texto, flags=re.I)
        texto = re.sub(r"\bISNULL\s*\(", "IFNULL(", texto, flags=re.I)
        texto = re.sub(r"\bLEN\s*\(", "LENGTH(", texto, flags=re.I)
        texto = re.sub(r"\bGETDATE\s*\(\s*\)", "datetime('now','localtime')", texto, flags=re.I)
        m = re.match(r"(\s*SELECT\s+(?:DISTINCT\s+)?)TOP\s*\(?\s*(\d+)\s*\)?", texto, re.I)
        if m:
            texto = m.group(1) + texto[m.end():] + " LIMIT " + m.group(2)
        return texto, precisa_bases

    def _prefixo_base(self, nome):
        if not nome:
            return ""
        base = self.procurar_base(nome_sem_delimitadores(nome))
        if base is None:
            raise ErroSql(911, 16, "Database '%s' does not exist. Make sure that the name is entered correctly."
                          % nome_sem_delimitadores(nome))
        if base == self.base:
            return ""
        if base in BASES_SISTEMA:
            raise ErroSql(208, 16, "Invalid object name '%s'." % base)
        anexadas = {linha[1] for linha in self.ligacao.execute("PRAGMA database_list")}
        if base not in anexadas:
            try:
                self.ligacao.execute("ATTACH DATABASE ? AS %s" % _identificador(base), (self._uri(base),))
            except sqlite3.Error as e:
                raise traduzir_erro(e, base)
        return _identificador(base) + "."

    def _uri(self, base):
        return "file:" + urllib.parse.quote(os.path.abspath(os.path.join(self.pasta, base + ".db"))) + "?mode=ro"

    def _variavel(self, nome):
        valores = {
            "VERSION": literal("Microsoft SQL Server 2019 (RTM) - %s (X64)" % VERSAO_PRODUTO),
            "SPID": str(self.spid),
            "SERVERNAME": literal(self.nome_servidor),
            "SERVICENAME": "'MSSQLSERVER'",
            "TRANCOUNT": "0",
            "LANGUAGE": "'us_english'",
            "LANGID": "0",
            "MAX_PRECISION": "38",
            "TEXTSIZE": "2147483647",
            "ROWCOUNT": str(self.ultima_contagem),
            "ERROR": "0",
            "OPTIONS": "5496",
            "DATEFIRST": "7",
            "MICROSOFTVERSION": str(0x0F0007D0),
        }
        return valores.get(nome.upper(), "NULL")

    def _propriedade(self, nome):
        valores = {
            "productversion": literal(VERSAO_PRODUTO),
            "productlevel": "'RTM'",
            "edition": "'Developer Edition (64-bit)'",
            "engineedition": "3",
            "servername": literal(self.nome_servidor),
            "machinename": literal(self.nome_servidor),
            "collation": "'Latin1_General_CI_AS'",
            "isintegratedsecurityonly": "0",
        }
        return valores.get(nome.lower(), "NULL")

    def _sqlite(self, mascarado, literais, parametros):
        resultado = self._consultar(mascarado, literais, parametros)
        if not isinstance(resultado, Resultado):
            return Passo(b"", resultado, False, 0)
        tokens = metadados_colunas(resultado.colunas, self.versao) + linhas(resultado.colunas, resultado.linhas)
        return Passo(tokens, len(resultado.linhas), False, COMANDO_SELECT)

    def abrir_cursor(self, sql, parametros=None):
        """A query's columns and rows for a server cursor; a statement that is not a single query
        runs as a batch instead and its steps come back as a list."""
        mascarado, literais = mascarar(sql)
        instrucoes = dividir(mascarado)
        if len(instrucoes) != 1 or not re.match(r"\s*(?:SELECT|WITH|VALUES)\b", instrucoes[0], re.I):
            return self.executar(sql, parametros)
        return self._consultar(instrucoes[0], literais, parametros or {})

    def _consultar(self, mascarado, literais, parametros):
        """Runs one statement on SQLite: a Resultado for a query, else the count of rows changed."""
        texto, precisa_bases = self._reescrever(mascarado)
        texto = re.sub(r"\bSERVERPROPERTY\s*\(\s*\x01(\d+)\x01\s*\)",
                       lambda m: self._propriedade(literais[int(m.group(1))][1:-1].replace("''", "'")),
                       texto, flags=re.I)
        sql = restaurar(texto, literais)
        if precisa_bases:
            self._atualizar_bases()
        declarados = None
        if re.match(r"\s*(?:SELECT|WITH|VALUES)\b", texto, re.I):
            sonda = restaurar(re.sub(r"[@:$][A-Za-z_]\w*|\?", "NULL", texto), literais)
            declarados = self._tipos_declarados(sonda)
        try:
            cursor = self.ligacao.execute(sql, _nomes_sqlite(parametros, sql))
            if cursor.description is None:
                contagem = cursor.rowcount if cursor.rowcount >= 0 else None
                self.ultima_contagem = contagem or 0
                return contagem
            nomes = [d[0] for d in cursor.description]
            lidas = cursor.fetchall()
        except sqlite3.Error as e:
            raise traduzir_erro(e, self.base)
        # SQLite groups in sorted order; a server in whatever order its plan gives.
        if _AGRUPAR.search(texto) and not _ORDENAR.search(texto):
            lidas.reverse()
        colunas = []
        for i, nome in enumerate(nomes):
            coluna = None
            if declarados is not None and i < len(declarados):
                coluna = coluna_declarada(nome, declarados[i] or _tipo_em_cast(nome))
            colunas.append(coluna or coluna_inferida(nome, [linha[i] for linha in lidas]))
        valores = [[coluna.converter(v) for coluna, v in zip(colunas, linha)] for linha in lidas]
        for i, coluna in enumerate(colunas):
            coluna.ajustar([linha[i] for linha in valores])
        self.ultima_contagem = len(valores)
        return Resultado(colunas, valores)

    def _tipos_declarados(self, sonda):
        """Declared types of a query's columns: SQLite reports them for a view's columns."""
        try:
            self.ligacao.execute("DROP VIEW IF EXISTS temp.sonda_tipos")
            self.ligacao.execute("CREATE TEMP VIEW sonda_tipos AS " + sonda)
            return [linha[2] for linha in self.ligacao.execute("PRAGMA temp.table_info(sonda_tipos)")]
        except sqlite3.Error:
            return None
        finally:
            try:
                self.ligacao.execute("DROP VIEW IF EXISTS temp.sonda_tipos")
            except sqlite3.Error:
                pass

    def _atualizar_bases(self):
        bases = self.bases()
        self.ligacao.execute("DROP TABLE IF EXISTS temp.bases_servidor")
        self.ligacao.execute(
            "CREATE TEMP TABLE bases_servidor (name NVARCHAR(128), dbid SMALLINT, database_id SMALLINT)")
        self.ligacao.executemany("INSERT INTO temp.bases_servidor VALUES (?, ?, ?)",
                                 [(nome, i + 1, i + 1) for i, nome in enumerate(bases)])


class Instrucao:
    """One statement of a batch: its text as the client wrote it, and running it."""

    def __init__(self, sessao, mascarada, literais, parametros):
        self.texto = restaurar(mascarada, literais)
        self._sessao = sessao
        self._mascarada = mascarada
        self._literais = literais
        self._parametros = parametros

    def executar(self):
        """Its Passo; a failure is a Passo too."""
        try:
            return self._sessao._instrucao(self._mascarada, self._literais, self._parametros)
        except ErroSql as e:
            return self._sessao.passo_erro(e)


def metadados_colunas(colunas, versao):
    return bytes([p.TOKEN_COLMETADATA]) + struct.pack("<H", len(colunas)) + b"".join(
        c.metadados(versao) for c in colunas)


def linhas(colunas, valores):
    return b"".join(bytes([p.TOKEN_ROW]) + b"".join(c.valor(v) for c, v in zip(colunas, linha)) for linha in valores)


def _identificador(nome):
    return '"' + nome.replace('"', '""') + '"'


def _tipo_em_cast(nome):
    m = re.match(r"(?is)\s*cast\s*\(.*\bas\s+([a-z ]+(?:\(\s*\d+\s*(?:,\s*\d+\s*)?\))?)\s*\)\s*$", nome)
    return m.group(1) if m else ""


def _nomes_sqlite(parametros, sql):
    """SQLite binds @P1 from the key "P1"; parameters the statement does not use are dropped."""
    usados = {m.group(1) for m in re.finditer(r"[@:$]([A-Za-z_]\w*)", sql)}
    return {nome.lstrip("@"): valor for nome, valor in parametros.items() if nome.lstrip("@") in usados}


def traduzir_erro(erro, base):
    texto = str(erro)
    m = re.match(r"no such table: (.*)", texto)
    if m:
        return ErroSql(208, 16, "Invalid object name '%s'." % m.group(1))
    m = re.match(r"no such column: (.*)", texto)
    if m:
        return ErroSql(207, 16, "Invalid column name '%s'." % m.group(1).split(".")[-1])
    m = re.match(r'near "(.*)": syntax error', texto, re.S)
    if m:
        return ErroSql(102, 15, "Incorrect syntax near '%s'." % m.group(1))
    if "incomplete input" in texto:
        return ErroSql(102, 15, "Incorrect syntax near the end of the statement.")
    m = re.match(r"no such function: (.*)", texto)
    if m:
        return ErroSql(195, 15, "'%s' is not a recognized built-in function name." % m.group(1))
    if "readonly database" in texto:
        return ErroSql(3906, 16, 'Failed to update database "%s" because the database is read-only.' % base)
    return ErroSql(50000, 16, texto)
