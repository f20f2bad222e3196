# A virtual X display of the caller's own, for scripts that drive a window
# (sourced, not run). Xvfb picks a display nobody uses and says which once it
# is ready, so that two scripts started together never share one.
#
#   . scripts/ecra-virtual.sh
#   iniciar_ecra_virtual 1024x768x24     sets DISPLAY and ecra_pid
#   janela_quieta WINDOW [SECONDS]       waits for a window to stop changing
#   terminar_ecra_virtual                in the caller's EXIT trap

ecra_pid=""

iniciar_ecra_virtual() {  # SCREEN (WIDTHxHEIGHTxDEPTH)
  local pasta numero=""
  pasta=$(mktemp -d /tmp/modelo10-ecra.XXXXXX)
  mkfifo "$pasta/numero"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$pasta/numero" >/dev/null 2>&1 &
  ecra_pid=$!
  # One line when it is ready; nothing (end of file) when it could not start.
  read -r numero <"$pasta/numero" || true
  rm -rf "$pasta"
  if [ -z "$numero" ]; then
    echo "O ecrã virtual (Xvfb) não arrancou." >&2
    return 1
  fi
  export DISPLAY=":$numero"
}

terminar_ecra_virtual() {
  if [ -n "$ecra_pid" ]; then
    kill "$ecra_pid" 2>/dev/null || true
    wait "$ecra_pid" 2>/dev/null || true
    ecra_pid=""
  fi
}

# Waits (180 s unless told) for a window to stop changing: drawn, and done
# with what it was doing. A picture equal to one of the two before counts, so
# that a blinking caret does not keep it changing.
janela_quieta() {  # WINDOW [SECONDS]
  local penultima="" ultima="" agora inicio=$SECONDS
  while [ $((SECONDS - inicio)) -lt "${2:-180}" ]; do
    agora=$(import -window "$1" rgb:- 2>/dev/null | md5sum || true)
    [ -n "$ultima" ] && { [ "$agora" = "$ultima" ] || [ "$agora" = "$penultima" ]; } && return 0
    penultima=$ultima
    ultima=$agora
    sleep 0.4
  done
  return 1
}
