#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and benchmarks need, when any is missing.
# With the argument "i386" also what the 32-bit program needs: the i686 compiler and the i386
# libraries of Debian's multiarch packages (the i386 architecture is added to dpkg when missing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libhpdf-dev libsqlite3-dev sqlite3
  libgtest-dev googletest
  fonts-horai-umefont fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils poppler-data xdg-utils
)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
added_architecture=0
if [ "${1:-}" = i386 ]; then
  packages+=(g++-i686-linux-gnu qt6-base-dev:i386 libhpdf-dev:i386 libsqlite3-dev:i386 libgtest-dev:i386)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    added_architecture=1
  fi
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})) || ((added_architecture)); then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
