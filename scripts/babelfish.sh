#!/usr/bin/env bash
# The T-SQL engine the tests also run against: Babelfish, a T-SQL engine that
# speaks TDS on a modified PostgreSQL, which nobody here wrote. A ready-made
# copy for /opt/babelfish is kept beside the project (../shared/babelfish, or
# the folder MODELO10_SEMENTE_BABELFISH names, with its SHA256SUMS). Sourced by
# the scripts that start it:
#
#   . scripts/babelfish.sh
#   semear_babelfish               unpacks the copy into $babelfish_casa when missing
#                                  (checksum first: a copy that does not match fails);
#                                  status 1 when there is neither, and says so
#   iniciar_babelfish PASTA [--sem-cifra] [--local]
#                                  a cluster of its own in PASTA (made anew), TDS on a
#                                  loopback address of its own at port 1433 (--local:
#                                  127.0.0.1, which the name localhost reaches, at a
#                                  free port), a sysadmin login with a
#                                  password; TLS with a self-signed certificate unless
#                                  --sem-cifra; sets babelfish_servidor ("127.A.B.C,1433"),
#                                  babelfish_utilizador, babelfish_password and
#                                  babelfish_sem_contagem (a login of that password whose
#                                  sessions start with SET NOCOUNT ON)
#   exportar_babelfish             hands them to the tests (M10_BABELFISH, ...)
#   configurar_babelfish PASTA LINHA...
#                                  lines added to the cluster's postgresql.conf, then
#                                  the server restarted on the same ports
#   parar_babelfish PASTA          stops the server (its own pg_ctl, then its PID) and
#                                  removes PASTA
#
# Or run: bash scripts/babelfish.sh iniciar PASTA [--sem-cifra] [--local] prints
# "SERVIDOR 127.A.B.C,1433 UTILIZADOR PASSWORD"; bash scripts/babelfish.sh parar PASTA.
#
# PostgreSQL refuses to run as root: as root the server runs as
# MODELO10_BABELFISH_CONTA (nobody unless it names another account).

babelfish_casa=${MODELO10_BABELFISH:-/opt/babelfish}
babelfish_semente=${MODELO10_SEMENTE_BABELFISH:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/shared/babelfish}
babelfish_arquivo=babelfish-4.3-pg16.tar.xz
babelfish_conta=${MODELO10_BABELFISH_CONTA:-nobody}
babelfish_servidor=""
babelfish_utilizador=""
babelfish_password=""
babelfish_sem_contagem=""

# The seeded copy is whole once stamped; an installation of one's own, named
# by MODELO10_BABELFISH, is taken as it is.
babelfish_instalado() {
  [ -x "$babelfish_casa/bin/postgres" ] && { [ -f "$babelfish_casa/.completo" ] || [ "$babelfish_casa" != /opt/babelfish ]; }
}

semear_babelfish() {
  babelfish_instalado && return 0
  if [ ! -f "$babelfish_semente/$babelfish_arquivo" ] || [ ! -f "$babelfish_semente/SHA256SUMS" ]; then
    echo "Motor T-SQL: não está em $babelfish_casa, nem há cópia pronta em $babelfish_semente." >&2
    return 1
  fi
  # Its files name /opt/babelfish: anywhere else the server would not find its own.
  if [ "$babelfish_casa" != /opt/babelfish ]; then
    echo "Motor T-SQL: a cópia em $babelfish_semente só serve em /opt/babelfish, não em $babelfish_casa." >&2
    return 1
  fi
  echo "Motor T-SQL: a semear $babelfish_casa a partir de $babelfish_semente."
  # A copy that does not match its checksum is a fault to see, not a leg to skip.
  (cd "$babelfish_semente" && sha256sum --quiet -c SHA256SUMS) ||
    { echo "A cópia do motor T-SQL em $babelfish_semente não corresponde ao seu SHA256SUMS." >&2; exit 1; }
  # Unpacked beside and moved in whole, stamped last: an interrupted unpack
  # leaves nothing that looks complete.
  local tmp
  tmp=$(mktemp -d "$(dirname "$babelfish_casa")/.babelfish.XXXXXX")
  tar -xJf "$babelfish_semente/$babelfish_arquivo" -C "$tmp"
  [ -x "$tmp/babelfish/bin/postgres" ] ||
    { rm -rf "$tmp"; echo "A cópia do motor T-SQL não tem bin/postgres." >&2; exit 1; }
  chmod 755 "$tmp"
  rm -rf "$babelfish_casa"
  mv "$tmp/babelfish" "$babelfish_casa"
  rm -rf "$tmp"
  touch "$babelfish_casa/.completo"
}

