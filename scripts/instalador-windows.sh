#!/usr/bin/env bash
# The Windows installer, after scripts/windows.sh has made the package folder
# (which calls this script for both of its stages):
#
#   bash scripts/instalador-windows.sh fazer BUILD_WINDOWS
#       writes build/modelo10-instalar.exe with NSIS from BUILD_WINDOWS/pacote/modelo10,
#       the zip's files, and the project's version from BUILD_WINDOWS's CMake cache
#   bash scripts/instalador-windows.sh provar
#       tries it in an empty Wine prefix: installed silently, the Start-menu
#       shortcut and the entry in the list of programs are there, the installed
#       command line declares the sample server with the Linux program's bytes
#       and protects the password under the user's key; installed again over
#       it, the settings file stays; with the window program open, installing
#       and uninstalling change nothing and end non-zero; uninstalled
#       silently, nothing of it is left but the settings file.
#
# A failure says in one line which step failed and why.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$(pwd)
instalador=$raiz/build/modelo10-instalar.exe
chave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Modelo10'
# Generous: a loaded machine is slow, and Wine's first start slower still.
limite=600

# One line that says why (also for scripts/windows.sh, through M10_RAZAO_FALHA).
falhar() {
  local razao="instalador: $1"
  echo "$razao" >&2
  if [ -n "${M10_RAZAO_FALHA:-}" ]; then echo "$razao" >"$M10_RAZAO_FALHA"; fi
  exit 1
}

# --- Making it -------------------------------------------------------------------

# A path of the package as Windows writes it under the installation folder.
caminho_instalado() { [ -z "$1" ] && echo '$INSTDIR' || echo "\$INSTDIR\\${1//\//\\}"; }

fazer() {
  local obra_windows=$1
  local pacote=$obra_windows/pacote/modelo10 obra=$obra_windows/instalador
  [ -d "$pacote" ] || falhar "falta a pasta do pacote $pacote (etapa zip)."
  command -v makensis >/dev/null || falhar "falta o makensis (pacote nsis): corra scripts/windows.sh como root."
  local versao
  versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$obra_windows/CMakeCache.txt")
  [ -n "$versao" ] || falhar "a versão do projeto não está em $obra_windows/CMakeCache.txt."
  # Its four numbers, as Windows' version resource has them.
  local versao4=$versao.0.0.0
  versao4=$(echo "$versao4" | cut -d. -f1-4)
  # The lists are NSIS text: a quote or a $ in a name would change them. The
  # settings file is the user's, never the package's: the uninstaller would
  # remove it.
  if find "$pacote" -name '*["$]*' | grep -q .; then falhar "há nomes com aspas ou \$ em $pacote."; fi
  [ ! -e "$pacote/Viduva10.zan" ] || falhar "o pacote tem um ficheiro de configuração (Viduva10.zan)."

  rm -rf "$obra"
  mkdir -p "$obra"
  local pasta ficheiro relativo
  (cd "$pacote" && find . -type d | sed 's|^\./\{0,1\}||' | sort) >"$obra/pastas.txt"
  (cd "$pacote" && find . -type f | sed 's|^\./||' | sort) >"$obra/ficheiros.txt"
  while read -r pasta; do
    echo "SetOutPath \"$(caminho_instalado "$pasta")\""
    find "$pacote${pasta:+/$pasta}" -maxdepth 1 -type f | sort | sed 's/.*/File "&"/'
  done <"$obra/pastas.txt" >"$obra/ficheiros.nsh"
  while read -r ficheiro; do
    echo "Delete \"$(caminho_instalado "$ficheiro")\""
  done <"$obra/ficheiros.txt" >"$obra/remover.nsh"
  while read -r ficheiro; do
    echo "!insertmacro FicheiroEmUso \"$(caminho_instalado "$ficheiro")\""
  done <"$obra/ficheiros.txt" >"$obra/em-uso.nsh"
  # The deepest first; the installation folder itself is the script's.
  grep -v '^$' "$obra/pastas.txt" | awk -F/ '{print NF "\t" $0}' | sort -rn | cut -f2- |
    while read -r relativo; do echo "RMDir \"$(caminho_instalado "$relativo")\""; done >"$obra/pastas.nsh"

  mkdir -p "$(dirname "$instalador")"
  makensis -V2 -DVERSAO="$versao" -DVERSAO_FICHEIRO="$versao4" -DSAIDA="$instalador" \
    -DFICHEIROS="$obra/ficheiros.nsh" -DREMOVER="$obra/remover.nsh" -DEM_USO="$obra/em-uso.nsh" \
    -DPASTAS="$obra/pastas.nsh" \
    packaging/modelo10.nsi >"$obra/makensis.log" 2>&1 ||
    falhar "o makensis falhou: $(grep -m1 -i 'error' "$obra/makensis.log" || tail -n 1 "$obra/makensis.log") (registo em $obra/makensis.log)"
  cp "$obra/ficheiros.txt" "$obra/esperados.txt"
  echo "$instalador ($(du -h "$instalador" | cut -f1); versão $versao, $(wc -l <"$obra/ficheiros.txt") ficheiros)"
}

