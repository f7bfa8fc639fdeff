#!/usr/bin/env bash
# Installs what is missing, builds the 32-bit program into build/i386/program (the binary beside its
# DATA and PHOTO folders) and starts it there. It loads libharu (libhpdf-2.3.0.so) when it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh i386
cmake -S . -B build/i386 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i386-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=Release -DLEDGORA_TESTS=OFF -DLEDGORA_TEST_HOOKS=OFF
cmake --build build/i386 --target ledgora
exec build/i386/program/ledgora