# A command as the server's account (as itself when not root), from a folder it may read.
babelfish_como() {
  if [ "$(id -u)" = 0 ]; then
    (cd / && runuser -u "$babelfish_conta" -- "$@")
  else
    (cd / && "$@")
  fi
}

# A loopback address of its own, 127.A.B.C (clear of 127.0.0.x, where the
# usual services live), whose TDS port is SQL Server's default, 1433, free
# there: a server name without a port or instance reaches it. (FreeTDS standing
# in for SQL Server's drivers under Wine sends "HOST,PORT" and "HOST\INSTANCE"
# in the login with a NUL, which the engine refuses.)
babelfish_endereco_livre() {
  python3 - <<'PY'
import random, socket
for _ in range(20):
    endereco = "127.%d.%d.%d" % (random.randint(1, 254), random.randint(0, 255), random.randint(1, 254))
    try:
        with socket.socket() as s:
            s.bind((endereco, 1433))
        print(endereco)
        break
    except OSError:
        pass
PY
}

babelfish_porta_livre() {  # ENDERECO
  python3 -c 'import socket, sys; s = socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "$1"
}

babelfish_pg_ctl() {  # PASTA ARGUMENTO...
  local pasta=$1
  shift
  babelfish_como "$babelfish_casa/bin/pg_ctl" -D "$pasta/pg" -l "$pasta/servidor.log" "$@"
}

# T-SQL through FreeTDS's own client, as the login given; fails on any message of error.
babelfish_tsql() {  # ENDERECO PORTA UTILIZADOR PASSWORD <<< "lote\ngo"
  local saida
  saida=$(tsql -H "$1" -p "$2" -U "$3" -P "$4" 2>&1) || true
  if grep -q 'Msg \|problem connecting\|error' <<<"$saida"; then
    echo "$saida" >&2
    return 1
  fi
}

# A certificate of its own, for "localhost", valid for a year.
babelfish_certificado() {  # PASTA
  local pg=$1/pg
  openssl req -x509 -newkey rsa:2048 -nodes -days 365 -subj /CN=localhost \
    -keyout "$pg/servidor.key" -out "$pg/servidor.crt" >/dev/null 2>&1 || return 1
  chmod 600 "$pg/servidor.key"
  [ "$(id -u)" = 0 ] && chown "$babelfish_conta" "$pg/servidor.key" "$pg/servidor.crt"
  printf "ssl = on\nssl_cert_file = 'servidor.crt'\nssl_key_file = 'servidor.key'\n" >>"$pg/postgresql.conf"
}

