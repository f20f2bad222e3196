#!/bin/sh
# How ctest runs a Windows test program under Wine (its emulator, set in
# tests/CMakeLists.txt): the test program with Wine's error messages on,
# which WINEDEBUG=-all silences, so that a program that dies before its first
# line (a library that does not load or does not start) says why instead of
# ending with a status and not a word; and its status, when not 0. The
# programs a test starts get the caller's WINEDEBUG back (Wine.h), so that
# what they print, which the tests read, is theirs alone.
#
#   teste_wine.sh PROGRAM.exe [ARGUMENTS...]
export M10_WINEDEBUG="${WINEDEBUG-}"
export WINEDEBUG="${WINEDEBUG:+$WINEDEBUG,}err+all"
wine "$@"
estado=$?
[ "$estado" -eq 0 ] || echo "teste_wine.sh: $1 terminou com o estado $estado (sob o Wine, o último byte do código do Windows)." >&2
exit "$estado"
