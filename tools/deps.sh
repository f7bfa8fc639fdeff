#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and benchmarks need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libhpdf-dev libsqlite3-dev sqlite3
  libgtest-dev googletest
  fonts-horai-umefont fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils poppler-data xdg-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
