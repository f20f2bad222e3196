; The Windows installer: per user, no administrator. Made by
; scripts/instalador-windows.sh, which gives it
;   VERSAO     the project's version (CMakeLists.txt)
;   VERSAO_FICHEIRO  the same in four numbers, for the version resource
;   FICHEIROS  a list of File commands made from that folder
;   REMOVER    the same files as Delete commands
;   EM_USO     the same files as FicheiroEmUso checks
;   PASTAS     its folders as RMDir commands, the deepest first
;   SAIDA      the installer to write
; The uninstaller removes what that list names and nothing else: the
; settings file (Viduva10.zan) and anything the user put in the folder stay.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define NOME "Modelo 10"
!define CHAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\Modelo10"
!define DESINSTALADOR "desinstalar.exe"
!define ATALHO "$SMPROGRAMS\${NOME}.lnk"

Name "${NOME}"
OutFile "${SAIDA}"
; Where the settings file beside the program is the user's to write.
InstallDir "$LOCALAPPDATA\Programs\Modelo10"
; An installation already there is installed over, in its own folder.
InstallDirRegKey HKCU "${CHAVE_DESINSTALAR}" "InstallLocation"
BrandingText "${NOME} ${VERSAO}"

!include "MUI2.nsh"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\modelo10.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LEIA-ME.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Portuguese"

; A program running from the installation, or a library one has loaded,
; cannot be opened for writing (nor removed or replaced). Every file is tried
; before anything is changed: a program left open must not leave an
; installation half removed, or half replaced by a new one.
!macro FicheiroEmUso CAMINHO
  IfFileExists "${CAMINHO}" 0 +5
    ClearErrors
    FileOpen $R9 "${CAMINHO}" a
    IfErrors emUso
    FileClose $R9
!macroend

; $R0 is "1" when a file of the installation is in use, else empty.
!macro FuncaoEmUso un
Function ${un}InstalacaoEmUso
  StrCpy $R0 ""
  !include "${EM_USO}"
  Return
  emUso:
    StrCpy $R0 "1"
FunctionEnd
!macroend
!insertmacro FuncaoEmUso ""
!insertmacro FuncaoEmUso "un."

; Goes on only once every program of the installation is closed: the clerk
; closes it and retries; silently (/S), it ends at once with nothing changed
; (status 2).
!macro EsperarFechado un NADA_FEITO
  verificarEmUso:
    Call ${un}InstalacaoEmUso
    StrCmp $R0 "" livre
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "O ${NOME} está aberto em $INSTDIR: feche o ${NOME} (a janela e a linha de comandos) e carregue em Repetir. ${NADA_FEITO}" /SD IDCANCEL IDRETRY verificarEmUso
    Abort "O ${NOME} está aberto. ${NADA_FEITO}"
  livre:
!macroend

VIProductVersion "${VERSAO_FICHEIRO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESE} "ProductName" "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESE} "FileDescription" "Instalação do ${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESE} "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESE} "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESE} "LegalCopyright" ""

Section "${NOME}"
  !insertmacro EsperarFechado "" "Nada foi instalado."

  ; An earlier version in this folder is removed first by its own
  ; uninstaller, run in place (_?=) so that it is waited for: files it had
  ; and this one has not are not left behind. The settings file stays.
  IfFileExists "$INSTDIR\${DESINSTALADOR}" 0 semAnterior
    ClearErrors
    ExecWait '"$INSTDIR\${DESINSTALADOR}" /S _?=$INSTDIR' $0
    IfErrors anteriorFalhou
    StrCmp $0 0 semAnterior
  anteriorFalhou:
    MessageBox MB_ICONSTOP "Não foi possível remover a versão anterior do ${NOME} em $INSTDIR. Feche o ${NOME} (a janela e a linha de comandos) e volte a correr a instalação." /SD IDOK
    Abort "A versão anterior não foi removida."
  semAnterior:

  !include "${FICHEIROS}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${DESINSTALADOR}"
  CreateShortcut "${ATALHO}" "$INSTDIR\modelo10.exe" "" "$INSTDIR\modelo10.exe" 0

  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayName" "${NOME}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "Publisher" "${NOME}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\modelo10.exe,0"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\${DESINSTALADOR}"'
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\${DESINSTALADOR}" /S'
  WriteRegDWORD HKCU "${CHAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKCU "${CHAVE_DESINSTALAR}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !insertmacro EsperarFechado "un." "Nada foi removido."

  ClearErrors
  !include "${REMOVER}"
  ; A program still open keeps its files: the entry in the list of programs
  ; stays, so that removing it can be tried again.
  IfErrors 0 removidos
    MessageBox MB_ICONSTOP "Alguns ficheiros do ${NOME} em $INSTDIR não foram removidos. Feche o ${NOME} (a janela e a linha de comandos) e volte a desinstalar." /SD IDOK
    Abort "Ficheiros por remover."
  removidos:
  ; A folder the user put something in stays.
  !include "${PASTAS}"
  Delete "${ATALHO}"
  DeleteRegKey HKCU "${CHAVE_DESINSTALAR}"
  Delete "$INSTDIR\${DESINSTALADOR}"
  ; Only when nothing is left: the settings file keeps it.
  RMDir "$INSTDIR"
SectionEnd
