#!/usr/bin/env bash
# The Windows zip as a user meets it, under Wine on a virtual X display of its
# own: unzipped into an empty Wine prefix, modelo10.exe asks for the server on
# its first start, and is given the office's SQL Server as an office would
# give it: the stand-in SQL Server (tests/support/servidor_tds.py) serving the
# sample companies made by modelo10-cli.exe amostra, reached through the
# host's FreeTDS registered as "ODBC Driver 18 for SQL Server" (Wine's ODBC
# is the host's), with a SQL Server login and its password. The window
# opens, the two sample companies are chosen, the file is picked in the file
# dialog and the declaration is made. The declaration must have the same
# bytes as the Linux command line's. Saves two pictures in FOLDER (docs by
# default), for the docs:
#
#   windows-servidor.png         the first start's question
#   windows-janela-principal.png the window, ready to declare
#
#   bash scripts/captura-windows.sh [FOLDER]     (after bash scripts/windows.sh)
#
# Keyboard and mouse go through xdotool; ends only what it started. Every step
# waits for what it needs to see (a window, a window that has stopped
# changing, a file), never for a fixed time; a step that does not come says
# which in one line and leaves a picture of the screen in
# build/captura-windows-falha.png.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ecra-virtual.sh
. scripts/sql-wine.sh

fotos=${1:-docs}
zip=build/modelo10-windows-x64.zip
foto_falha=build/captura-windows-falha.png
# One line that says why (also for scripts/windows.sh, through M10_RAZAO_FALHA).
falhar() {
  local razao="janela no Wine: $1"
  if [ -n "${DISPLAY:-}" ] && import -window root "$foto_falha" 2>/dev/null; then
    razao="$razao (o ecrã nesse momento: $foto_falha)"
  fi
  echo "$razao" >&2
  if [ -n "${M10_RAZAO_FALHA:-}" ]; then echo "$razao" >"$M10_RAZAO_FALHA"; fi
  exit 1
}
[ -f "$zip" ] || falhar "falta $zip: corra scripts/windows.sh."
for programa in Xvfb import xwininfo xdotool wine unzip; do
  command -v "$programa" >/dev/null || falhar "falta $programa: corra scripts/windows.sh como root."
done
[ -d /usr/share/wine/fonts ] || falhar "faltam as letras do Wine (fonts-wine): corra scripts/windows.sh."

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target modelo10-cli >/dev/null

tmp=$(mktemp -d /tmp/modelo10-captura.XXXXXX)
export WINEPREFIX=$tmp/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
terminar() {
  terminar_servidor_tds
  wineserver -k 2>/dev/null || true
  terminar_ecra_virtual
  rm -rf "$tmp"
}
trap terminar EXIT
rm -f "$foto_falha"
iniciar_ecra_virtual 1024x768x24 || falhar "o ecrã virtual (Xvfb) não arrancou."

# An empty prefix, with the letters a Windows has (Wine's own; Verdana drawn
# by DejaVu Sans, which has its measures), and a caret that does not blink,
# so that a window that waits for input looks the same from one moment to
# the next.
wineboot -i </dev/null >/dev/null 2>&1 || falhar "o Wine não preparou o prefixo $WINEPREFIX."
wineserver -w
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /d 'DejaVu Sans' /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f >/dev/null 2>&1
c=$WINEPREFIX/drive_c
mkdir -p "$fotos"
unzip -q "$zip" -d "$c"
wine 'C:\modelo10\modelo10-cli.exe' amostra --pasta 'C:\amostra' >/dev/null ||
  falhar "modelo10-cli.exe amostra falhou."
registar_freetds "$tmp/odbc" "ODBC Driver 18 for SQL Server" || falhar "o FreeTDS não ficou registado."
utilizador=gabinete
password='S3gr;do=1'
iniciar_servidor_tds "$c/amostra" "$utilizador" "$password" || falhar "o servidor SQL de teste não arrancou."

espera_max=180  # seconds: generous, for a loaded machine

# The visible windows, one X window a line.
# (By class: Wine's file dialog has no title.)
visiveis() { xdotool search --onlyvisible --class '.' 2>/dev/null | sort || true; }

# Waits for a visible window whose title matches; prints its X window.
esperar() {  # TITLE_REGEX
  local janela="" inicio=$SECONDS
  while [ $((SECONDS - inicio)) -lt $espera_max ]; do
    janela=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$janela" ] && { echo "$janela"; return 0; }
    sleep 0.2
  done
  falhar "a janela \"$1\" não apareceu."
}

esperar_quieta() {  # WINDOW WHAT
  janela_quieta "$1" $espera_max || falhar "$2 não parou de mudar."
}

