# The Windows programs' SQL Server path under Wine, for the scripts that try
# it (sourced, not run). Wine's ODBC hands every call to the host's unixODBC,
# so the host's FreeTDS, registered under the Windows drivers' names in a
# driver list of the caller's own, answers for them with the very connection
# text they build for Windows; and the project's stand-in SQL Server listens
# on 127.0.0.1, on a port the system gives.
#
#   . scripts/sql-wine.sh
#   registar_freetds PASTA NOME...             PASTA/odbcinst.ini; exports ODBCSYSINI, ODBCINI
#   iniciar_servidor_tds PASTA UTILIZADOR PASSWORD [OPCAO...]
#                                              sets servidor_tds ("127.0.0.1,PORT")
#   terminar_servidor_tds                      in the caller's EXIT trap

registar_freetds() {  # PASTA NOME...
  local pasta=$1 driver nome
  shift
  driver=$(dpkg -L tdsodbc 2>/dev/null | grep -E '/libtdsodbc\.so$' | head -n 1)
  if [ -z "$driver" ]; then
    echo "Falta o controlador ODBC FreeTDS (tdsodbc): corra scripts/setup.sh como root." >&2
    return 1
  fi
  mkdir -p "$pasta"
  { for nome in "$@"; do printf '[%s]\nDriver=%s\n\n' "$nome" "$driver"; done; } >"$pasta/odbcinst.ini"
  : >"$pasta/odbc.ini"
  export ODBCSYSINI=$pasta ODBCINI=$pasta/odbc.ini
}

servidor_tds=""
servidor_tds_pid=""
servidor_tds_entrada=""

# The stand-in serves the SQLite files of PASTA as its databases, for one
# login, until its standard input closes (this shell keeps it open).
iniciar_servidor_tds() {  # PASTA UTILIZADOR PASSWORD [OPCAO...]
  local pasta=$1 utilizador=$2 password=$3 canais linha=""
  shift 3
  canais=$(mktemp -d /tmp/modelo10-tds.XXXXXX)
  mkfifo "$canais/entrada" "$canais/saida"
  python3 "$(dirname "${BASH_SOURCE[0]}")/../tests/support/servidor_tds.py" --pasta "$pasta" \
    --utilizador "$utilizador" --password "$password" --endereco 127.0.0.1 --porta 0 "$@" \
    <"$canais/entrada" >"$canais/saida" &
  servidor_tds_pid=$!
  exec {servidor_tds_entrada}>"$canais/entrada"
  # One line when it listens; nothing (end of file) when it could not start.
  read -r linha <"$canais/saida" || true
  rm -rf "$canais"
  case "$linha" in
    "PORTA "*) servidor_tds="127.0.0.1,${linha#PORTA }" ;;
    *)
      echo "O servidor SQL de teste não arrancou." >&2
      return 1
      ;;
  esac
}

terminar_servidor_tds() {
  if [ -n "$servidor_tds_entrada" ]; then
    exec {servidor_tds_entrada}>&-
    servidor_tds_entrada=""
  fi
  if [ -n "$servidor_tds_pid" ]; then
    kill "$servidor_tds_pid" 2>/dev/null || true
    wait "$servidor_tds_pid" 2>/dev/null || true
    servidor_tds_pid=""
  fi
}
