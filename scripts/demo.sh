#!/usr/bin/env bash
# The tool on its sample server, no SQL Server needed: sets the machine up,
# builds, creates a sample payroll server for the embedded engine in
# demo/servidor and declares its two companies for 2025 on the command line
# (company parameters from the first company's record). Then, on a machine
# with a display, it stores that server in the settings file next to the
# window program (build/bin/Viduva10.zan, replacing what was there) and opens
# the window on it; without a display it lists the databases the window would
# show.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target modelo10-cli modelo10
# The demo's own sample, made anew on each run.
build/bin/modelo10-cli amostra --pasta demo/servidor --substituir

build/bin/modelo10-cli --servidor sqlite:demo/servidor --ano 2025 --ficheiro demo/modelo10.txt \
  --base-dados EMPA --base-dados EMPB
echo "Declaração gravada em $(pwd)/demo/modelo10.txt"

MODELO10_PASSWORD= build/bin/modelo10-cli configurar --servidor "sqlite:$(pwd)/demo/servidor"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/modelo10
fi
echo "Sem ecrã (DISPLAY ou WAYLAND_DISPLAY), a janela não abre. Abriria com estas bases de dados:"
QT_QPA_PLATFORM=offscreen build/bin/modelo10 --listar-bases
