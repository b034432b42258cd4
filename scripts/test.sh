#!/usr/bin/env bash
# Sets up, builds and runs every test: the release build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

bash scripts/build.sh build/release -DKORVA_TESTS=ON
ctest --test-dir build/release --output-on-failure -j2
# The checks of generated files and stored numbers again on an emulated older
# processor (no AVX, no FMA), where the C library takes its other paths.
bash scripts/test-emulated.sh build/release
bash scripts/test-python.sh build/release
# The WebAssembly module against the native companion, in Node and Chromium.
bash scripts/test-wasm.sh build/release
# The Office add-in's functions and the calculator page, in Chromium.
bash scripts/test-web.sh build/release build/wasm
# clang-tidy over what ships (the C library too) and our host (checks in .clang-tidy).
bash scripts/lint.sh elementary fluid units worksheet_solvers states transport worksheet properties companion addin command_line c_library webassembly cfd
bash scripts/test-windows.sh build/release

bash scripts/build.sh build/sanitize -DKORVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j2

# The core and the engine from several threads at once, under
# ThreadSanitizer: no report.
echo "test: the core's and the engine's thread tests under ThreadSanitizer (clang)"
CC=clang CXX=clang++ cmake -S . -B build/tsan -G Ninja -DKORVA_THREAD_SANITIZE=ON -DKORVA_CALC=OFF \
  -DKORVA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/tsan -j2 --target core_threads_tests states_threads_tests property_threads_tests clib_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/core_threads_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/states_threads_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/property_threads_tests
# libkorva's array calls on 1, 2, 8 and all threads.
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/clib/clib_tests --gtest_filter='*Array*:*EveryWay*'

# Every fuzz target for a bounded time: half the fuzz budget (under three minutes on two
# cores), so the whole command stays within CI's time; `bash scripts/fuzz.sh` runs the full one.
bash scripts/fuzz.sh 0.5
