#!/usr/bin/env bash
# The Windows zip as a user meets it, under Wine on a virtual X display of its
# own: unzipped into an empty Wine prefix, modelo10.exe asks for the server on
# its first start (the sample server made by modelo10-cli.exe amostra is typed
# in), opens its window, the two sample companies are chosen, the file is
# picked in the file dialog and the declaration is made. The declaration must
# have the same bytes as the Linux command line's. Saves two pictures in
# FOLDER (docs by default), for the README:
#
#   windows-servidor.png         the first start's question
#   windows-janela-principal.png the window, ready to declare
#
#   bash scripts/captura-windows.sh [FOLDER]     (after bash scripts/windows.sh)
#
# Keyboard and mouse go through xdotool; ends only what it started.
set -euo pipefail
cd "$(dirname "$0")/.."

fotos=${1:-docs}
zip=build/modelo10-windows-x64.zip
[ -f "$zip" ] || { echo "Falta $zip: corra scripts/windows.sh." >&2; exit 1; }
for programa in Xvfb import xwininfo xdotool wine unzip; do
  command -v "$programa" >/dev/null || { echo "Falta $programa: corra scripts/windows.sh como root." >&2; exit 1; }
done
[ -d /usr/share/wine/fonts ] || { echo "Faltam as letras do Wine (fonts-wine): corra scripts/windows.sh." >&2; exit 1; }

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target modelo10-cli >/dev/null

tmp=$(mktemp -d /tmp/modelo10-captura.XXXXXX)
xvfb_pid=""
export WINEPREFIX=$tmp/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
terminar() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap terminar EXIT

ecra=""
for n in $(seq 90 150); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then ecra=$n; break; fi
done
[ -n "$ecra" ] || { echo "Nenhum ecrã virtual livre." >&2; exit 1; }
Xvfb ":$ecra" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$ecra" ] && break; sleep 0.1; done
export DISPLAY=":$ecra"

# An empty prefix, with the letters a Windows has (Wine's own; Verdana drawn
# by DejaVu Sans, which has its measures).
wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /d 'DejaVu Sans' /f >/dev/null 2>&1
c=$WINEPREFIX/drive_c
mkdir -p "$fotos"
unzip -q "$zip" -d "$c"
wine 'C:\modelo10\modelo10-cli.exe' amostra --pasta 'C:\amostra' >/dev/null

# Waits for a window of the program by its title; prints its X window.
esperar() {
  local janela=""
  for _ in $(seq 150); do
    janela=$(xdotool search --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$janela" ] && { echo "$janela"; return 0; }
    sleep 0.2
  done
  echo "A janela \"$1\" não apareceu." >&2
  exit 1
}

# The picture of one window of Wine's desktop.
fotografar() {  # WINDOW OUTPUT
  local x y l a
  read -r x y l a < <(xwininfo -id "$1" | awk '/Relative upper-left X/ {x=$4} /Relative upper-left Y/ {y=$4}
                                              /Width/ {l=$2} /Height/ {a=$2} END {print x, y, l, a}')
  import -window "$desktop" -crop "${l}x${a}+${x}+${y}" +repage "$2"
  echo "$2"
}

# Inside Wine's own desktop window the windows have Windows' frames.
wine explorer /desktop=modelo10,800x600 'C:\modelo10\modelo10.exe' >/dev/null 2>&1 &
desktop=$(esperar "modelo10 - Wine desktop")
pergunta=$(esperar "^Pesquisa de Servidor$")
sleep 1
xdotool windowfocus "$desktop"
xdotool type --delay 20 'sqlite:C:\amostra'
sleep 0.5
fotografar "$pergunta" "$fotos/windows-servidor.png"
xdotool key alt+c

janela=$(esperar "^Modelo 10$")
sleep 1
# The client area starts below Wine's frame and title.
read -r jx jy < <(xwininfo -id "$janela" | awk '/Relative upper-left X/ {x=$4} /Relative upper-left Y/ {y=$4} END {print x, y}')
cx=$((jx + 4))
cy=$((jy + 23))
clicar() { xdotool mousemove --window "$desktop" $((cx + $1)) $((cy + $2)) click 1; sleep 1; }
clicar 110 81  # the year
xdotool key ctrl+a
xdotool type --delay 20 2025
clicar 100 152  # EMPA: its record fills the company's fields
clicar 100 170  # EMPB
clicar 490 114  # the file button: Wine's file dialog, with the name field ready
sleep 3
xdotool type --delay 20 'C:\declaracao.txt'
xdotool key Return
sleep 1
xdotool mousemove --window "$desktop" 790 590
sleep 0.5
fotografar "$janela" "$fotos/windows-janela-principal.png"
xdotool key alt+c
esperar "^Informação$" >/dev/null
for _ in $(seq 100); do [ -f "$c/declaracao.txt" ] && break; sleep 0.2; done
xdotool key Return

build/bin/modelo10-cli --servidor "sqlite:$c/amostra" --ano 2025 --ficheiro "$tmp/linux.txt" \
  --base-dados EMPA --base-dados EMPB >/dev/null 2>"$tmp/linux.err" || { cat "$tmp/linux.err" >&2; exit 1; }
cmp "$tmp/linux.txt" "$c/declaracao.txt"
echo "A janela declarou EMPA e EMPB em C:\\declaracao.txt: os mesmos $(wc -c <"$tmp/linux.txt") bytes que no Linux."