# Waits for a window other than those listed to appear; prints it.
esperar_nova() {  # "VISIBLE WINDOWS BEFORE" WHAT
  local nova inicio=$SECONDS
  while [ $((SECONDS - inicio)) -lt $espera_max ]; do
    nova=$(comm -13 <(echo "$1") <(visiveis) | tail -n 1)
    [ -n "$nova" ] && { echo "$nova"; return 0; }
    sleep 0.2
  done
  falhar "$2 não apareceu."
}

esperar_fechada() {  # WINDOW WHAT
  local inicio=$SECONDS
  while [ $((SECONDS - inicio)) -lt $espera_max ]; do
    visiveis | grep -qx "$1" || return 0
    sleep 0.2
  done
  falhar "$2 não fechou."
}

# The picture of one window of Wine's desktop.
fotografar() {  # WINDOW OUTPUT
  local x y l a
  read -r x y l a < <(xwininfo -id "$1" | awk '/Relative upper-left X/ {x=$4} /Relative upper-left Y/ {y=$4}
                                              /Width/ {l=$2} /Height/ {a=$2} END {print x, y, l, a}')
  import -window "$desktop" -crop "${l}x${a}+${x}+${y}" +repage "$2" || falhar "não foi possível fotografar $2."
  echo "$2"
}

# Inside Wine's own desktop window the windows have Windows' frames.
wine explorer /desktop=modelo10,800x600 'C:\modelo10\modelo10.exe' >/dev/null 2>&1 &
desktop=$(esperar "modelo10 - Wine desktop")
pergunta=$(esperar "^Pesquisa de Servidor$")
esperar_quieta "$pergunta" "a pergunta do servidor"
xdotool windowfocus "$desktop"
# The server, then (past "Autenticação do SQL Server", as proposed) the login.
xdotool type --delay 20 "$servidor_tds"
xdotool key Tab Tab
xdotool type --delay 20 "$utilizador"
xdotool key Tab
xdotool type --delay 20 "$password"
esperar_quieta "$pergunta" "a pergunta do servidor, com o servidor e o utilizador escritos,"
fotografar "$pergunta" "$fotos/windows-servidor.png"
xdotool key alt+c

janela=$(esperar "^Modelo 10$")
esperar_quieta "$janela" "a janela principal"
# The client area starts below Wine's frame and title.
read -r jx jy < <(xwininfo -id "$janela" | awk '/Relative upper-left X/ {x=$4} /Relative upper-left Y/ {y=$4} END {print x, y}')
cx=$((jx + 4))
cy=$((jy + 23))
clicar() {  # X Y WHAT
  xdotool mousemove --window "$desktop" $((cx + $1)) $((cy + $2)) click 1
  esperar_quieta "$janela" "$3"
}
clicar 110 81 "a janela, no ano,"
xdotool key ctrl+a
xdotool type --delay 20 2025
esperar_quieta "$janela" "a janela, com o ano escrito,"
# The list, by the keyboard: the server's own databases (master, tempdb,
# model, msdb) come first, then the companies in name order. Space chooses.
xdotool key Tab Home Down Down Down Down space
esperar_quieta "$janela" "a janela, com EMPA escolhida,"  # its record fills the company's fields
xdotool key Down space
esperar_quieta "$janela" "a janela, com EMPB escolhida,"
# The file button: Wine's file dialog, with the name field ready.
antes=$(visiveis)
xdotool mousemove --window "$desktop" $((cx + 490)) $((cy + 114)) click 1
dialogo=$(esperar_nova "$antes" "a caixa de escolha do ficheiro")
esperar_quieta "$dialogo" "a caixa de escolha do ficheiro"
xdotool type --delay 20 'C:\declaracao.txt'
xdotool key Return
esperar_fechada "$dialogo" "a caixa de escolha do ficheiro"
xdotool mousemove --window "$desktop" 790 590
esperar_quieta "$janela" "a janela, com o ficheiro escolhido,"
fotografar "$janela" "$fotos/windows-janela-principal.png"
xdotool key alt+c
esperar "^Informação$" >/dev/null
inicio=$SECONDS
while [ ! -f "$c/declaracao.txt" ] && [ $((SECONDS - inicio)) -lt $espera_max ]; do sleep 0.2; done
[ -f "$c/declaracao.txt" ] || falhar "a declaração não foi gravada em C:\\declaracao.txt."
xdotool key Return

build/bin/modelo10-cli --servidor "sqlite:$c/amostra" --ano 2025 --ficheiro "$tmp/linux.txt" \
  --base-dados EMPA --base-dados EMPB >/dev/null 2>"$tmp/linux.err" ||
  falhar "o programa do Linux não declarou a amostra: $(tr '\n' ' ' <"$tmp/linux.err")"
cmp -s "$tmp/linux.txt" "$c/declaracao.txt" ||
  falhar "a declaração da janela não tem os bytes da do Linux."
echo "A janela declarou EMPA e EMPB pelo SQL Server $servidor_tds em C:\\declaracao.txt: os mesmos $(wc -c <"$tmp/linux.txt") bytes que no Linux."
