#!/usr/bin/env bash
# Draws the first page of a conference report of the sample server and saves
# it as docs/resumo-conferencia.png (or the path given), for the docs.
#
# Writes the sample server into a temporary folder, declares its two
# companies with --resumo, and renders the PDF's first page with pdftoppm
# (poppler-utils, installed here when missing and run as root).
#
#   bash scripts/resumo-imagem.sh [OUTPUT.png]      BUILD_DIR=build by default
set -euo pipefail
cd "$(dirname "$0")/.."

saida=${1:-docs/resumo-conferencia.png}
build=${BUILD_DIR:-build}

if ! command -v pdftoppm >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Falta pdftoppm (pacote poppler-utils); corra este script como root ou instale-o." >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends poppler-utils >/dev/null
fi

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target modelo10-cli >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/bin/modelo10-cli" amostra --pasta "$tmp/servidor" >/dev/null
"$build/bin/modelo10-cli" --servidor "sqlite:$tmp/servidor" --ano 2025 --ficheiro "$tmp/modelo10.txt" \
  --base-dados EMPA --base-dados EMPB --resumo "$tmp/resumo.pdf" >/dev/null

mkdir -p "$(dirname "$saida")"
pdftoppm -png -r 90 -f 1 -l 1 -singlefile "$tmp/resumo.pdf" "${saida%.png}"
echo "$saida"