iniciar_babelfish() {  # PASTA [--sem-cifra] [--local]
  local pasta=$1 cifra=1 local_=0 tentativa opcao
  shift
  for opcao in "$@"; do
    case "$opcao" in
      --sem-cifra) cifra=0 ;;
      --local) local_=1 ;;
    esac
  done
  babelfish_instalado || { echo "Motor T-SQL: não está instalado em $babelfish_casa." >&2; return 1; }
  # A port drawn free may be taken before the server binds it: drawn again.
  for tentativa in 1 2 3; do
    rm -rf "$pasta"
    mkdir -p "$pasta"
    [ "$(id -u)" = 0 ] && chown "$babelfish_conta" "$pasta"
    chmod 700 "$pasta"
    babelfish_como "$babelfish_casa/bin/initdb" -D "$pasta/pg" -E UTF8 --auth-local=trust --auth-host=md5 \
      --locale=C.UTF-8 >"$pasta/initdb.log" 2>&1 || { cat "$pasta/initdb.log" >&2; return 1; }
    local endereco porta_pg porta_tds=1433
    if [ "$local_" = 1 ]; then
      # A Kerberos ticket names the server by a name: this one resolves here
      # without the machine's resolver being touched.
      endereco=127.0.0.1
      porta_tds=$(babelfish_porta_livre "$endereco")
    else
      endereco=$(babelfish_endereco_livre)
      [ -n "$endereco" ] || { echo "Motor T-SQL: nenhum endereço de 127.0.0.0/8 tem a porta 1433 livre." >&2; return 1; }
    fi
    porta_pg=$(babelfish_porta_livre "$endereco")
    # The TDS listener opens only where PostgreSQL listens on TCP; the TDS
    # login takes md5 passwords, not scram. fsync off: a test server.
    cat >>"$pasta/pg/postgresql.conf" <<CONF
listen_addresses = '$endereco'
port = $porta_pg
password_encryption = md5
unix_socket_directories = '$pasta'
shared_preload_libraries = 'babelfishpg_tds'
babelfishpg_tds.listen_addresses = '$endereco'
babelfishpg_tds.port = $porta_tds
allow_system_table_mods = on
max_connections = 100
fsync = off
CONF
    # Its clients come from its own address, which initdb's lines (127.0.0.1 only) do not cover.
    echo "host all all $endereco/32 md5" >>"$pasta/pg/pg_hba.conf"
    if [ "$cifra" = 1 ]; then
      babelfish_certificado "$pasta" || { echo "Motor T-SQL: o certificado não foi feito." >&2; return 1; }
    fi
    if babelfish_pg_ctl "$pasta" -w start >/dev/null 2>&1; then
      babelfish_preparar "$pasta" "$endereco" "$porta_pg" "$porta_tds" || return 1
      return 0
    fi
    parar_babelfish_servidor "$pasta"
    # A port taken in between: another address.
    grep -q 'Address already in use' "$pasta/servidor.log" 2>/dev/null || break
  done
  echo "Motor T-SQL: o servidor não arrancou (ver $pasta/servidor.log):" >&2
  tail -n 5 "$pasta/servidor.log" >&2 2>/dev/null
  return 1
}

