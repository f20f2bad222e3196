#!/usr/bin/env bash
# Builds the command-line program, creates a sample payroll server for the
# embedded engine in demo/servidor and declares its two companies for 2025,
# taking the company parameters from the first company's record.
#
# With --janela it also builds the window program, stores the sample server
# in the settings file next to it (build/bin/Viduva10.zan, replacing what was
# there) and opens the window on it. Without a display it says so, shows the
# databases the window would list, and makes the declaration on the command
# line instead.
set -euo pipefail
cd "$(dirname "$0")/.."

janela=false
case "${1:-}" in
  "") ;;
  --janela) janela=true ;;
  *) echo "Utilização: bash scripts/demo.sh [--janela]" >&2; exit 2 ;;
esac

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if $janela; then
  cmake --build build --target modelo10-cli modelo10
else
  cmake --build build --target modelo10-cli
fi
build/bin/modelo10-cli amostra --pasta demo/servidor

if $janela; then
  MODELO10_PASSWORD= build/bin/modelo10-cli configurar --servidor "sqlite:$(pwd)/demo/servidor"
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/modelo10
  fi
  echo "A janela precisa de um ecrã (DISPLAY ou WAYLAND_DISPLAY) e não há nenhum." >&2
  echo "A janela abriria com estas bases de dados:"
  QT_QPA_PLATFORM=offscreen build/bin/modelo10 --verificar
  echo "Segue a declaração pela linha de comandos."
fi

build/bin/modelo10-cli --servidor sqlite:demo/servidor --ano 2025 --ficheiro demo/modelo10.txt \
  --base-dados EMPA --base-dados EMPB
echo "Declaração gravada em $(pwd)/demo/modelo10.txt"
