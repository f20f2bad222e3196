#!/usr/bin/env python3
"""A stand-in SQL Server for the tests: a TDS server backed by SQLite files.

    servidor_tds.py --pasta DIR --utilizador U --password P [--dominio D]
                    [--endereco 127.0.0.1] [--porta 0] [--registo FICHEIRO]
                    [--atraso-ms N] [--sem-contagem] [--processos]
                    [--silencio-em T] [--truncar-em T] [--fechar-em T] [--ilegivel-em T]
                    [--comprimento-invalido-em T] [--falhar-em T] [--abortar-em T]
                    [--avariar-so-em BASE]

Every DIR/NAME.db is the database NAME, besides master, tempdb, model and msdb,
which are empty. When listening it prints "PORTA <n>" on standard output (or
ends with status 3 when that port of that address is taken); it serves until
SIGTERM or until its standard input closes, so a test that dies
never leaves it behind. It listens on loopback addresses only.

What it speaks (TDS 7.1 to 7.4, as an ODBC driver speaks it in clear text):
- PRELOGIN: answers "encryption not supported" and no MARS.
- LOGIN7: one SQL login (user name ignoring case, exact password); a wrong
  login gets error 18456, an unknown database error 4060, and so does model,
  which lets in no login but a sysadmin (USE model: 916). A login whose texts
  carry the NUL code point is refused as a real server refuses it: the
  connection is closed, nothing answered. With --dominio the
  account is a Windows one, DOMAIN\\USER, and only Windows logins are taken
  (a SQL login gets 18456): the client's NTLM NEGOTIATE in LOGIN7's SSPI
  field is answered with a CHALLENGE in an SSPI token (0xED), and its
  AUTHENTICATE (a packet of type 0x11) must carry an NTLMv2 response made
  with the password (tds_ntlm.py); any other gets 18456. Without --dominio a
  Windows login gets 18452, as from an untrusted domain. The reply carries
  the database, collation, language and packet-size ENVCHANGEs and LOGINACK
  as "Microsoft SQL Server" 15.0.2000.
- SQL batches: SET, BEGIN/COMMIT/ROLLBACK and USE are answered here, and
  EXEC sp_datatype_info (which ODBC drivers send on connecting); the database
  list (master.dbo.sysdatabases, sys.databases) lists master, tempdb, model,
  msdb and then the files in name order; a query that groups without ORDER
  BY gets its groups in reverse (a server's plan decides their order, and
  SQLite's sorted one would hide a reader that relies on it); @@VERSION, @@SPID, DB_NAME(),
  SERVERPROPERTY(...) and the like become constants; everything else runs on
  the current database's SQLite file, opened read-only, with EMPA.dbo.MOV
  reaching another file. SQLite errors come back as the server's errors (208
  unknown table, 207 unknown column, 102 syntax, 3906 writing).
- Result columns: INTN (1, 2, 4 or 8 bytes), DECIMALN with the declared
  precision and scale, MONEYN, FLTN 4 and 8, BITN, NVARCHAR (VARBINARY for blobs),
  as nvarchar(max)/varbinary(max) beyond 8000 bytes; see tds_tipos.py.
- RPC: sp_executesql, sp_prepare, sp_execute, sp_prepexec, sp_unprepare, and
  static read-only server cursors (sp_cursoropen, sp_cursorfetch,
  sp_cursoroption, sp_cursorclose); see tds_rpc.py.
- Transaction manager requests: acknowledged; nothing is transactional.
- ATTENTION: answered with DONE carrying the attention flag.
A batch of several statements is answered as the server answers it: each
statement's result (its COLMETADATA and rows, or its error) and its DONE with
DONE_MORE, the last DONE without; the reply is sent as it is made, in whole
packets, so the client has the first results before the later statements run.
A statement that fails ends the batch, as a compile error would.
With --atraso-ms every request waits that long before it is answered: a
network round trip, for the benchmarks and for tests that must catch a run
in the middle. With --sem-contagem a batch's DONE tokens carry no row count,
as on a server whose sessions start with SET NOCOUNT ON.
Faults on request (the tests'): the first statement of a batch whose text
carries the text given with an option, or an RPC request that carries it,
meets the fault, after the results of the statements before it were sent:
--silencio-em and --truncar-em stop answering (before or in the middle of a
packet), --fechar-em closes the connection, --ilegivel-em sends what no
client can read, --comprimento-invalido-em a packet whose header gives a
length shorter than the header itself, --falhar-em sends that statement's rows and then an error and
goes on with the batch (as an error met on a later row of a statement),
--abortar-em answers it with an error alone and ends the batch (as a
batch-aborting error). With --avariar-so-em the faults are met only while the
session is in that database (compared ignoring case), so that one database of
a run fails and the others are read whole.
Anything else (other packet types, TDS 4.2/5.0 or 7.0 logins, MARS, TLS, a
packet left unfinished for 5 s) gets error 4002 and the connection is closed.
"""

