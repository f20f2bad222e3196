#!/usr/bin/env bash
# The sanitizer legs, each in a build folder of its own:
#   asan  the whole test suite built with AddressSanitizer and
#         UndefinedBehaviorSanitizer (build-asan);
#   tsan  the test programs whose tests run threads (declared FIOS in
#         tests/CMakeLists.txt, ctest label "fios") built with
#         ThreadSanitizer (build-tsan).
# Usage: bash scripts/sanitizers.sh [asan] [tsan]   (both when none is named)
# Any report fails the leg. Reports inside Qt, SQLite or the ODBC libraries
# are suppressed in tests/sanitizers/, each with its reason; ours never are.
set -euo pipefail
cd "$(dirname "$0")/.."
pernas=("$@")
[ ${#pernas[@]} -eq 0 ] && pernas=(asan tsan)

werror=OFF  # the normal build judges warnings; the sanitizers' own would be noise here
export QT_QPA_PLATFORM=offscreen
supressoes=$PWD/tests/sanitizers

configurar() {
  # -O1: a faster build and stacks that still read as the code.
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
    -DMODELO10_SANITIZERS="$2" -DMODELO10_BENCHMARKS=OFF -DMODELO10_WERROR=$werror >/dev/null
}

for perna in "${pernas[@]}"; do
  inicio=$SECONDS
  case $perna in
    asan)
      echo "Perna ASan+UBSan: todos os testes em build-asan."
      configurar build-asan address,undefined
      cmake --build build-asan
      export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
      export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
      ctest --test-dir build-asan --output-on-failure
      unset ASAN_OPTIONS UBSAN_OPTIONS
      ;;
    tsan)
      echo "Perna TSan: os testes com fios (etiqueta fios) em build-tsan."
      configurar build-tsan thread
      cmake --build build-tsan --target testes_fios
      # QProcess starts its child the way vfork does: until the child execs
      # it runs on the test's own memory, ThreadSanitizer's record of the
      # starting thread included, which it leaves broken (the thread's later
      # locks go unseen, and every hand-off after them reads as a race).
      # The tests' stand-in servers are therefore started by the launcher, as
      # under Wine, and a test process never starts one itself. (TSan's
      # die_after_fork does not come into it: QProcess does not call fork().)
      # The one child a threaded test still starts, pdftotext, is the last
      # thing its test does, and ctest runs each test in a process of its own.
      coproc LANCADOR { exec python3 tests/support/lancador.py 2>build-tsan/lancador.log; }
      read -r pronto <&"${LANCADOR[0]}"
      export M10_LANCADOR="127.0.0.1:${pronto#PORTA }"
      # Every report goes to a file of its own, and any fails the leg: the
      # retries below never hide one.
      relatorios=$PWD/build-tsan/relatorios
      rm -rf "$relatorios" && mkdir -p "$relatorios"
      export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supressoes/tsan.supp:print_suppressions=0:log_path=$relatorios/tsan"
      estado=0
      # At ThreadSanitizer's pace a window test sometimes misses the moment
      # it waits for (a focus, a paint) and is run again, at most twice.
      ctest --test-dir build-tsan -L fios --output-on-failure --repeat until-pass:3 || estado=$?
      kill "$LANCADOR_PID" 2>/dev/null || true
      unset TSAN_OPTIONS M10_LANCADOR
      if [ -n "$(ls -A "$relatorios")" ]; then
        echo "ThreadSanitizer encontrou problemas:" >&2
        cat "$relatorios"/* >&2
        exit 1
      fi
      [ "$estado" -eq 0 ] || exit "$estado"
      ;;
    *)
      echo "Perna desconhecida: $perna (asan ou tsan)." >&2
      exit 2
      ;;
  esac
  echo "Perna $perna: $((SECONDS - inicio)) s."
done
