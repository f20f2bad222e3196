#!/usr/bin/env bash
# Takes a picture of the main window on the sample server and saves it as
# docs/janela-principal.png (or the path given), for the docs; with
# "primeiro-arranque" first, a picture of the first-start dialog instead
# (docs/primeiro-arranque.png).
#
# Runs the real program on a virtual X display of its own: builds what is
# missing, writes the sample server into a temporary folder, points the
# settings file next to the program at it for the time of the picture (a
# settings file already there is put back afterwards), and ends only the
# processes it started.
#
#   bash scripts/captura.sh [primeiro-arranque] [OUTPUT.png]       BUILD_DIR=build by default
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ecra-virtual.sh

titulo="Modelo 10"
saida_omissao=docs/janela-principal.png
if [ "${1:-}" = "primeiro-arranque" ]; then
  titulo="Pesquisa de Servidor"
  saida_omissao=docs/primeiro-arranque.png
  shift
fi
saida=${1:-$saida_omissao}
build=${BUILD_DIR:-build}

for programa in Xvfb import xwininfo; do
  command -v "$programa" >/dev/null || { echo "Falta $programa: corra scripts/setup.sh como root." >&2; exit 1; }
done

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target modelo10 modelo10-cli >/dev/null
bin="$build/bin"

tmp=$(mktemp -d)
definicoes="$bin/Viduva10.zan"
guardada=""
app_pid=""

terminar() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  terminar_ecra_virtual
  if [ -n "$guardada" ]; then mv -f "$guardada" "$definicoes"; else rm -f "$definicoes"; fi
  rm -rf "$tmp"
}
trap terminar EXIT

if [ -e "$definicoes" ]; then
  guardada="$tmp/Viduva10.zan.anterior"
  cp -p "$definicoes" "$guardada"
  rm -f "$definicoes"
fi
"$bin/modelo10-cli" amostra --pasta "$tmp/servidor" >/dev/null
# Without a stored server the program starts with the first-start dialog.
[ "$titulo" = "Pesquisa de Servidor" ] || "$bin/modelo10-cli" configurar --servidor "sqlite:$tmp/servidor" >/dev/null

iniciar_ecra_virtual 1024x768x24

QT_QPA_PLATFORM=xcb "$bin/modelo10" >/dev/null 2>&1 &
app_pid=$!
janela=""
for _ in $(seq 1800); do
  # The window that carries the program's class (Qt also keeps a 1x1 one by that name).
  janela=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$titulo\": (\"" 'index($0, t) {print $1; exit}')
  [ -n "$janela" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "O programa terminou antes de mostrar a janela." >&2; exit 1; }
  sleep 0.1
done
[ -n "$janela" ] || { echo "A janela não apareceu." >&2; exit 1; }
# Painted, and the server search answered.
janela_quieta "$janela" || { echo "A janela não parou de mudar." >&2; exit 1; }

mkdir -p "$(dirname "$saida")"
import -window "$janela" "$saida"
echo "$saida"