import argparse
import errno
import itertools
import os
import socket
import struct
import socketserver
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from paragem import Paragem, sair  # noqa: E402
import tds_ntlm  # noqa: E402
import tds_protocolo as p  # noqa: E402
import tds_rpc  # noqa: E402
from tds_sql import Sessao  # noqa: E402
from tds_tipos import ErroSql, Leitor  # noqa: E402

NOME_SERVIDOR = "M10TESTE"
PROGRAMA = "Microsoft SQL Server"
VERSAO_PROGRAMA = (15, 0, 0x07, 0xD0)  # 15.0.2000
ENDERECO_OCUPADO = 3  # the exit status when the port of that address is taken


class Registo:
    """Optional log of every request, for finding out what a client sends."""

    def __init__(self, caminho):
        self._ficheiro = open(caminho, "a", encoding="utf-8") if caminho else None
        self._trinco = threading.Lock()

    def escrever(self, ligacao, texto):
        if self._ficheiro is None:
            return
        with self._trinco:
            self._ficheiro.write("%s [%d] %s\n" % (time.strftime("%H:%M:%S"), ligacao, texto))
            self._ficheiro.flush()


class LigacaoFechada(Exception):
    """The server closed the connection on purpose: nothing more is read or sent."""


class Configuracao:
    def __init__(self, pasta, utilizador, password, registo, opcoes):
        self.pasta = pasta
        self.dominio = opcoes.dominio
        self.atraso = opcoes.atraso_ms / 1000.0
        self.silencio_em = opcoes.silencio_em
        self.truncar_em = opcoes.truncar_em
        self.fechar_em = opcoes.fechar_em
        self.ilegivel_em = opcoes.ilegivel_em
        self.comprimento_invalido_em = opcoes.comprimento_invalido_em
        self.falhar_em = opcoes.falhar_em
        self.abortar_em = opcoes.abortar_em
        self.avariar_so_em = opcoes.avariar_so_em
        self.sem_contagem = opcoes.sem_contagem
        self.utilizador = utilizador
        self.password = password
        self.registo = registo
        self.spids = itertools.count(51)
        self.spid_seguinte = None


