#!/usr/bin/env bash
# Builds the command-line program, creates a sample payroll server for the
# embedded engine in demo/servidor and declares its two companies for 2025,
# taking the company parameters from the first company's record.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target modelo10-cli
build/bin/modelo10-cli amostra --pasta demo/servidor
build/bin/modelo10-cli --servidor sqlite:demo/servidor --ano 2025 --ficheiro demo/modelo10.txt \
  --base-dados EMPA --base-dados EMPB
echo "Declaração gravada em $(pwd)/demo/modelo10.txt"
