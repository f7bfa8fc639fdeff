#!/usr/bin/env bash
# Installs what is missing, builds the program into build/release/program (the binary beside its
# DATA and PHOTO folders) and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEDGORA_TESTS=OFF -DLEDGORA_TEST_HOOKS=OFF
cmake --build build/release --target ledgora
exec build/release/program/ledgora