class Ligacao(socketserver.BaseRequestHandler):
    """One client connection, from PRELOGIN to close."""

    def setup(self):
        # As the server does: a reply sent in several writes would otherwise wait for the client's
        # delayed acknowledgement.
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.config = self.server.config
        self.spid = self.config.spid_seguinte if self.config.spid_seguinte else next(self.config.spids)
        self.versao = p.VERSAO_7_4
        self.tamanho_pacote = p.TAMANHO_PACOTE_INICIAL
        self.sessao = None
        self.ntlm_pendente = None  # (LOGIN7, challenge) while a Windows login awaits its AUTHENTICATE
        self.manipuladores = tds_rpc.Manipuladores()

    def registar(self, texto):
        self.config.registo.escrever(self.spid, texto)

    def enviar(self, tokens):
        self.request.sendall(p.pacotes(p.PACOTE_RESPOSTA, tokens, self.tamanho_pacote, self.spid))

    def handle(self):
        self.registar("ligação de %s:%d" % self.client_address)
        try:
            self._servir()
        except LigacaoFechada:
            self.registar("ligação fechada a pedido")
        except (p.ErroProtocolo, tds_ntlm.ErroNtlm) as e:
            self.registar("protocolo: %s; a fechar" % e)
            self._erro_fatal(4002, "The incoming tabular data stream (TDS) protocol stream is incorrect: %s." % e)
        except (ConnectionError, OSError) as e:
            self.registar("ligação perdida: %s" % e)
        except Exception as e:  # noqa: BLE001 - a fault of this script, said in one line
            self.registar("erro interno: %s" % traceback.format_exc())
            print("servidor_tds: erro interno na ligação %d (%s: %s); a ligação foi fechada"
                  % (self.spid, type(e).__name__, e), file=sys.stderr, flush=True)
            self._erro_fatal(4002, "Internal error of the test server: %s: %s" % (type(e).__name__, e))
        finally:
            if self.sessao is not None:
                self.sessao.fechar()
            self.registar("fim da ligação")

    def _servir(self):
        while True:
            mensagem = self._ler_mensagem()
            if mensagem is None:
                return
            tipo, estado, dados = mensagem
            if not self._tratar(tipo, estado, dados):
                return

    def _ler_mensagem(self):
        """A whole message (its packets joined); an ATTENTION cuts a message short."""
        partes = []
        tipo_mensagem = None
        while True:
            pacote = p.ler_pacote(self.request)
            if pacote is None:
                return None
            tipo, estado, corpo = pacote
            if tipo == p.PACOTE_ATENCAO:
                return tipo, estado, b""
            if tipo_mensagem is None:
                tipo_mensagem, estado_mensagem = tipo, estado
            partes.append(corpo)
            if estado & p.ESTADO_FIM_MENSAGEM:
                return tipo_mensagem, estado_mensagem, b"".join(partes)

    def _tratar(self, tipo, estado, dados):
        """False closes the connection."""
        if self.config.atraso > 0:
            time.sleep(self.config.atraso)
        if tipo == p.PACOTE_PRELOGIN and self.sessao is None:
            self.registar("PRELOGIN %r" % p.ler_prelogin(dados))
            self.enviar(p.resposta_prelogin())
            return True
        if tipo == p.PACOTE_LOGIN7 and self.sessao is None and self.ntlm_pendente is None:
            return self._login(dados)
        if tipo == p.PACOTE_SSPI and self.sessao is None and self.ntlm_pendente is not None:
            return self._autenticar_ntlm(dados)
        if self.sessao is not None:
            if tipo == p.PACOTE_SQL:
                self._lote(estado, dados)
                return True
            if tipo == p.PACOTE_RPC:
                self._rpc(dados)
                return True
            if tipo == p.PACOTE_ATENCAO:
                self.registar("ATTENTION")
                self.enviar(p.done(self.versao, p.DONE_ATENCAO))
                return True
            if tipo == p.PACOTE_TRANSACAO:
                self._transacao(dados)
                return True
        self.registar("pacote 0x%02X não suportado; a fechar" % tipo)
        self._erro_fatal(4002, "The incoming tabular data stream (TDS) protocol stream is incorrect. "
                               "Packet type 0x%02X is not supported by this server." % tipo)
        return False

    def _erro_fatal(self, numero, texto, classe=20):
        tokens = p.mensagem(p.TOKEN_ERROR, self.versao, numero, 1, classe, texto, NOME_SERVIDOR)
        try:
            self.enviar(tokens + p.done(self.versao, p.DONE_ERRO))
        except OSError:
            pass

    # --- login --------------------------------------------------------------

    def _login(self, dados):
        pedido = p.ler_login7(dados)
        self.registar("LOGIN7 versão=0x%08X pacote=%d anfitrião=%r utilizador=%r aplicação=%r servidor=%r "
                      "biblioteca=%r idioma=%r base=%r extensões=%s integrada=%s"
                      % (pedido.versao, pedido.tamanho_pacote, pedido.anfitriao, pedido.utilizador,
                         pedido.aplicacao, pedido.servidor, pedido.biblioteca, pedido.idioma,
                         pedido.base_dados, pedido.extensoes, pedido.seguranca_integrada))
        # The server reads the login's texts as UTF-16 without the NUL code point; one that carries
        # it (FreeTDS 1.3.17 leaves one in the server's name of "HOST,PORT" and "HOST\\INSTANCE")
        # is refused, the connection closed with nothing answered, as a real engine does.
        textos = (pedido.anfitriao, pedido.utilizador, pedido.password, pedido.aplicacao, pedido.servidor,
                  pedido.biblioteca, pedido.idioma, pedido.base_dados)
        if any("\x00" in texto for texto in textos):
            self.registar("LOGIN7 com o carácter nulo num texto; a fechar")
            return False
        if pedido.versao < p.VERSAO_MINIMA:
            self._erro_fatal(4002, "TDS version 0x%08X is not supported by this server; use 7.1 or later."
                             % pedido.versao)
            return False
        self.versao = min(pedido.versao, p.VERSAO_7_4)
        if pedido.seguranca_integrada:
            return self._pedir_ntlm(pedido)
        if self.config.dominio:
            self.registar("login SQL recusado: só logins do Windows")
            self._erro_fatal(18456, "Login failed for user '%s'. Reason: An attempt to login using SQL "
                                    "authentication failed. Server is configured for Windows authentication only."
                             % pedido.utilizador, classe=14)
            return False
        if (pedido.utilizador.lower() != self.config.utilizador.lower()
                or pedido.password != self.config.password):
            self.registar("login recusado")
            self._erro_fatal(18456, "Login failed for user '%s'." % pedido.utilizador, classe=14)
            return False
        return self._concluir_login(pedido, pedido.utilizador)

    def _pedir_ntlm(self, pedido):
        """A Windows login: answers the client's NEGOTIATE with a CHALLENGE; its AUTHENTICATE
        comes in the next packet. A server outside any domain (no --dominio) cannot take one."""
        if not self.config.dominio:
            self.registar("login do Windows recusado: servidor sem domínio")
            self._erro_fatal(18452, "Login failed. The login is from an untrusted domain and cannot be used "
                                    "with Integrated authentication.", classe=14)
            return False
        tds_ntlm.ler_negotiate(pedido.sspi)
        desafio = tds_ntlm.novo_desafio()
        self.ntlm_pendente = (pedido, desafio)
        self.enviar(p.token_sspi(tds_ntlm.challenge(self.config.dominio, NOME_SERVIDOR, desafio)))
        return True

    def _autenticar_ntlm(self, dados):
        pedido, desafio = self.ntlm_pendente
        self.ntlm_pendente = None
        autenticacao = tds_ntlm.ler_authenticate(dados)
        self.registar("NTLM AUTHENTICATE domínio=%r utilizador=%r estação=%r resposta=%d bytes"
                      % (autenticacao.dominio, autenticacao.utilizador, autenticacao.estacao,
                         len(autenticacao.resposta_nt)))
        if (autenticacao.dominio.lower() != self.config.dominio.lower()
                or autenticacao.utilizador.lower() != self.config.utilizador.lower()
                or not tds_ntlm.verificar(autenticacao, desafio, self.config.password)):
            self.registar("login do Windows recusado")
            self._erro_fatal(18456, "Login failed for user '%s'." % autenticacao.nome, classe=14)
            return False
        return self._concluir_login(pedido, autenticacao.nome)

    def _concluir_login(self, pedido, utilizador):
        sessao = Sessao(self.config.pasta, NOME_SERVIDOR, utilizador, self.spid, self.versao)
        tokens = []
        if pedido.base_dados:
            try:
                tokens.append(sessao.mudar_base(pedido.base_dados, erro_inexistente=4060))
            except ErroSql as e:
                sessao.fechar()
                self.registar("base desconhecida: %s" % pedido.base_dados)
                self._erro_fatal(e.numero, e.texto, classe=e.classe)
                return False
        else:
            tokens.append(p.envchange_texto(p.ENV_BASE_DADOS, "master", "master"))
        tokens.append(p.envchange_binario(p.ENV_COLACAO, p.COLACAO, b""))
        tokens.append(p.envchange_texto(p.ENV_IDIOMA, "us_english", ""))
        tokens.append(p.mensagem(p.TOKEN_INFO, self.versao, 5703, 1, 0, "Changed language setting to us_english.",
                                 NOME_SERVIDOR))
        tokens.append(p.loginack(self.versao, PROGRAMA, VERSAO_PROGRAMA))
        tamanho = pedido.tamanho_pacote if 512 <= pedido.tamanho_pacote <= 32767 else p.TAMANHO_PACOTE_INICIAL
        tokens.append(p.envchange_texto(p.ENV_TAMANHO_PACOTE, str(tamanho), str(p.TAMANHO_PACOTE_INICIAL)))
        if pedido.extensoes and self.versao >= p.VERSAO_7_4:
            tokens.append(p.featureextack_vazio())
        tokens.append(p.done(self.versao, p.DONE_FINAL))
        self.enviar(b"".join(tokens))
        self.tamanho_pacote = tamanho
        self.sessao = sessao
        return True

    # --- faults on request ---------------------------------------------------

    def _avaria_nesta_base(self):
        so_em = self.config.avariar_so_em
        return not so_em or (self.sessao is not None and self.sessao.base.lower() == so_em.lower())

    def _avariar_se_pedido(self, texto, resposta):
        """Plays a faulty server when a statement or request carries the text given with an option
        (see the module's help). What `resposta` holds so far is sent first, as a server that
        streams its results would have sent it. True: the request ends here (its reply, if any,
        was sent); False: it goes on."""
        if not self._avaria_nesta_base():
            return False
        if self.config.fechar_em and self.config.fechar_em in texto:
            resposta.descarregar()
            self.request.shutdown(socket.SHUT_RDWR)
            raise LigacaoFechada()
        if self.config.ilegivel_em and self.config.ilegivel_em in texto:
            self.registar("resposta ilegível a pedido")
            resposta.escrever(bytes([0x02]) + b"\x00" * 16)
            resposta.terminar()
            return True
        if self.config.comprimento_invalido_em and self.config.comprimento_invalido_em in texto:
            self.registar("comprimento inválido a pedido")
            resposta.descarregar()
            corpo = p.done(self.versao, p.DONE_FINAL)
            self.request.sendall(struct.pack(">BBHHBB", p.PACOTE_RESPOSTA, p.ESTADO_FIM_MENSAGEM, 4, self.spid, 1, 0)
                                 + corpo)
            self._calar()
        if self.config.silencio_em and self.config.silencio_em in texto:
            self.registar("silêncio a pedido")
            resposta.descarregar()
            self._calar()
        if self.config.truncar_em and self.config.truncar_em in texto:
            self.registar("pacote truncado a pedido")
            resposta.descarregar()
            corpo = p.done(self.versao, p.DONE_FINAL)
            # The header promises more than follows.
            cabecalho = struct.pack(">BBHHBB", p.PACOTE_RESPOSTA, p.ESTADO_FIM_MENSAGEM, 8 + len(corpo) + 100,
                                    self.spid, 1, 0)
            self.request.sendall(cabecalho + corpo)
            self._calar()
        return False

    def _erro_pedido(self, texto):
        """The error a statement carrying a --falhar-em or --abortar-em text meets, and whether the
        batch goes on after it; None for any other statement."""
        if not self._avaria_nesta_base():
            return None
        if self.config.falhar_em and self.config.falhar_em in texto:
            self.registar("erro a pedido")
            return ErroSql(50000, 16, "Erro simulado pelo servidor de teste."), True
        if self.config.abortar_em and self.config.abortar_em in texto:
            self.registar("erro que aborta o lote a pedido")
            # The server's own text names the process; this one does not, so that runs compare.
            return ErroSql(1205, 13, "Transaction was deadlocked on lock resources with another process and has "
                                     "been chosen as the deadlock victim. Rerun the transaction."), False
        return None

    def _calar(self):
        while True:
            time.sleep(3600)

    # --- requests -----------------------------------------------------------

    def _sem_cabecalhos(self, dados):
        """From TDS 7.2 on, batches and RPCs start with ALL_HEADERS; skip them."""
        if self.versao >= p.VERSAO_7_2 and len(dados) >= 4:
            total = int.from_bytes(dados[:4], "little")
            if 4 <= total <= len(dados):
                return dados[total:]
        return dados

    def _lote(self, estado, dados):
        texto = self._sem_cabecalhos(dados).decode("utf-16-le", errors="replace")
        self.registar("SQL%s %s" % (" (repor)" if estado & p.ESTADO_REPOR_LIGACAO else "", texto))
        resposta = Resposta(self)
        instrucoes = self.sessao.instrucoes(texto)
        for indice, instrucao in enumerate(instrucoes):
            if self._avariar_se_pedido(instrucao.texto, resposta):
                return
            erro = self._erro_pedido(instrucao.texto)
            if erro is None:
                passo = instrucao.executar()
                continuar = not passo.erro
            elif erro[1]:
                # After its rows, as an error met on a later row would come.
                feito = instrucao.executar()
                passo = feito._replace(tokens=feito.tokens + self.sessao.passo_erro(erro[0]).tokens, erro=True)
                continuar = True
            else:
                passo, continuar = self.sessao.passo_erro(erro[0]), False
            ultimo = indice == len(instrucoes) - 1 or not continuar
            estado_done = 0 if ultimo else p.DONE_MAIS
            if passo.linhas is not None and not self.config.sem_contagem:
                estado_done |= p.DONE_CONTAGEM
            if passo.erro:
                estado_done |= p.DONE_ERRO
                self.registar("  erro: %r" % passo.tokens)
            resposta.escrever(passo.tokens + p.done(self.versao, estado_done, passo.linhas or 0, passo.comando))
            if ultimo:
                break
        if not instrucoes:
            resposta.escrever(p.done(self.versao, p.DONE_FINAL))
        resposta.terminar()

    def _rpc(self, dados):
        try:
            pedidos = tds_rpc.ler_pedidos(dados, self.versao)
        except ErroSql as e:
            self.registar("RPC ilegível: %s" % e.texto)
            self.enviar(self.sessao.passo_erro(e).tokens + p.done(self.versao, p.DONE_ERRO, 0, 0,
                                                                   p.TOKEN_DONEPROC))
            return
        resposta = Resposta(self)
        for pedido in pedidos:
            self.registar("RPC %s" % tds_rpc.descrever(pedido))
            if self._avariar_se_pedido(tds_rpc.descrever(pedido), resposta):
                return
        resposta.escrever(tds_rpc.executar(self.sessao, self.manipuladores, pedidos, self.versao))
        resposta.terminar()

    def _transacao(self, dados):
        leitor = Leitor(self._sem_cabecalhos(dados))
        pedido = leitor.u16() if len(leitor.dados) >= 2 else -1
        self.registar("TRANSAÇÃO %d" % pedido)
        descritor = (self.spid).to_bytes(8, "little")
        tokens = b""
        if pedido == 5:  # begin
            tokens = p.envchange_binario(p.ENV_INICIO_TRANSACAO, descritor, b"")
        elif pedido == 7:  # commit
            tokens = p.envchange_binario(p.ENV_FIM_TRANSACAO, b"", descritor)
        elif pedido == 8:  # rollback
            tokens = p.envchange_binario(p.ENV_ANULACAO_TRANSACAO, b"", descritor)
        self.enviar(tokens + p.done(self.versao, p.DONE_FINAL))


