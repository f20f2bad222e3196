#!/usr/bin/env bash
# Installs what building, testing and running the tool need on Debian 12, as root.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev qt6-translations-l10n
  qt6-base-private-dev  # the tests size the offscreen platform's screen
  libgtest-dev libgmock-dev libsqlite3-dev
  unixodbc unixodbc-dev tdsodbc freetds-bin
  python3 xvfb xauth imagemagick x11-utils clang-format-14
  poppler-utils  # pdftotext: the tests read the conference report they make
  clang-14 libclang-rt-14-dev  # libFuzzer, for scripts/fuzz.sh
  libkrb5-dev  # GSSAPI: the session's Kerberos ticket, asked before a login that needs it
  # The tests' own Kerberos domain (scripts/kerberos.sh), and a clock set
  # ahead of the domain's for one program.
  krb5-kdc krb5-admin-server krb5-user libfaketime
  # The T-SQL engine the tests also run against (scripts/babelfish.sh): its
  # libraries, and openssl for its certificate.
  libicu72 libxml2 libossp-uuid16 libldap-2.5-0 libgssapi-krb5-2 libssl3 libreadline8 openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Faltam pacotes (${missing[*]}); corra este script como root." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Register the FreeTDS ODBC driver under the name the tool asks for.
if ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  driver=$(dpkg -L tdsodbc | grep -E '/libtdsodbc\.so$' | head -n 1)
  setup=$(dpkg -L tdsodbc | grep -E '/libtdsS\.so$' | head -n 1 || true)
  tmp=$(mktemp)
  {
    echo "[FreeTDS]"
    echo "Description=FreeTDS ODBC driver for SQL Server"
    echo "Driver=$driver"
    [ -n "$setup" ] && echo "Setup=$setup"
  } >"$tmp"
  odbcinst -i -d -f "$tmp" >/dev/null
  rm -f "$tmp"
fi
