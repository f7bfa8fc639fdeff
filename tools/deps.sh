#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and benchmarks need, when any is missing.
# With the argument "i386" also what the 32-bit program needs: the i686 compiler and the i386
# libraries of Debian's multiarch packages (the i386 architecture is added to dpkg when missing).
# On a kernel that cannot run i386 programs it also registers the emulator qemu-i386 to run them.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libhpdf-dev libsqlite3-dev sqlite3
  libgtest-dev googletest
  fonts-horai-umefont fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation2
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

# The 32-bit tests start the i386 programs they build. A 64-bit kernel built without i386 support
# cannot; there Debian's user-mode emulator qemu-i386 is registered with the kernel to run them.
# (Debian registers it only on machines that are not x86, so it is done here by hand.)
if [ "${1:-}" = i386 ]; then
  probe=$(mktemp -d)
  printf 'int main(void) { return 0; }\n' > "$probe/probe.c"
  i686-linux-gnu-gcc -o "$probe/probe" "$probe/probe.c"
  if ! "$probe/probe" 2>/dev/null; then
    echo "This kernel cannot run i386 programs; registering qemu-i386 to run them." >&2
    dpkg-query -W -f='${Status}' qemu-user 2>/dev/null | grep -q 'install ok installed' || {
      $sudo apt-get update
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends qemu-user
    }
    binfmt=/proc/sys/fs/binfmt_misc
    [ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
    [ -e "$binfmt/qemu-i386" ] ||
      printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' |
      $sudo tee "$binfmt/register" > /dev/null
    "$probe/probe" || { echo "i386 programs still cannot run here." >&2; rm -rf "$probe"; exit 1; }
  fi
  rm -rf "$probe"
fi