class Resposta:
    """One reply, sent as it is made: a packet whenever one is full, the rest (the message's last
    packet) at the end."""

    def __init__(self, ligacao):
        self._ligacao = ligacao
        self._carga = ligacao.tamanho_pacote - 8
        self._pendente = b""
        self._numero = 0

    def escrever(self, tokens):
        self._pendente += tokens
        while len(self._pendente) > self._carga:
            self._enviar(self._pendente[:self._carga], 0)
            self._pendente = self._pendente[self._carga:]

    def descarregar(self):
        """What is held goes out in a packet that does not end the message: the client has it all."""
        if self._pendente:
            self._enviar(self._pendente, 0)
            self._pendente = b""

    def terminar(self):
        self._enviar(self._pendente, p.ESTADO_FIM_MENSAGEM)
        self._pendente = b""

    def _enviar(self, bloco, estado):
        self._numero += 1
        self._ligacao.request.sendall(struct.pack(">BBHHBB", p.PACOTE_RESPOSTA, estado, len(bloco) + 8,
                                                  self._ligacao.spid, self._numero % 256, 0) + bloco)


class Servidor(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


class ServidorProcessos(socketserver.ForkingTCPServer):
    """Each connection in a process of its own, so that several are served at
    once, as a real server does, and not one at a time under Python's lock.
    For benchmarks: the options that fail or count requests are per process."""

    allow_reuse_address = True
    block_on_close = False

    def process_request(self, request, client_address):
        # Numbered here, where the count is kept: the child's would be lost.
        self.config.spid_seguinte = next(self.config.spids)
        super().process_request(request, client_address)


def main():
    argumentos = argparse.ArgumentParser(description="Servidor TDS de teste sobre ficheiros SQLite.")
    argumentos.add_argument("--pasta", required=True)
    argumentos.add_argument("--utilizador", required=True)
    argumentos.add_argument("--password", required=True)
    argumentos.add_argument("--endereco", default="127.0.0.1")
    argumentos.add_argument("--porta", type=int, default=0)
    argumentos.add_argument("--registo")
    argumentos.add_argument("--dominio", help="a conta é do Windows, DOMINIO\\UTILIZADOR: só logins do Windows (NTLMv2)")
    argumentos.add_argument("--silencio-em", help="deixa de responder a um pedido com este texto")
    argumentos.add_argument("--truncar-em", help="responde a um pedido com este texto com um pacote truncado")
    argumentos.add_argument("--fechar-em", help="fecha a ligação ao receber um pedido com este texto")
    argumentos.add_argument("--ilegivel-em", help="responde a um pedido com este texto com um pacote ilegível")
    argumentos.add_argument("--comprimento-invalido-em",
                            help="responde a um pedido com este texto com um pacote de comprimento impossível")
    argumentos.add_argument("--falhar-em", help="responde com um erro a uma instrução com este texto e segue o lote")
    argumentos.add_argument("--abortar-em", help="responde com um erro a uma instrução com este texto e acaba o lote")
    argumentos.add_argument("--avariar-so-em", help="as avarias só acontecem nesta base de dados")
    argumentos.add_argument("--atraso-ms", type=float, default=0, help="espera antes de responder a cada pedido")
    argumentos.add_argument("--processos", action="store_true",
                            help="serve cada ligação num processo seu, várias ao mesmo tempo (para medir)")
    argumentos.add_argument("--sem-contagem", action="store_true",
                            help="não conta as linhas das instruções de um lote, como SET NOCOUNT ON")
    opcoes = argumentos.parse_args()

    if not opcoes.endereco.startswith("127."):
        print("endereço fora de 127.0.0.0/8: %s" % opcoes.endereco, file=sys.stderr)
        return 2
    if not os.path.isdir(opcoes.pasta):
        print("pasta inexistente: %s" % opcoes.pasta, file=sys.stderr)
        return 2

    try:
        servidor = (ServidorProcessos if opcoes.processos else Servidor)((opcoes.endereco, opcoes.porta), Ligacao)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            print("não foi possível usar %s:%d: %s" % (opcoes.endereco, opcoes.porta, e), file=sys.stderr)
            return ENDERECO_OCUPADO
        raise
    servidor.config = Configuracao(os.path.abspath(opcoes.pasta), opcoes.utilizador, opcoes.password,
                                   Registo(opcoes.registo), opcoes)
    paragem = Paragem()
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    print("PORTA %d" % servidor.server_address[1], flush=True)
    paragem.aguardar()
    servidor.server_close()
    sair(0)


if __name__ == "__main__":
    sys.exit(main())