# --- Trying it -------------------------------------------------------------------

# A Windows program under Wine, waited for within the limit. What it says
# on standard error is kept for a failure's line ($erros).
correr() { timeout "$limite" wine "$@" </dev/null 2>"$erros"; }
porque() { tr -d '\r' <"$erros" | grep -v '^$' | head -n 1; }
# A Windows path as the host sees it.
no_anfitriao() { winepath -u "$1" 2>/dev/null; }
variavel_windows() { correr cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
# Every Windows process of the prefix ended (the uninstaller goes on from a
# copy in the temporary folder after the one started has ended).
esperar_wine() { timeout "$limite" wineserver -w || falhar "os processos do Wine não terminaram em ${limite} s ($1)."; }

valor_registo() {  # NAME: the value's text as reg prints it
  correr reg query "$chave" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# Everything of the installation as it is: each file's bytes, the shortcut
# and the entry in the list of programs.
retrato_instalacao() {
  (cd "$pasta" && find . -type f -print0 | sort -z | xargs -0 md5sum)
  md5sum "$atalho" 2>&1
  correr reg query "$chave" 2>&1 | tr -d '\r'
}

# With the window program open, installing again and uninstalling (silently)
# change nothing and end with a non-zero status; the command line still
# starts. The uninstaller runs in place (_?=), as the installer runs an
# earlier one: started otherwise it goes on from a copy and its status says
# nothing.
provar_programa_aberto() {
  wine "$pasta_windows\\modelo10.exe" </dev/null >/dev/null 2>&1 &
  local janela=$!
  # Open once it has loaded Qt's platform (Wine maps it into the process):
  # long after its own files are in use.
  local espera=$SECONDS
  until grep -Eq "/platforms/q[a-z0-9]+\.dll" "/proc/$janela/maps" 2>/dev/null; do
    kill -0 "$janela" 2>/dev/null || falhar "o modelo10.exe instalado terminou logo ao abrir."
    [ $((SECONDS - espera)) -lt "$limite" ] || falhar "o modelo10.exe instalado não abriu em ${limite} s."
    sleep 1
  done
  local antes instalar=0 desinstalar=0
  antes=$(retrato_instalacao)
  correr "$instalador" /S || instalar=$?
  [ "$instalar" -ne 0 ] || falhar "instalar com o modelo10.exe aberto terminou com o estado 0."
  [ "$(retrato_instalacao)" = "$antes" ] || falhar "instalar com o modelo10.exe aberto mudou a instalação."
  correr "$pasta_windows\\desinstalar.exe" /S "_?=$pasta_windows" || desinstalar=$?
  [ "$desinstalar" -ne 0 ] || falhar "desinstalar com o modelo10.exe aberto terminou com o estado 0."
  [ "$(retrato_instalacao)" = "$antes" ] || falhar "desinstalar com o modelo10.exe aberto mudou a instalação."
  correr "$pasta_windows\\modelo10-cli.exe" --help >/dev/null ||
    falhar "com o modelo10.exe aberto, o modelo10-cli instalado já não arranca: $(porque)"
  kill "$janela"
  wait "$janela" 2>/dev/null || true
  esperar_wine "fechar o modelo10.exe"
  echo "Com o modelo10.exe aberto, instalar (estado $instalar) e desinstalar (estado $desinstalar) não mudaram nada."
}

provar() {
  local obra_windows=$1
  [ -f "$instalador" ] || falhar "falta $instalador (etapa instalador)."
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target modelo10-cli >/dev/null
  local versao
  versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$obra_windows/CMakeCache.txt")
  local tmp
  tmp=$(mktemp -d /tmp/modelo10-instalador.XXXXXX)
  erros=$tmp/erros.txt
  trap 'WINEPREFIX="'"$tmp"'/wine" wineserver -k 2>/dev/null || true; rm -rf "'"$tmp"'"' EXIT
  unset WINEPATH ODBCSYSINI ODBCINI
  export WINEPREFIX=$tmp/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  timeout "$limite" wineboot -i >/dev/null 2>&1 || falhar "o Wine não criou o prefixo $WINEPREFIX."
  esperar_wine "criar o prefixo"

  local pasta_windows pasta atalho
  pasta_windows="$(variavel_windows LOCALAPPDATA)\\Programs\\Modelo10"
  pasta=$(no_anfitriao "$pasta_windows")
  atalho=$(no_anfitriao "$(variavel_windows APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Modelo 10.lnk")
  [ -n "$pasta" ] && [ -n "$atalho" ] || falhar "o Wine não disse onde ficam as pastas do utilizador."

  correr "$instalador" /S || falhar "a instalação silenciosa terminou com o estado $?."
  [ -f "$pasta/modelo10.exe" ] || falhar "nada foi instalado em $pasta_windows."
  local instalados
  instalados=$(cd "$pasta" && find . -type f | sed 's|^\./||' | grep -vx 'desinstalar.exe' | sort)
  [ "$instalados" = "$(cat "$obra_windows/instalador/esperados.txt")" ] ||
    falhar "os ficheiros instalados em $pasta_windows não são os do pacote."
  [ -f "$pasta/desinstalar.exe" ] || falhar "falta o desinstalador em $pasta_windows."
  [ -f "$atalho" ] || falhar "falta o atalho \"Modelo 10\" no menu Iniciar."
  local nome esperado lido
  while IFS='|' read -r nome esperado; do
    lido=$(valor_registo "$nome")
    [ "$lido" = "$esperado" ] || falhar "$chave\\$nome é \"$lido\" em vez de \"$esperado\"."
  done <<EOF_VALORES
DisplayName|Modelo 10
DisplayVersion|$versao
Publisher|Modelo 10
InstallLocation|$pasta_windows
DisplayIcon|$pasta_windows\\modelo10.exe,0
UninstallString|"$pasta_windows\\desinstalar.exe"
QuietUninstallString|"$pasta_windows\\desinstalar.exe" /S
NoModify|0x1
NoRepair|0x1
EOF_VALORES
  echo "Instalado em $pasta_windows: $(wc -l <<<"$instalados") ficheiros, o atalho e a entrada $chave (versão $versao)."

  # The installed command line, with nothing of the build's on its path.
  local cli="$pasta_windows\\modelo10-cli.exe"
  build/bin/modelo10-cli amostra --pasta "$tmp/servidor" >/dev/null 2>"$erros" ||
    falhar "modelo10-cli amostra falhou no Linux: $(porque)"
  build/bin/modelo10-cli --servidor "sqlite:$tmp/servidor" --ano 2025 --ficheiro "$tmp/linux.txt" \
    --base-dados EMPA --base-dados EMPB >/dev/null 2>"$erros" || falhar "a declaração no Linux falhou: $(porque)"
  correr "$cli" amostra --pasta 'C:\amostra' >/dev/null || falhar "modelo10-cli amostra falhou no Wine: $(porque)"
  correr "$cli" --servidor 'sqlite:C:\amostra' --ano 2025 --ficheiro 'C:\decl.txt' \
    --base-dados EMPA --base-dados EMPB >/dev/null || falhar "a declaração do modelo10-cli instalado falhou: $(porque)"
  cmp -s "$tmp/linux.txt" "$WINEPREFIX/drive_c/decl.txt" ||
    falhar "a declaração do programa instalado difere da do Linux."
  echo "O modelo10-cli instalado declarou o servidor de exemplo: os mesmos $(wc -c <"$tmp/linux.txt") bytes que no Linux."

  # The password under the user's key, read back by the next run.
  local zan=$pasta/Viduva10.zan
  MODELO10_PASSWORD=segredo correr "$cli" configurar --servidor 'sqlite:C:\amostra' >/dev/null ||
    falhar "modelo10-cli configurar falhou no Wine: $(porque)"
  grep -q '^PassWord=dpapi:' "$zan" || falhar "a palavra-passe não ficou protegida com a chave do utilizador (dpapi:)."
  ! grep -q segredo "$zan" || falhar "a palavra-passe ficou legível no ficheiro de configuração."
  correr "$cli" --ano 2025 --ficheiro 'C:\decl-guardado.txt' --base-dados EMPA --base-dados EMPB >/dev/null ||
    falhar "a declaração com o servidor guardado falhou: $(porque)"
  cmp -s "$tmp/linux.txt" "$WINEPREFIX/drive_c/decl-guardado.txt" ||
    falhar "a declaração com o servidor guardado difere da do Linux."
  echo "A palavra-passe ficou guardada como dpapi: e a execução seguinte leu-a."

  # Installed again over it: the settings stay as they were.
  cp "$zan" "$tmp/zan-antes"
  correr "$instalador" /S || falhar "a segunda instalação terminou com o estado $?."
  cmp -s "$zan" "$tmp/zan-antes" || falhar "instalar por cima mudou ou apagou o Viduva10.zan."
  [ -f "$pasta/modelo10-cli.exe" ] && [ -f "$atalho" ] || falhar "instalar por cima deixou a instalação incompleta."
  echo "Instalado de novo por cima: o Viduva10.zan ficou como estava."

  provar_programa_aberto

  correr "$pasta_windows\\desinstalar.exe" /S || falhar "a desinstalação silenciosa terminou com o estado $?."
  esperar_wine "desinstalar"
  local restam
  restam=$(cd "$pasta" && find . -mindepth 1 | sed 's|^\./||' | sort | tr '\n' ' ')
  [ "$restam" = "Viduva10.zan " ] || falhar "depois de desinstalar, $pasta_windows tem \"$restam\" em vez de só o Viduva10.zan."
  cmp -s "$zan" "$tmp/zan-antes" || falhar "desinstalar mudou o Viduva10.zan."
  [ ! -e "$atalho" ] || falhar "desinstalar deixou o atalho no menu Iniciar."
  if correr reg query "$chave" >/dev/null 2>&1; then falhar "desinstalar deixou a entrada $chave."; fi
  echo "Desinstalado: só o Viduva10.zan ficou em $pasta_windows; sem atalho nem entrada na lista de programas."
}

case "${1:-}" in
  fazer) fazer "${2:?falta a pasta da compilação para Windows}" ;;
  provar) provar "${2:?falta a pasta da compilação para Windows}" ;;
  *) falhar "uso: $0 fazer|provar BUILD_WINDOWS" ;;
esac
