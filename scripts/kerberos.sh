#!/usr/bin/env bash
# A Windows domain of the run's own, for the logins of the signed-in user: an
# MIT Kerberos KDC (Debian's krb5-kdc) with its own realm, M10.TEST, on
# 127.0.0.1 at a port of its own, and a T-SQL engine (scripts/babelfish.sh)
# that takes its tickets. Nothing of the machine's own Kerberos set-up is read
# or touched: every file is in the domain's folder, named by KRB5_CONFIG and
# KRB5_KDC_PROFILE. Sourced by the scripts that start it (after babelfish.sh):
#
#   . scripts/babelfish.sh; . scripts/kerberos.sh
#   kerberos_disponivel         status 1 when a program it needs is missing, saying which
#   iniciar_kerberos PASTA      the KDC in PASTA (made anew), its principals
#                               "clerk" (whose login the engine has) and "semlogin"
#                               (whose login it has not), both of one password
#   kerberizar_babelfish PASTA MOTOR UTILIZADOR PASSWORD [--chave-alheia]
#                               the engine of MOTOR (started with --local; a
#                               sysadmin login of its own given) takes
#                               tickets of the domain of PASTA: its service principal
#                               MSSQLSvc/localhost:PORT and a keytab of it, named by
#                               krb_server_keyfile (then restarted); the domain M10
#                               mapped to the realm and the login [M10\clerk] FROM
#                               WINDOWS, a sysadmin. --chave-alheia: the keytab holds
#                               another key under the same name, as a server does
#                               whose SPN is registered for another service account
#   iniciar_kerberos_execucao PASTA
#                               both for the run: the KDC in PASTA, the engine in
#                               PASTA/motor; sets kerberos_servidor ("localhost,PORT")
#   exportar_kerberos PASTA     hands them to the tests (M10_KERBEROS, ...)
#   arrancar_kerberos_execucao  all of it for a run that has the engine, in a folder of
#                               its own (kerberos_pasta); where a program is missing,
#                               says that the tests of Windows logins will skip
#   parar_kerberos PASTA        stops the engine of PASTA/motor and the KDC (by its
#                               PID), and removes PASTA
#
# Or run: bash scripts/kerberos.sh kerberizar PASTA MOTOR UTILIZADOR PASSWORD [--chave-alheia]
# (prints "SERVIDOR localhost,PORT").
#
# Kerberos names the server as the ticket does: "localhost", which reaches
# 127.0.0.1 without touching the machine's resolver.

kerberos_reino=M10.TEST
kerberos_dominio=M10
kerberos_conta=clerk
kerberos_sem_login=semlogin
kerberos_servidor=""
kerberos_password=""
kerberos_sql_utilizador=""
kerberos_sql_password=""

