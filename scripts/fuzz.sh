#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, one per reader of outside input) with
# Clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz, and runs each for SECONDS (default 60) on a copy of its seeds
# (fuzz/sementes/TARGET), one after the other. Prints per target the inputs
# run, the coverage reached (libFuzzer's "cov:"), the time and the crashes,
# whose inputs stay in build-fuzz/fuzz/artefactos/TARGET.
# Usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-60}
shift || true

compilador=$(command -v clang++-14 || true)
if [ -z "$compilador" ]; then
  echo "Falta o clang++-14 (e o libFuzzer: libclang-rt-14-dev); instale-os com scripts/setup.sh." >&2
  exit 1
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compilador" \
  -DMODELO10_SANITIZERS=address,undefined -DMODELO10_FUZZ=ON -DMODELO10_TESTS=OFF -DMODELO10_BENCHMARKS=OFF \
  >/dev/null
cmake --build build-fuzz --target fuzz

alvos=("$@")
if [ ${#alvos[@]} -eq 0 ]; then
  for fonte in fuzz/fuzz_*.cpp; do alvos+=("$(basename "$fonte" .cpp)"); done
fi

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Absolute: a target may work in a folder of its own.
raiz=$PWD/build-fuzz/fuzz
falhas=0
linhas=()
for alvo in "${alvos[@]}"; do
  corpus=$raiz/corpus/$alvo
  artefactos=$raiz/artefactos/$alvo
  registo=$raiz/$alvo.log
  mkdir -p "$corpus" "$artefactos"
  # A copy: what the fuzzer adds stays in the build folder, the seeds stay small.
  cp -n fuzz/sementes/"$alvo"/* "$corpus"/
  inicio=$SECONDS
  estado=0
  # -timeout: an input that takes this long is a hang, and is kept as one.
  "$PWD"/build-fuzz/bin/"$alvo" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artefactos"/ "$corpus" >"$registo" 2>&1 || estado=$?
  tempo=$((SECONDS - inicio))
  execucoes=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registo" | tail -n 1)
  cobertura=$( (grep -o 'cov: [0-9]*' "$registo" || true) | tail -n 1 | cut -d' ' -f2)
  falhados=$(find "$artefactos" -type f | wc -l)
  if [ "$estado" -ne 0 ] || [ "$falhados" -ne 0 ]; then
    falhas=$((falhas + 1))
    echo "== $alvo: falhou (estado $estado); o fim do registo $registo:" >&2
    tail -n 40 "$registo" >&2
  fi
  linhas+=("$(printf '%-22s %12s %8s %7s %7s' "$alvo" "${execucoes:-?}" "${cobertura:-?}" "${tempo}s" "$falhados")")
done

printf '%-22s %12s %8s %7s %7s\n' alvo execuções cobertura tempo falhas
printf '%s\n' "${linhas[@]}"
[ "$falhas" -eq 0 ]