# The T-SQL side of a new cluster: multi-db mode (CREATE DATABASE works and
# master.dbo.sysdatabases lists each database), an owner, and the tests' login.
babelfish_preparar() {  # PASTA ENDERECO PORTA_PG PORTA_TDS
  local pasta=$1 endereco=$2 porta_pg=$3 porta_tds=$4 dono_pw
  psql_bbf() {
    babelfish_como "$babelfish_casa/bin/psql" -h "$pasta" -p "$porta_pg" -d "${BD:-postgres}" \
      -v ON_ERROR_STOP=1 -qAt "$@" >>"$pasta/preparacao.log" 2>&1
  }
  dono_pw=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  psql_bbf -c "CREATE USER bbf_owner WITH SUPERUSER CREATEDB CREATEROLE INHERIT PASSWORD '$dono_pw';" &&
    psql_bbf -c "CREATE DATABASE babelfish_db OWNER bbf_owner;" &&
    BD=babelfish_db psql_bbf -c "CREATE EXTENSION IF NOT EXISTS babelfishpg_tds CASCADE;" &&
    BD=babelfish_db psql_bbf -c "ALTER SYSTEM SET babelfishpg_tsql.database_name = 'babelfish_db';" &&
    BD=babelfish_db psql_bbf -c "ALTER DATABASE babelfish_db SET babelfishpg_tsql.migration_mode = 'multi-db';" &&
    BD=babelfish_db psql_bbf -c "SELECT pg_reload_conf();" &&
    BD=babelfish_db psql_bbf -c "CALL sys.initialize_babelfish('bbf_owner');" ||
    { echo "Motor T-SQL: a preparação falhou (ver $pasta/preparacao.log)." >&2; return 1; }
  # A password with what a connection text must carry intact.
  babelfish_utilizador=gabinete
  babelfish_password="M10;bf=$(head -c 9 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  printf "CREATE LOGIN [%s] WITH PASSWORD = '%s'\ngo\nALTER SERVER ROLE sysadmin ADD MEMBER [%s]\ngo\n" \
    "$babelfish_utilizador" "$babelfish_password" "$babelfish_utilizador" |
    babelfish_tsql "$endereco" "$porta_tds" bbf_owner "$dono_pw" ||
    { echo "Motor T-SQL: o login dos testes não foi criado." >&2; return 1; }
  # A second login, of the same password, whose sessions start with SET
  # NOCOUNT ON, as on a server whose 'user options' say so (which this engine
  # does not take): the engine's own setting on its role.
  babelfish_sem_contagem=${babelfish_utilizador}_semcontagem
  printf "CREATE LOGIN [%s] WITH PASSWORD = '%s'\ngo\nALTER SERVER ROLE sysadmin ADD MEMBER [%s]\ngo\n" \
    "$babelfish_sem_contagem" "$babelfish_password" "$babelfish_sem_contagem" |
    babelfish_tsql "$endereco" "$porta_tds" bbf_owner "$dono_pw" &&
    psql_bbf -c "ALTER ROLE $babelfish_sem_contagem SET babelfishpg_tsql.nocount = on;" ||
    { echo "Motor T-SQL: o login sem contagem de linhas não foi criado." >&2; return 1; }
  babelfish_servidor="$endereco,$porta_tds"
}

exportar_babelfish() {
  export M10_BABELFISH=$babelfish_servidor M10_BABELFISH_UTILIZADOR=$babelfish_utilizador
  export M10_BABELFISH_PASSWORD=$babelfish_password M10_BABELFISH_SEM_CONTAGEM=$babelfish_sem_contagem
}

configurar_babelfish() {  # PASTA LINHA...
  local pasta=$1
  shift
  printf '%s\n' "$@" >>"$pasta/pg/postgresql.conf"
  babelfish_pg_ctl "$pasta" -w -m fast restart >/dev/null ||
    { echo "Motor T-SQL: o servidor não voltou a arrancar (ver $pasta/servidor.log)." >&2; return 1; }
}

# The server of PASTA stopped: by its own pg_ctl, and where that does not end
# it, by the PID it wrote (never by name: other servers may be running).
parar_babelfish_servidor() {  # PASTA
  local pasta=$1 pid
  [ -f "$pasta/pg/postmaster.pid" ] || return 0
  babelfish_pg_ctl "$pasta" -w -t 30 -m fast stop >/dev/null 2>&1 && return 0
  pid=$(head -n 1 "$pasta/pg/postmaster.pid" 2>/dev/null || true)
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
}

parar_babelfish() {  # PASTA
  local pasta=$1
  [ -n "$pasta" ] && [ -d "$pasta" ] || return 0
  parar_babelfish_servidor "$pasta"
  rm -rf "$pasta"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    iniciar)
      iniciar_babelfish "${@:2}"
      echo "SERVIDOR $babelfish_servidor $babelfish_utilizador $babelfish_password"
      ;;
    parar) parar_babelfish "$2" ;;
    *)
      echo "Uso: bash scripts/babelfish.sh iniciar PASTA [--sem-cifra] [--local] | parar PASTA" >&2
      exit 2
      ;;
  esac
fi