kerberos_disponivel() {
  local programa falta=()
  for programa in krb5kdc kdb5_util kadmin.local kinit ktutil; do
    command -v "$programa" >/dev/null 2>&1 || [ -x "/usr/sbin/$programa" ] || falta+=("$programa")
  done
  if [ ${#falta[@]} -gt 0 ]; then
    echo "Kerberos: faltam ${falta[*]} (pacotes krb5-kdc, krb5-admin-server, krb5-user: scripts/setup.sh)." >&2
    return 1
  fi
}

# A program of the KDC's, under /usr/sbin, which a user's PATH may lack.
kerberos_programa() {
  command -v "$1" 2>/dev/null || echo "/usr/sbin/$1"
}

# The domain's own files: the client's krb5.conf, the KDC's kdc.conf.
kerberos_ambiente() {  # PASTA COMANDO...
  local pasta=$1
  shift
  KRB5_CONFIG=$pasta/krb5.conf KRB5_KDC_PROFILE=$pasta/kdc.conf "$@"
}

# kadmin.local ends with status 0 whatever happened; its failures say "... while ...".
kerberos_admin() {  # PASTA PEDIDO
  local saida
  saida=$(kerberos_ambiente "$1" "$(kerberos_programa kadmin.local)" -r "$kerberos_reino" -q "$2" 2>&1)
  echo "$saida" >>"$1/kadmin.log"
  ! grep -q ' while ' <<<"$saida"
}

iniciar_kerberos() {  # PASTA
  local pasta=$1 porta
  kerberos_disponivel || return 1
  rm -rf "$pasta"
  mkdir -p "$pasta"
  # The engine's account reads the client's configuration and its keytab here; nothing else.
  chmod 711 "$pasta"
  porta=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # Both listeners name the port (or the KDC takes 88); TCP first, as a domain's
  # larger tickets need; no DNS, no reverse lookup: names are as the tickets say.
  cat >"$pasta/krb5.conf" <<CONF
[libdefaults]
  default_realm = $kerberos_reino
  dns_lookup_realm = false
  dns_lookup_kdc = false
  dns_canonicalize_hostname = false
  rdns = false
  udp_preference_limit = 1
[realms]
  $kerberos_reino = {
    kdc = 127.0.0.1:$porta
  }
[domain_realm]
  localhost = $kerberos_reino
CONF
  chmod 644 "$pasta/krb5.conf"
  cat >"$pasta/kdc.conf" <<CONF
[kdcdefaults]
  kdc_listen = 127.0.0.1:$porta
  kdc_tcp_listen = 127.0.0.1:$porta
[realms]
  $kerberos_reino = {
    database_name = $pasta/principal
    key_stash_file = $pasta/stash
    acl_file = $pasta/kadm5.acl
    kdc_listen = 127.0.0.1:$porta
    kdc_tcp_listen = 127.0.0.1:$porta
  }
[logging]
  kdc = FILE:$pasta/kdc.log
CONF
  kerberos_ambiente "$pasta" "$(kerberos_programa kdb5_util)" create -s -r "$kerberos_reino" \
    -P "$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')" >"$pasta/kdb5_util.log" 2>&1 ||
    { echo "Kerberos: a base do KDC não foi criada (ver $pasta/kdb5_util.log)." >&2; return 1; }
  # In the foreground of a background job: its PID is this one's to stop.
  KRB5_CONFIG=$pasta/krb5.conf KRB5_KDC_PROFILE=$pasta/kdc.conf "$(kerberos_programa krb5kdc)" -n \
    -r "$kerberos_reino" </dev/null >"$pasta/krb5kdc.saida" 2>&1 &
  echo $! >"$pasta/kdc.pid"
  local tentativa
  for tentativa in $(seq 1 100); do
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()' \
      "$porta" 2>/dev/null && break
    kill -0 "$(cat "$pasta/kdc.pid")" 2>/dev/null ||
      { echo "Kerberos: o KDC não arrancou (ver $pasta/krb5kdc.saida e $pasta/kdc.log)." >&2; return 1; }
    sleep 0.1
  done
  kerberos_password="M10-kb=$(head -c 9 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  kerberos_admin "$pasta" "addprinc -pw $kerberos_password $kerberos_conta" &&
    kerberos_admin "$pasta" "addprinc -pw $kerberos_password $kerberos_sem_login" ||
    { echo "Kerberos: os principais não foram criados (ver $pasta/kadmin.log)." >&2; return 1; }
  echo "$kerberos_password" >"$pasta/password"
  chmod 600 "$pasta/password"
}

kerberizar_babelfish() {  # PASTA MOTOR UTILIZADOR PASSWORD [--chave-alheia]
  local pasta=$1 motor=$2 utilizador=$3 password=$4 alheia=0 porta servico chaves
  [ "${5:-}" = --chave-alheia ] && alheia=1
  porta=$(sed -n 's/^babelfishpg_tds.port = //p' "$motor/pg/postgresql.conf" | tail -n 1)
  grep -q "^babelfishpg_tds.listen_addresses = '127.0.0.1'" "$motor/pg/postgresql.conf" ||
    { echo "Kerberos: o motor de $motor não está em 127.0.0.1 (iniciar_babelfish --local)." >&2; return 1; }
  servico="MSSQLSvc/localhost:$porta"
  chaves=$motor/servidor.keytab
  kerberos_admin "$pasta" "addprinc -randkey $servico" ||
    { echo "Kerberos: o principal $servico não foi criado (ver $pasta/kadmin.log)." >&2; return 1; }
  rm -f "$chaves"
  if [ "$alheia" = 1 ]; then
    # The same name and key version as the domain's, a key of another password.
    local versao
    versao=$(kerberos_ambiente "$pasta" "$(kerberos_programa kadmin.local)" -r "$kerberos_reino" \
      -q "getprinc $servico" 2>/dev/null | sed -n 's/^Key: vno \([0-9]*\),.*/\1/p' | head -n 1)
    printf 'addent -password -p %s@%s -k %s -e aes256-cts-hmac-sha1-96\n%s\nwkt %s\nquit\n' \
      "$servico" "$kerberos_reino" "${versao:-1}" "outra-$(head -c 9 /dev/urandom | base64)" "$chaves" |
      kerberos_ambiente "$pasta" ktutil >>"$pasta/kadmin.log" 2>&1
  else
    kerberos_admin "$pasta" "ktadd -k $chaves $servico"
  fi
  [ -s "$chaves" ] || { echo "Kerberos: o keytab de $servico não foi escrito (ver $pasta/kadmin.log)." >&2; return 1; }
  [ "$(id -u)" = 0 ] && chown "$babelfish_conta" "$chaves"
  chmod 600 "$chaves"
  # The engine's Kerberos library reads the domain's configuration, not the machine's.
  export KRB5_CONFIG=$pasta/krb5.conf
  configurar_babelfish "$motor" "krb_server_keyfile = '$chaves'" || { unset KRB5_CONFIG; return 1; }
  unset KRB5_CONFIG
  local sql
  sql=$(printf "EXEC sys.babelfish_add_domain_mapping_entry '%s', '%s'\ngo\n" "$kerberos_dominio" "$kerberos_reino"
    printf "CREATE LOGIN [%s\\\\%s] FROM WINDOWS\ngo\n" "$kerberos_dominio" "$kerberos_conta"
    printf "ALTER SERVER ROLE sysadmin ADD MEMBER [%s\\\\%s]\ngo\n" "$kerberos_dominio" "$kerberos_conta")
  babelfish_tsql 127.0.0.1 "$porta" "$utilizador" "$password" <<<"$sql" ||
    { echo "Kerberos: o login do Windows não foi criado no motor." >&2; return 1; }
  kerberos_servidor="localhost,$porta"
}

iniciar_kerberos_execucao() {  # PASTA
  local pasta=$1
  iniciar_kerberos "$pasta" || return 1
  iniciar_babelfish "$pasta/motor" --local || return 1
  kerberizar_babelfish "$pasta" "$pasta/motor" "$babelfish_utilizador" "$babelfish_password" || return 1
  kerberos_sql_utilizador=$babelfish_utilizador
  kerberos_sql_password=$babelfish_password
}

exportar_kerberos() {
  export M10_KERBEROS=$kerberos_servidor M10_KERBEROS_PASTA=$1
  export M10_KERBEROS_CONTA=$kerberos_conta M10_KERBEROS_SEM_LOGIN=$kerberos_sem_login
  export M10_KERBEROS_PASSWORD=$kerberos_password M10_KERBEROS_DOMINIO=$kerberos_dominio
  export M10_KERBEROS_SQL_UTILIZADOR=$kerberos_sql_utilizador M10_KERBEROS_SQL_PASSWORD=$kerberos_sql_password
}

kerberos_pasta=""

arrancar_kerberos_execucao() {
  if ! babelfish_instalado || ! kerberos_disponivel; then
    echo "Kerberos ignorado: sem KDC ou sem motor T-SQL, os testes dos inícios de sessão do Windows com bilhete dizem-no."
    return 0
  fi
  kerberos_pasta=$(mktemp -d /tmp/modelo10-kerberos.XXXXXX)
  iniciar_kerberos_execucao "$kerberos_pasta" || return 1
  exportar_kerberos "$kerberos_pasta"
  echo "Kerberos: reino $kerberos_reino, motor T-SQL em $kerberos_servidor (parados no fim)."
}

parar_kerberos() {  # PASTA
  local pasta=$1 pid
  [ -n "$pasta" ] && [ -d "$pasta" ] || return 0
  parar_babelfish "$pasta/motor"
  pid=$(cat "$pasta/kdc.pid" 2>/dev/null || true)
  if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
    local tentativa
    for tentativa in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$pasta"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  . "$(dirname "${BASH_SOURCE[0]}")/babelfish.sh"
  case "${1:-}" in
    kerberizar)
      kerberizar_babelfish "$2" "$3" "$4" "$5" "${6:-}"
      echo "SERVIDOR $kerberos_servidor"
      ;;
    *)
      echo "Uso: bash scripts/kerberos.sh kerberizar PASTA MOTOR UTILIZADOR PASSWORD [--chave-alheia]" >&2
      exit 2
      ;;
  esac
fi
