#!/usr/bin/env bash
# The Windows build, on Debian 12 as root: installs what it needs, cross-builds
# SQLite, Qt and GoogleTest for 64-bit Windows once into a cache folder outside
# the clone (later runs reuse them), cross-builds the project in build-windows,
# runs every test under Wine and makes build/modelo10-windows-x64.zip, which it
# then tries in an empty Wine prefix against the Linux program, through the
# embedded engine and through the stand-in SQL Server, and the installer
# build/modelo10-instalar.exe from the same files, which it installs, tries and
# uninstalls in another (scripts/instalador-windows.sh).
#
#   bash scripts/windows.sh
#
# Last, the window program is driven as a user would (scripts/captura-windows.sh,
# its pictures in build-windows/fotos).
#
#   MODELO10_CACHE_WINDOWS   the cache folder (/var/cache/modelo10-windows)
#   MODELO10_SEM_TESTES=1    builds and packs without running the tests
#
# Each part of the cache is complete only when its stamp file (.completo) is
# there; a part without one (an interrupted build) is built again.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$(pwd)
. scripts/sql-wine.sh

cache=${MODELO10_CACHE_WINDOWS:-/var/cache/modelo10-windows}
build=$raiz/build-windows
zip=$raiz/build/modelo10-windows-x64.zip
triplo=x86_64-w64-mingw32
cxx=$triplo-g++-posix

QT_VERSAO=6.4.2
SQLITE_VERSAO=3.40.1
qt=$cache/qt-$QT_VERSAO-mingw
sqlite=$cache/sqlite-$SQLITE_VERSAO-mingw
nucleos=$(nproc)
# Qt's Portuguese catalogues, shipped beside the programs.
catalogos_qt=(/usr/share/qt6/translations/qt_pt_PT.qm /usr/share/qt6/translations/qtbase_pt_BR.qm)

export DEBIAN_FRONTEND=noninteractive

tempos=()
etapa_atual=""
# Runs a stage and keeps its time. (Its own names start with "etapa_": bash
# lets the functions it calls see and change its locals.)
etapa() {
  local etapa_nome=$1
  shift
  local etapa_inicio=$SECONDS
  etapa_atual=$etapa_nome
  echo "== $etapa_nome"
  "$@"
  etapa_atual=""
  local etapa_duracao=$((SECONDS - etapa_inicio))
  tempos+=("$(printf '%-22s %4dm%02ds' "$etapa_nome" $((etapa_duracao / 60)) $((etapa_duracao % 60)))")
  echo "== $etapa_nome: $((etapa_duracao / 60))m$((etapa_duracao % 60))s"
}

# Ends the stage that failed, saying why in one line, which the EXIT trap
# repeats beside the stage's name (through a file: a stage may run in a
# subshell or another script, which writes its own reason there too).
export M10_RAZAO_FALHA
M10_RAZAO_FALHA=$(mktemp /tmp/modelo10-razao.XXXXXX)
falhar() {
  echo "$1" >"$M10_RAZAO_FALHA"
  echo "$1" >&2
  exit 1
}

instalado() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# --- The machine -------------------------------------------------------------

# apt-get source needs the source indexes of the Debian entry already there.
fontes_apt() {
  local mudou=0 f
  if ! grep -Rqs -e '^Types:.*deb-src' -e '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      if grep -q '^Types: *deb *$' "$f"; then
        sed -i 's/^Types: *deb *$/Types: deb deb-src/' "$f"
        mudou=1
      fi
    done
    if [ "$mudou" = 0 ] && [ -f /etc/apt/sources.list ]; then
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >>/etc/apt/sources.list
      mudou=1
    fi
  fi
  if [ "$mudou" = 1 ] || [ -z "$(apt-cache showsrc qt6-base 2>/dev/null)" ]; then
    apt-get update -qq
  fi
}

