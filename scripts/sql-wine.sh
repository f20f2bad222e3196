# The Windows programs' SQL Server path under Wine, for the scripts that try
# it (sourced, not run). Wine's ODBC hands every call to the host's unixODBC,
# so the host's FreeTDS, registered under the Windows drivers' names in a
# driver list of the caller's own, answers for them with the very connection
# text they build for Windows. With "HOST,PORT" or "HOST\INSTANCE" in that
# text FreeTDS 1.3.17 leaves a NUL in the login's server name, which a real
# server refuses (and so does the stand-in): so the servers listen where a
# server's name alone reaches them, SQL Server's port 1433 of an address of
# their own, and FreeTDS is told that port is its default (TDSPORT), as it is
# SQL Server's drivers'.
#
#   . scripts/sql-wine.sh
#   registar_freetds PASTA NOME...             PASTA/odbcinst.ini; exports ODBCSYSINI, ODBCINI, TDSPORT
#   iniciar_servidor_tds PASTA UTILIZADOR PASSWORD [OPCAO...]
#                                              sets servidor_tds (its address, "127.X.Y.Z")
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
  export ODBCSYSINI=$pasta ODBCINI=$pasta/odbc.ini TDSPORT=1433
}

servidor_tds=""
servidor_tds_pid=""
servidor_tds_entrada=""

# The stand-in serves the SQLite files of PASTA as its databases, for one
# login, until its standard input closes (this shell keeps it open), at port
# 1433 of an address drawn at random (drawn again when another has it).
iniciar_servidor_tds() {  # PASTA UTILIZADOR PASSWORD [OPCAO...]
  local pasta=$1 utilizador=$2 password=$3 canais linha="" endereco tentativa
  shift 3
  for tentativa in 1 2 3 4 5; do
    endereco=127.$((RANDOM % 254 + 1)).$((RANDOM % 256)).$((RANDOM % 254 + 1))
    canais=$(mktemp -d /tmp/modelo10-tds.XXXXXX)
    mkfifo "$canais/entrada" "$canais/saida"
    python3 "$(dirname "${BASH_SOURCE[0]}")/../tests/support/servidor_tds.py" --pasta "$pasta" \
      --utilizador "$utilizador" --password "$password" --endereco "$endereco" --porta 1433 "$@" \
      <"$canais/entrada" >"$canais/saida" &
    servidor_tds_pid=$!
    exec {servidor_tds_entrada}>"$canais/entrada"
    # One line when it listens; nothing (end of file) when it could not start.
    linha=""
    read -r linha <"$canais/saida" || true
    rm -rf "$canais"
    case "$linha" in
      "PORTA "*)
        servidor_tds=$endereco
        return 0
        ;;
    esac
    terminar_servidor_tds
  done
  echo "O servidor SQL de teste não arrancou." >&2
  return 1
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
