#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test. Then builds the 32-bit program from the same sources, runs the tests of every
# file it reads and writes in it, and checks that both programs write the same bytes. Both builds have
# the test hooks (LEDGORA_TEST_HOOKS) the tests steer the program with, so they live in folders of
# their own, apart from the shipped programs of tools/start.sh and tools/start32.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh i386
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEDGORA_SANITIZE=ON -DLEDGORA_BENCH=OFF \
  -DLEDGORA_TEST_HOOKS=ON -DLEDGORA_TESTS=ON
bash tools/check-layers.sh build/test
cmake --build build/test -j "$jobs"
# The same sanitizer options as tests/CMakeLists.txt gives every test (see there why the leak checker
# must not intercept __tls_get_addr); they are exported for the builds compared below as well.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The 32-bit program: every test of the data layer (customer file, settings, string table with its
# page file, postal codes, exports) and of the output layer (PDF writer, reports), the text files,
# the program run end to end, and the loading of the PDF library.
file_tests='^(data\.|output\.|platform\.(IniFile|TextFile|Cp932)_test$|windows\.(ProgramRun|PdfLibraryLoad)_test$)'
cmake -S . -B build/test32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i386-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=Release -DLEDGORA_BENCH=OFF -DLEDGORA_TEST_HOOKS=ON -DLEDGORA_TESTS=ON
targets=(ledgora write_pdf_sample)
# A test named <layer>.<program>[.<variant>] runs the program <layer>_<program>.
for t in $(ctest --test-dir build/test32 -N -R "$file_tests" | sed -n 's/^ *Test *#[0-9]*: \([a-z]*\)\.\([^.]*\).*$/\1_\2/p' | sort -u); do
  targets+=("$t")
done
cmake --build build/test32 -j "$jobs" --target "${targets[@]}"
ctest --test-dir build/test32 --output-on-failure -j "$jobs" -R "$file_tests"
bash tools/compare-builds.sh build/test build/test32