maquina() {
  bash scripts/setup.sh
  local pacotes=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    wine wine64 fonts-wine dpkg-dev tcl googletest qt6-translations-l10n zip unzip xvfb xdotool imagemagick x11-utils
    nsis
    fonts-dejavu-core
  )
  local faltam=() p
  for p in "${pacotes[@]}"; do instalado "$p" || faltam+=("$p"); done
  if [ ${#faltam[@]} -gt 0 ] || [ ! -f "$qt/.completo" ] || [ ! -f "$sqlite/.completo" ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "Faltam pacotes ou fontes (${faltam[*]:-qt6-base}); corra este script como root." >&2
      exit 1
    fi
  fi
  if [ ${#faltam[@]} -gt 0 ]; then
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${faltam[@]}"
  fi
  { [ -f "$qt/.completo" ] && [ -f "$sqlite/.completo" ]; } || fontes_apt
}

# --- Sources: Debian's own source packages, of the versions the host has -----

fonte() {  # PACKAGE VERSION_OF_HOST_PACKAGE FOLDER
  local pacote=$1 versao=$2 pasta=$3
  [ -f "$cache/src/$pasta/.extraido" ] && return 0
  mkdir -p "$cache/src"
  (
    cd "$cache/src"
    rm -rf "$pasta"
    ls "${pacote}_${versao#*:}"*.dsc >/dev/null 2>&1 || apt-get source -qq --download-only "$pacote=$versao"
    local original
    original=$(ls "${pacote}_${versao%%-*}"*.orig.tar.* | grep -v -- '-www\.' | head -n 1)
    tar xf "$original"
    [ -d "$pasta" ]
    touch "$pasta/.extraido"
  )
}

fontes() {
  local versaoQt versaoSqlite
  versaoQt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
  versaoSqlite=$(dpkg-query -W -f='${source:Version}' libsqlite3-dev)
  # The cross build runs the host's Qt tools, which must be of the same version.
  case "$versaoQt" in "$QT_VERSAO"*) ;; *)
    echo "As ferramentas Qt desta máquina são $versaoQt; a compilação para Windows precisa de $QT_VERSAO." >&2
    exit 1 ;;
  esac
  [ -f "$qt/.completo" ] || fonte qt6-base "$versaoQt" "qtbase-everywhere-src-$QT_VERSAO"
  [ -f "$sqlite/.completo" ] || fonte sqlite3 "$versaoSqlite" "sqlite3-$SQLITE_VERSAO"
  # The toolchain the cache is built with stays with it.
  if [ ! -f "$qt/.completo" ] || [ ! -f "$cache/mingw-w64-x86_64.cmake" ]; then
    mkdir -p "$cache"
    cp cmake/mingw-w64-x86_64.cmake "$cache/mingw-w64-x86_64.cmake"
  fi
}

# --- SQLite: Debian's Qt source has no copy of it -----------------------------

sqlite_windows() {
  [ -f "$sqlite/.completo" ] && { echo "SQLite já na cache: $sqlite"; return 0; }
  local tmp
  tmp=$(mktemp -d)
  # The single-file source is generated on the host (it needs tclsh).
  (cd "$tmp" && "$cache/src/sqlite3-$SQLITE_VERSAO/configure" >configure.log && make -s sqlite3.c >make.log)
  rm -rf "$sqlite"
  mkdir -p "$sqlite/bin" "$sqlite/lib" "$sqlite/include"
  $triplo-gcc-posix -O2 -shared -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
    -DSQLITE_OMIT_LOAD_EXTENSION "$tmp/sqlite3.c" -o "$sqlite/bin/sqlite3.dll" \
    -Wl,--out-implib,"$sqlite/lib/libsqlite3.dll.a" -static-libgcc
  cp "$tmp/sqlite3.h" "$tmp/sqlite3ext.h" "$sqlite/include/"
  rm -rf "$tmp"
  touch "$sqlite/.completo"
}

# --- Qt: only what the project uses -------------------------------------------

qt_windows() {
  [ -f "$qt/.completo" ] && { echo "Qt já na cache: $qt"; return 0; }
  local obra=$cache/qt-build
  # An interrupted build goes on where it stopped; one whose set-up never ended starts over.
  [ -f "$obra/build.ninja" ] || rm -rf "$obra"
  cmake -S "$cache/src/qtbase-everywhere-src-$QT_VERSAO" -B "$obra" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_openssl=OFF -DFEATURE_sql=ON -DFEATURE_sql_odbc=ON -DFEATURE_sql_sqlite=ON \
    -DFEATURE_system_sqlite=ON \
    -DSQLite3_INCLUDE_DIR="$sqlite/include" -DSQLite3_LIBRARY="$sqlite/lib/libsqlite3.dll.a" \
    -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_ibase=OFF \
    -DFEATURE_sql_db2=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF >"$obra.configure.log" 2>&1 ||
    { tail -n 40 "$obra.configure.log" >&2; exit 1; }
  # (Debian's source lacks the tablet header, hence no tabletevent.)
  echo "Qt a compilar ($nucleos processos; o registo fica em $obra.log)"
  nice cmake --build "$obra" --parallel "$nucleos" >"$obra.log" 2>&1 || { tail -n 40 "$obra.log" >&2; exit 1; }
  rm -rf "$qt"
  cmake --install "$obra" >/dev/null
  touch "$qt/.completo"
}

# --- GoogleTest, from Debian's source of it ------------------------------------

gtest_versao() { dpkg-query -W -f='${Version}' googletest | sed 's/-.*//'; }

googletest_windows() {
  local gtest=$1
  [ -f "$gtest/.completo" ] && { echo "GoogleTest já na cache: $gtest"; return 0; }
  local obra=$cache/googletest-build
  rm -rf "$obra" "$gtest"
  cmake -S /usr/src/googletest -B "$obra" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
  cmake --build "$obra" --parallel "$nucleos" >/dev/null
  cmake --install "$obra" >/dev/null
  rm -rf "$obra"
  touch "$gtest/.completo"
}

# --- The project ---------------------------------------------------------------

projeto() {
  local gtest=$1 werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/mingw-w64-x86_64.cmake" \
    -DMODELO10_WINDOWS_PREFIXES="$qt;$sqlite;$gtest" -DCMAKE_PREFIX_PATH="$qt;$sqlite;$gtest" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DMODELO10_WERROR=$werror >/dev/null
  cmake --build "$build" --parallel "$nucleos"
}

# The folders of the DLLs the programs load, for Wine's search path.
runtime_mingw() { dirname "$($cxx -print-file-name=libstdc++-6.dll)"; }
winpthread() { dirname "$($cxx -print-file-name=libwinpthread-1.dll)"; }
caminho_wine() { echo "Z:${1//\//\\}"; }

# A Wine prefix of its own, made once (no Mono or Gecko installers), and its
# server and services started here: started by the first test instead, they
# would hold on to its output, and every test would wait for them to end.
prefixo_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

# The driver names the Windows programs ask for, given to the host's FreeTDS
# (Wine's ODBC goes to the host's unixODBC), in a driver list of the tests' own.
odbc_testes() {
  registar_freetds "$build/odbc" "FreeTDS" "ODBC Driver 18 for SQL Server" ||
    falhar "o FreeTDS não ficou registado para os testes."
}

testes() {
  prefixo_wine "$build/wine"
  export WINEPATH="$(caminho_wine "$qt/bin");$(caminho_wine "$sqlite/bin");$(caminho_wine "$(runtime_mingw)");$(caminho_wine "$(winpthread)")"
  odbc_testes
  # Qt's Portuguese catalogues where the programs look for them when shipped.
  mkdir -p "$build/bin/translations"
  cp "${catalogos_qt[@]}" "$build/bin/translations/"
  export QT_QPA_PLATFORM=offscreen
  # The offscreen platform's fonts, which under Wine it has none of (see
  # tests/support/main_widgets.cpp).
  export M10_FONTES="$(caminho_wine /usr/share/fonts/truetype/dejavu)"
  # The tests' stand-in servers are Python scripts of the host, which a
  # program under Wine cannot run as its child: the launcher runs them for it.
  # It ends when this script does (its standard input closes).
  coproc LANCADOR { exec python3 tests/support/lancador.py 2>"$build/lancador.log"; }
  local pronto=""
  read -r pronto <&"${LANCADOR[0]}" || true
  case "$pronto" in
    "PORTA "*) ;;
    *) falhar "o lançador dos scripts de apoio não arrancou: $(tail -n 1 "$build/lancador.log" 2>/dev/null)" ;;
  esac
  export M10_LANCADOR="127.0.0.1:${pronto#PORTA }"
  local estado=0
  ctest --test-dir "$build" --output-on-failure --timeout 300 || estado=$?
  wineserver -k
  kill "$LANCADOR_PID" 2>/dev/null || true
  if [ "$estado" -ne 0 ]; then
    echo "O que os scripts de apoio escreveram (build-windows/lancador.log):" >&2
    tail -n 30 "$build/lancador.log" >&2
    local falhados
    falhados=$(sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | tr '\n' ' ' || true)
    falhar "testes que falharam sob o Wine: ${falhados:-ver acima}"
  fi
}

