#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs every test, also
# against the T-SQL engine (scripts/babelfish.sh): started here for the run,
# from the ready-made copy beside the project when it is not installed yet,
# unless the caller started one already (M10_BABELFISH); where there is
# neither engine nor copy, the tests that need it are skipped and say so. The
# same for the Kerberos domain of the Windows logins (scripts/kerberos.sh,
# M10_KERBEROS).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
. scripts/babelfish.sh
. scripts/kerberos.sh
motor=""
# Stopped however the run ends: an interrupted one too.
trap 'parar_kerberos "$kerberos_pasta"; parar_babelfish "$motor"' EXIT
trap 'exit 130' INT TERM HUP
if [ -z "${M10_BABELFISH:-}" ]; then
  if semear_babelfish; then
    motor=$(mktemp -d /tmp/modelo10-babelfish.XXXXXX)
    iniciar_babelfish "$motor"
    exportar_babelfish
    echo "Motor T-SQL: $babelfish_servidor (parado no fim dos testes)."
  else
    echo "Testes contra o motor T-SQL ignorados: não há motor nem cópia pronta (ver scripts/babelfish.sh)."
  fi
fi
[ -n "${M10_KERBEROS:-}" ] || arrancar_kerberos_execucao
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMODELO10_WERROR=$werror
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure
