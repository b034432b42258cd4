#!/usr/bin/env bash
# Sets up, builds and runs every test: the release build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage says when it starts, so a slow or failing stage is plain in the log.
stage() { echo "test: == $* (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
stage setup
bash scripts/setup.sh

stage the release build and its tests
# With the Python module, so that the Python stage builds nothing more here
# and clang-tidy below reads a tree nobody rewrites.
bash scripts/build.sh build/release -DKORVA_TESTS=ON -DKORVA_PYTHON=ON \
  -DKORVA_PYTHON_EXECUTABLE="${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}"
ctest --test-dir build/release --output-on-failure -j2

# clang-tidy over what ships (the C library too) and our host (checks in .clang-tidy),
# on one core beside the stages that mostly use one (the emulated processor, the
# venvs' tests, Node and Chromium); its result is read before the Windows stage.
stage "clang-tidy, started beside the next stages"
lint_log=build/release/lint.log
setsid env KORVA_LINT_JOBS=1 bash scripts/lint.sh elementary fluid units worksheet_solvers states transport \
  worksheet properties companion addin command_line c_library webassembly cfd >"$lint_log" 2>&1 &
lint=$!
trap 'kill -- -$lint 2>/dev/null || true' EXIT
# The checks of generated files and stored numbers again on an emulated older
# processor (no AVX, no FMA), where the C library takes its other paths.
stage the emulated processor
bash scripts/test-emulated.sh build/release
stage Python
bash scripts/test-python.sh build/release
# The WebAssembly module against the native companion, in Node and Chromium.
stage WebAssembly
bash scripts/test-wasm.sh build/release
# The Office add-in's functions and the calculator page, in Chromium.
stage the page and the Office add-in
bash scripts/test-web.sh build/release build/wasm
stage "clang-tidy's result"
lint_status=0
wait "$lint" || lint_status=$?
cat "$lint_log"
[ "$lint_status" -eq 0 ] || { echo "test: clang-tidy failed (exit $lint_status), see above" >&2; exit "$lint_status"; }
stage Windows
bash scripts/test-windows.sh build/release

stage the sanitizer build and its tests
bash scripts/build.sh build/sanitize -DKORVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j2

# The core and the engine from several threads at once, under
# ThreadSanitizer: no report.
stage "the core's and the engine's thread tests under ThreadSanitizer (clang)"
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
stage fuzzing
bash scripts/fuzz.sh 0.5
stage "every test passed"