# --- The zip ---------------------------------------------------------------------

# The DLLs a Windows program or DLL names.
dlls_de() { $triplo-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

pacote() {
  local pasta=$build/pacote/modelo10 dll origem
  rm -rf "$build/pacote"
  mkdir -p "$pasta/platforms" "$pasta/styles" "$pasta/translations"
  cp "$build/bin/modelo10.exe" "$build/bin/modelo10-cli.exe" "$pasta/"
  # offscreen: "modelo10 --listar-bases" shows nothing and asks for it.
  cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$pasta/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$pasta/styles/"
  cp "${catalogos_qt[@]}" "$pasta/translations/"
  # For Notepad: a byte-order mark and CRLF line ends.
  { printf '\xef\xbb\xbf'; sed 's/$/\r/' docs/LEIA-ME.txt; } >"$pasta/LEIA-ME.txt"
  # Every DLL of ours that a program or plugin names, and those they name in
  # turn; the others are Windows' own (the test in an empty prefix shows it).
  local pendentes=("$pasta"/*.exe "$pasta"/*/*.dll)
  while [ ${#pendentes[@]} -gt 0 ]; do
    local atual=${pendentes[0]}
    pendentes=("${pendentes[@]:1}")
    for dll in $(dlls_de "$atual"); do
      [ -f "$pasta/$dll" ] && continue
      for origem in "$qt/bin" "$sqlite/bin" "$(runtime_mingw)" "$(winpthread)"; do
        if [ -f "$origem/$dll" ]; then
          cp "$origem/$dll" "$pasta/"
          pendentes+=("$pasta/$dll")
          break
        fi
      done
    done
  done
  $triplo-strip --strip-unneeded "$pasta"/*.exe "$pasta"/*.dll "$pasta"/*/*.dll
  mkdir -p "$(dirname "$zip")"
  rm -f "$zip"
  (cd "$build/pacote" && zip -q -r -X "$zip" modelo10)
  echo "$zip ($(du -h "$zip" | cut -f1)):"
  (cd "$build/pacote" && find modelo10 -type f | sort | sed 's/^/  /')
}

# --- The zip, as a user gets it -------------------------------------------------------

# Unzipped into an empty Wine prefix (no search path of ours), the command line
# declares the sample server through a drive letter, C: and Z:, with the same
# bytes as the Linux program, and the window program lists its databases.
# Then, as in an office, through a SQL Server: the stand-in serves the sample
# companies, and the host's FreeTDS answers as "ODBC Driver 18 for SQL
# Server", the driver the program prefers; the declaration and a batch of
# every company have the Linux program's bytes; and the same against the
# run's T-SQL engine.
prova() {
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target modelo10-cli amostra_tsql >/dev/null
  local tmp
  tmp=$(mktemp -d /tmp/modelo10-prova.XXXXXX)
  (
    trap 'terminar_servidor_tds; wineserver -k 2>/dev/null || true; rm -rf "$tmp"' EXIT
    unset WINEPATH ODBCSYSINI ODBCINI
    prefixo_wine "$tmp/wine"
    local c=$WINEPREFIX/drive_c
    unzip -q "$zip" -d "$c"
    local cli="$c/modelo10/modelo10-cli.exe"
    build/bin/modelo10-cli amostra --pasta "$tmp/servidor" >/dev/null
    build/bin/modelo10-cli --servidor "sqlite:$tmp/servidor" --ano 2025 --ficheiro "$tmp/linux.txt" \
      --base-dados EMPA --base-dados EMPB >/dev/null
    wine "$cli" amostra --pasta 'C:\pasta' >/dev/null
    wine "$cli" --servidor 'sqlite:C:\pasta' --ano 2025 --ficheiro 'C:\decl-c.txt' \
      --base-dados EMPA --base-dados EMPB >/dev/null
    wine "$cli" --servidor "sqlite:$(caminho_wine "$tmp/servidor")" --ano 2025 \
      --ficheiro "$(caminho_wine "$tmp/decl-z.txt")" --base-dados EMPA --base-dados EMPB >/dev/null
    cmp -s "$tmp/linux.txt" "$c/decl-c.txt" || falhar "a declaração de sqlite:C:\\pasta difere da do Linux."
    cmp -s "$tmp/linux.txt" "$tmp/decl-z.txt" || falhar "a declaração de sqlite:Z:\\... difere da do Linux."
    echo "Declaração de sqlite:C:\\pasta e de sqlite:Z:\\...: os mesmos $(wc -c <"$tmp/linux.txt") bytes que no Linux."
    MODELO10_PASSWORD= wine "$cli" configurar --servidor 'sqlite:C:\pasta' >/dev/null
    local bases
    bases=$(QT_QPA_PLATFORM= wine "$c/modelo10/modelo10.exe" --listar-bases | tr -d '\r' | tr '\n' ' ')
    local esperadas
    esperadas=$(cd "$tmp/servidor" && ls *.db | sed 's/\.db$//' | tr '\n' ' ')
    [ "$bases" = "$esperadas" ] || falhar "modelo10.exe --listar-bases deu \"$bases\" em vez de \"$esperadas\"."
    echo "modelo10.exe --listar-bases: $bases"

    registar_freetds "$tmp/odbc" "ODBC Driver 18 for SQL Server" || falhar "o FreeTDS não ficou registado."
    iniciar_servidor_tds "$tmp/servidor" gabinete 'S3gr;do=1' || falhar "o servidor SQL de teste não arrancou."
    export MODELO10_PASSWORD='S3gr;do=1'
    local erros=$tmp/erros.txt
    wine "$cli" --servidor "$servidor_tds" --utilizador gabinete --ano 2025 --ficheiro 'C:\decl-sql.txt' \
      --base-dados EMPA --base-dados EMPB >/dev/null 2>"$erros" ||
      falhar "a declaração pelo SQL Server falhou: $(tr -d '\r' <"$erros" | tr '\n' ' ')"
    cmp -s "$tmp/linux.txt" "$c/decl-sql.txt" || falhar "a declaração pelo SQL Server difere da do Linux."
    echo "Declaração pelo SQL Server ($servidor_tds, \"ODBC Driver 18 for SQL Server\"): os mesmos bytes que no Linux."
    build/bin/modelo10-cli lote --servidor "sqlite:$tmp/servidor" --ano 2025 --pasta "$tmp/lote-linux" >/dev/null ||
      falhar "o lote do Linux falhou."
    wine "$cli" lote --servidor "$servidor_tds" --utilizador gabinete --ano 2025 --pasta 'C:\lote' \
      >"$tmp/lote.txt" 2>"$erros" ||
      falhar "o lote pelo SQL Server falhou: $(tr -d '\r' <"$erros" | tr '\n' ' ')"
    # A crash on a worker thread leaves Wine's status at 0: its report, or a
    # missing count line, fails the trial even when the files came out whole.
    ! grep -q "^Unhandled exception" "$erros" ||
      falhar "o lote pelo SQL Server rebentou no Wine: $(grep -m 1 "^Unhandled exception" "$erros")"
    grep -Eq "^[0-9]+ empresas? declaradas?, 0 falharam" <(tr -d '\r' <"$tmp/lote.txt") ||
      falhar "o lote pelo SQL Server não terminou com todas as empresas declaradas: $(tr -d '\r' <"$tmp/lote.txt" | tail -n 1)"
    diff -r -q "$tmp/lote-linux" "$c/lote" >/dev/null ||
      falhar "os ficheiros do lote pelo SQL Server diferem dos do Linux: $(diff -r -q "$tmp/lote-linux" "$c/lote" | tr '\n' ' ')"
    echo "Lote pelo SQL Server: $(ls "$c/lote" | wc -l) ficheiros, os mesmos bytes que no Linux."
    prova_motor_tsql
    prova_kerberos
  )
}

# The same against the T-SQL engine of the run (scripts/babelfish.sh), which
# nobody here wrote, where there is one: the sample's companies made there
# through T-SQL, the declaration and a batch of them have the Linux bytes.
# Its address alone names it, as the stand-in's does. (Called in the trial's
# subshell: its exit and its files are the trial's.)
prova_motor_tsql() {
  if [ -z "${M10_BABELFISH:-}" ]; then
    echo "Prova pelo motor T-SQL ignorada: esta execução não tem motor (M10_BABELFISH)."
    return 0
  fi
  # Not local: the trial's EXIT trap drops the databases with them.
  motor=${M10_BABELFISH%,*}
  prefixo=prova$$
  [ "${M10_BABELFISH##*,}" = 1433 ] || falhar "o motor T-SQL não está na porta 1433 ($M10_BABELFISH)."
  motor_tsql() {
    tsql -H "$motor" -p 1433 -U "$M10_BABELFISH_UTILIZADOR" -P "$M10_BABELFISH_PASSWORD" >"$tmp/tsql.txt" 2>&1 ||
      true
    ! grep -q 'Msg \|problem connecting' "$tmp/tsql.txt"
  }
  build/bin/amostra_tsql "$prefixo" | motor_tsql ||
    falhar "a amostra não foi criada no motor T-SQL: $(grep -m 1 -A 1 'Msg \|problem' "$tmp/tsql.txt" | tr '\n' ' ')"
  trap 'build/bin/amostra_tsql --apagar "$prefixo" | motor_tsql; terminar_servidor_tds; wineserver -k 2>/dev/null || true; rm -rf "$tmp"' EXIT
  local bases=(--base-dados "${prefixo}_EMPA" --base-dados "${prefixo}_EMPB") erros=$tmp/erros.txt
  export MODELO10_PASSWORD=$M10_BABELFISH_PASSWORD
  wine "$cli" --servidor "$motor" --utilizador "$M10_BABELFISH_UTILIZADOR" --ano 2025 \
    --ficheiro 'C:\decl-motor.txt' "${bases[@]}" >/dev/null 2>"$erros" ||
    falhar "a declaração pelo motor T-SQL falhou: $(tr -d '\r' <"$erros" | tr '\n' ' ')"
  cmp -s "$tmp/linux.txt" "$c/decl-motor.txt" || falhar "a declaração pelo motor T-SQL difere da do Linux."
  echo "Declaração pelo motor T-SQL ($motor): os mesmos bytes que no Linux."
  wine "$cli" lote --servidor "$motor" --utilizador "$M10_BABELFISH_UTILIZADOR" --ano 2025 \
    --pasta 'C:\lote-motor' "${bases[@]}" >"$tmp/lote-motor.txt" 2>"$erros" ||
    falhar "o lote pelo motor T-SQL falhou: $(tr -d '\r' <"$erros" | tr '\n' ' ')"
  ! grep -q "^Unhandled exception" "$erros" ||
    falhar "o lote pelo motor T-SQL rebentou no Wine: $(grep -m 1 "^Unhandled exception" "$erros")"
  diff -r -q "$tmp/lote-linux" "$c/lote-motor" >/dev/null ||
    falhar "os ficheiros do lote pelo motor T-SQL diferem dos do Linux: $(diff -r -q "$tmp/lote-linux" "$c/lote-motor" | tr '\n' ' ')"
  echo "Lote pelo motor T-SQL: $(ls "$c/lote-motor" | wc -l) ficheiros, os mesmos bytes que no Linux."
}

# The Windows program's own login of the signed-in user, "Autenticação do
# Windows" (Trusted_Connection=Yes, no user or password), against the engine
# of the run's Kerberos domain (scripts/kerberos.sh), where there is one: a
# clerk's ticket from kinit, in a cache of the trial's own, reaches the host's
# FreeTDS behind Wine's ODBC as SQL Server's driver would take the session's
# on a domain PC. The engine is named "localhost", as the ticket names it, and
# FreeTDS is told its port is the default one (TDSPORT), since the Windows
# text names a server alone. The declaration and a batch of the sample have
# the Linux bytes. (Called in the trial's subshell: its exit and its files are
# the trial's.)
prova_kerberos() {
  if [ -z "${M10_KERBEROS:-}" ]; then
    echo "Prova do bilhete Kerberos ignorada: esta execução não tem domínio Kerberos (M10_KERBEROS)."
    return 0
  fi
  local porta=${M10_KERBEROS##*,} prefixo=kerberos$$ erros=$tmp/erros.txt
  local bases=(--base-dados "${prefixo}_EMPA" --base-dados "${prefixo}_EMPB")
  motor_kerberos() {
    tsql -H 127.0.0.1 -p "$porta" -U "$M10_KERBEROS_SQL_UTILIZADOR" -P "$M10_KERBEROS_SQL_PASSWORD" \
      >"$tmp/tsql.txt" 2>&1 || true
    ! grep -q 'Msg \|problem connecting' "$tmp/tsql.txt"
  }
  build/bin/amostra_tsql "$prefixo" | motor_kerberos ||
    falhar "a amostra não foi criada no motor do domínio Kerberos: $(grep -m 1 -A 1 'Msg \|problem' "$tmp/tsql.txt" | tr '\n' ' ')"
  # In a subshell of its own: the clerk's session ends with it.
  local estado=0
  (
    unset MODELO10_PASSWORD
    export KRB5_CONFIG=$M10_KERBEROS_PASTA/krb5.conf KRB5CCNAME=FILE:$tmp/bilhete
    kinit "$M10_KERBEROS_CONTA" <<<"$M10_KERBEROS_PASSWORD" >/dev/null ||
      falhar "o kinit de $M10_KERBEROS_CONTA no domínio Kerberos falhou."
    TDSPORT=$porta wine "$cli" --servidor localhost --autenticacao windows --ano 2025 \
      --ficheiro 'C:\decl-kerberos.txt' "${bases[@]}" >/dev/null 2>"$erros" ||
      falhar "a declaração com o bilhete Kerberos falhou: $(tr -d '\r' <"$erros" | tr '\n' ' ')"
    cmp -s "$tmp/linux.txt" "$c/decl-kerberos.txt" || falhar "a declaração com o bilhete Kerberos difere da do Linux."
    echo "Declaração com o bilhete Kerberos de $M10_KERBEROS_CONTA (Trusted_Connection=Yes): os mesmos bytes que no Linux."
    TDSPORT=$porta wine "$cli" lote --servidor localhost --autenticacao windows --ano 2025 \
      --pasta 'C:\lote-kerberos' "${bases[@]}" >"$tmp/lote-kerberos.txt" 2>"$erros" ||
      falhar "o lote com o bilhete Kerberos falhou: $(tr -d '\r' <"$erros" | tr '\n' ' ')"
    ! grep -q "^Unhandled exception" "$erros" ||
      falhar "o lote com o bilhete Kerberos rebentou no Wine: $(grep -m 1 "^Unhandled exception" "$erros")"
    diff -r -q "$tmp/lote-linux" "$c/lote-kerberos" >/dev/null ||
      falhar "os ficheiros do lote com o bilhete Kerberos diferem dos do Linux: $(diff -r -q "$tmp/lote-linux" "$c/lote-kerberos" | tr '\n' ' ')"
    echo "Lote com o bilhete Kerberos: $(ls "$c/lote-kerberos" | wc -l) ficheiros, os mesmos bytes que no Linux."
    # Without the ticket the same text is refused: it was the ticket that logged in.
    kdestroy >/dev/null 2>&1
    ! TDSPORT=$porta wine "$cli" --servidor localhost --autenticacao windows --ano 2025 \
      --ficheiro 'C:\sem-bilhete.txt' "${bases[@]}" >/dev/null 2>&1 ||
      falhar "sem bilhete Kerberos, a declaração não devia ter entrado no servidor."
  ) || estado=$?
  build/bin/amostra_tsql --apagar "$prefixo" | motor_kerberos || true
  # A failure above has said why (falhar), in its own subshell.
  [ "$estado" -eq 0 ] || exit "$estado"
}

# The Wine server the tests keep running, if the script stops half-way; and,
# when a stage failed, which one and why, in one line.
ao_sair() {
  local estado=$? razao
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  razao=$(head -n 1 "$M10_RAZAO_FALHA" 2>/dev/null || true)
  rm -f "$M10_RAZAO_FALHA"
  if [ "$estado" -ne 0 ] && [ -n "$etapa_atual" ]; then
    echo "windows.sh: a etapa \"$etapa_atual\" falhou: ${razao:-estado $estado (a razão está acima)}" >&2
  fi
}
trap ao_sair EXIT

etapa "máquina" maquina
etapa "fontes" fontes
etapa "SQLite (cache)" sqlite_windows
etapa "Qt (cache)" qt_windows
gtest=$cache/googletest-$(gtest_versao)-mingw
etapa "GoogleTest (cache)" googletest_windows "$gtest"
etapa "projeto" projeto "$gtest"
if [ "${MODELO10_SEM_TESTES:-}" != 1 ]; then etapa "testes (Wine)" testes; fi
etapa "zip" pacote
etapa "zip no Wine" prova
etapa "instalador" bash scripts/instalador-windows.sh fazer "$build"
etapa "instalador no Wine" bash scripts/instalador-windows.sh provar "$build"
etapa "janela no Wine" bash scripts/captura-windows.sh "$build/fotos"

echo
echo "Tempos:"
printf '  %s\n' "${tempos[@]}"
echo "$zip"
echo "$raiz/build/modelo10-instalar.exe"
