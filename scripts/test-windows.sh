#!/usr/bin/env bash
# Tests the Windows add-ins under a Windows loader (Wine): cross-builds
# KORVA64.xll and KORVA32.xll, and the companions KORVAX64.xll and
# KORVAX32.xll, with our host, the C library korva.dll and the tests, checks what they import and
# export, runs the test programs under the 64- and 32-bit loaders, compares a
# fixed set of calls of each pair with the native add-ins, and runs the load
# cycles under both loaders.
# The 32-bit loader runs natively or under user-mode emulation, whichever this
# machine offers (scripts/i386.sh; KORVA_I386 forces one, docs/windows.md);
# where neither is possible, its steps are skipped with a message.
#   test-windows.sh [NATIVE_BUILD_TREE]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/i386.sh
i386_select scripts/test-windows.sh "$@"
native=${1:-build/release}
if [ ! -x "$native/dist/korva-host" ]; then
  echo "test-windows: no native build in $native; run bash scripts/build.sh $native first" >&2
  exit 1
fi

# The build stamp is the last commit's time, as in scripts/build.sh.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
bash scripts/build-windows.sh --tests

echo "test-windows: import and export tables"
for bits in 64 32; do
  case $bits in
    64) objdump=x86_64-w64-mingw32-objdump ;;
    32) objdump=i686-w64-mingw32-objdump ;;
  esac
  dist=build/win$bits/dist
  python3 tests/windows/check_pe_tables.py $objdump addin $dist/KORVA$bits.xll
  python3 tests/windows/check_pe_tables.py $objdump companion $dist/KORVAX$bits.xll
  python3 tests/windows/check_pe_tables.py $objdump xlcall32 $dist/XLCall32.dll
  python3 tests/windows/check_pe_tables.py $objdump host $dist/korva-host.exe
  python3 tests/clib/check_exports.py pe $objdump $dist/korva.dll build/win$bits/c_library/include/korva.h
done

source scripts/wine-prefix.sh
export KORVA_WINE_PREFIX=$WINEPREFIX  # scripts/load-cycles.sh uses it too

results=$(mktemp -d "${TMPDIR:-/tmp}/korva-results.XXXXXX")
trap 'wine_prefix_remove; rm -rf "$results"' EXIT
"$native/dist/korva-host" "$native/dist/KORVA64.so" --file tests/windows/calls.txt --csv >"$results/native.csv"
# The reasons of the companion's error values go to stderr; kept, not shown.
"$native/dist/korva-host" "$native/dist/KORVAX64.so" --file tests/windows/companion_calls.txt --csv \
  >"$results/native-companion.csv" 2>"$results/native-companion.reasons"
"$native/dist/korva-host" "$native/dist/KORVAX64.so" --file tests/windows/companion_text_calls.txt --csv \
  >"$results/native-companion-texts.csv"

# check_summary LOG: the test program's closing lines are there, and every
# test it ran passed or was skipped. A program that dies, or that ends
# without its summary, fails here whatever its exit code.
check_summary() {
  local log=$1 ran passed skipped
  ran=$(sed -n -E 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log")
  passed=$(sed -n -E 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log")
  skipped=$(sed -n -E 's/^\[  SKIPPED \] ([0-9]+) tests?,.*/\1/p' "$log")
  [ -n "$ran" ] && [ -n "$passed" ] && [ "$ran" -gt 0 ] && [ "$ran" -eq $((passed + ${skipped:-0})) ] &&
    ! grep -q -E '^\[  FAILED  \]' "$log"
}

bits_run=(64)
for bits in 64 32; do
  loader=wine$bits
  tree=$PWD/build/win$bits
  tests=$PWD/build/win$bits-tests
  if [ $bits = 32 ]; then
    case $KORVA_I386_MODE in
      native) echo "test-windows: the 32-bit loader runs natively: $I386_WHY on this machine" ;;
      emulated) echo "test-windows: the 32-bit loader runs under emulation: $I386_WHY on this machine; its steps take many times as long (docs/windows.md)" ;;
      none)
        {
          echo "test-windows: ============================================================"
          echo "test-windows: SKIPPED: every step that runs the 32-bit loader (the test programs,"
          echo "test-windows: korva-host.exe and the load cycles of KORVA32.xll): $I386_WHY."
          echo "test-windows: KORVA32.xll's imports, exports and byte-identical rebuild are checked."
          echo "test-windows: ============================================================"
        } >&2
        continue
        ;;
    esac
    bits_run+=(32)
  fi
  echo "test-windows: the test programs under the $bits-bit loader, on $tree/dist/KORVA$bits.xll"
  # The test programs find XLCall32.dll in the current folder, as the
  # loader's search allows; the add-in is opened by its path.
  for program in addin_tests_KORVA$bits companion_tests_KORVAX$bits host_tests; do
    log=$results/$program-$bits.log
    status=0
    (cd "$tests/dist" && $loader "$tests/tests/$program.exe") >"$log" 2>&1 || status=$?
    if [ $status -ne 0 ] || ! check_summary "$log"; then
      cat "$log"
      if [ $status -eq 0 ]; then
        echo "test-windows: $program.exe ended with exit 0 under the $bits-bit loader but without its summary of passed tests (output above)" >&2
      else
        echo "test-windows: $program.exe failed under the $bits-bit loader, exit $status (output above)" >&2
      fi
      exit 1
    fi
    echo "test-windows: $program.exe ($bits-bit):" $(grep -E '^\[  (PASSED|SKIPPED) *\] [0-9]' "$log")
    grep -B1 -E '^\[  SKIPPED \] [A-Za-z]' "$log" | grep -v -E '^(\[|--)' | sed 's/^/  skipped: /' || true
  done
  echo "test-windows: korva-host.exe ($bits-bit) evaluates tests/windows/calls.txt"
  (cd "$tree/dist" && $loader ./korva-host.exe KORVA$bits.xll --file "$OLDPWD/tests/windows/calls.txt" --csv) \
    >"$results/win$bits.csv"
  (cd "$tree/dist" && $loader ./korva-host.exe KORVA$bits.xll --list) >"$results/win$bits.list"
  echo "test-windows: korva-host.exe ($bits-bit) evaluates tests/windows/companion_calls.txt through KORVAX$bits.xll"
  (cd "$tree/dist" && $loader ./korva-host.exe KORVAX$bits.xll --file "$OLDPWD/tests/windows/companion_calls.txt" --csv) \
    >"$results/win$bits-companion.csv" 2>"$results/win$bits-companion.reasons"
  (cd "$tree/dist" && $loader ./korva-host.exe KORVAX$bits.xll --list) >"$results/win$bits-companion.list"
  echo "test-windows: korva-host.exe ($bits-bit) evaluates tests/windows/companion_text_calls.txt through KORVAX$bits.xll"
  (cd "$tree/dist" && $loader ./korva-host.exe KORVAX$bits.xll --file "$OLDPWD/tests/windows/companion_text_calls.txt" --csv) \
    >"$results/win$bits-companion-texts.csv"
done

# No function has more than 20 arguments, so the 32-bit variants' limit on
# argument helps leaves their registration the same as the 64-bit ones': the
# function wizard shows the same texts from all three add-ins of each pair.
"$native/dist/korva-host" "$native/dist/KORVA64.so" --list >"$results/native.list"
"$native/dist/korva-host" "$native/dist/KORVAX64.so" --list >"$results/native-companion.list"
for bits in "${bits_run[@]}"; do
  if ! diff -u "$results/native.list" "$results/win$bits.list"; then
    echo "test-windows: KORVA$bits.xll registers other texts than the native add-in (differences above)" >&2
    exit 1
  fi
  if ! diff -u "$results/native-companion.list" "$results/win$bits-companion.list"; then
    echo "test-windows: KORVAX$bits.xll registers other texts than the native companion (differences above)" >&2
    exit 1
  fi
done
if [ ${#bits_run[@]} -eq 2 ]; then
  echo "test-windows: the Windows add-ins of both pairs register the same functions and texts as the native ones"
else
  echo "test-windows: KORVA64.xll and KORVAX64.xll register the same functions and texts as the native add-ins" \
    "(KORVA32.xll and KORVAX32.xll not run)"
fi

# One commit gives one file: the add-ins built again in another folder must be
# the same to the byte (the stamp is the commit's time, not the clock's).
for bits in 64 32; do
  again=$results/again$bits
  toolchain=$PWD/cmake/mingw-x86_64.cmake
  [ $bits = 32 ] && toolchain=$PWD/cmake/mingw-i686.cmake
  cmake -S . -B "$again" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKORVA_TESTS=OFF >/dev/null
  echo "test-windows: KORVA$bits.xll and KORVAX$bits.xll built again in $again"
  cmake --build "$again" -j2 --target KORVA$bits KORVAX$bits >/dev/null
  for addin in KORVA$bits KORVAX$bits; do
    if ! cmp "build/win$bits/dist/$addin.xll" "$again/dist/$addin.xll"; then
      echo "test-windows: two builds of one commit gave different $addin.xll files" >&2
      exit 1
    fi
  done
done
echo "test-windows: the four add-ins are byte-identical when built again elsewhere"

echo "test-windows: the Windows add-ins against the native one"
csvs=()
for bits in "${bits_run[@]}"; do csvs+=("$results/win$bits.csv"); done
python3 tests/compare_answers.py --tolerance 1e-12 "$results/native.csv" "${csvs[@]}"
# The property functions use our own elementary functions: the same bits
# as the native companion, every one.
echo "test-windows: the Windows companions against the native one, to the bit"
csvs=()
for bits in "${bits_run[@]}"; do csvs+=("$results/win$bits-companion.csv"); done
python3 tests/compare_answers.py --exact "$results/native-companion.csv" "${csvs[@]}"
# ReasonOf's texts and the arrays' cells (each released through xlAutoFree
# by the host), every one the same.
echo "test-windows: the Windows companions' texts and arrays against the native one"
csvs=()
for bits in "${bits_run[@]}"; do csvs+=("$results/win$bits-companion-texts.csv"); done
python3 tests/compare_answers.py --exact "$results/native-companion-texts.csv" "${csvs[@]}"

# The companion's calls through korva.dll under each loader, one at a time
# and as arrays on 1, 2 and 8 threads: every way the same bits, the Windows
# companion's bits and the native ones, exactly (no C run-time enters them).
echo "test-windows: the companion's calls through korva.dll"
"$native/dist/korva-host" --parse --file tests/windows/companion_calls.txt >"$results/calls.jsonl"
python3 tests/clib/companion_calls.py "$results/calls.jsonl" "$results/calls.tsv"
for bits in "${bits_run[@]}"; do
  answers=$results/clib$bits
  program=$PWD/build/win$bits/tests/clib/calls/companion_calls.exe
  mkdir -p "$answers"
  (cd "build/win$bits/dist" && wine$bits "$program" "$results/calls.tsv" "$answers") || {
    status=$?
    echo "test-windows: companion_calls.exe ($bits-bit) ended with exit status $status under wine$bits;" \
      "run it again with WINEDEBUG=err+all to see why" >&2
    exit 1
  }
  for way in "$answers"/c-*.txt; do
    if ! cmp -s "$answers/c-single-names.txt" "$way"; then
      echo "test-windows: korva.dll ($bits-bit) answers $(basename "$way" .txt) other bits than one call at a time" \
        "(see diff $answers/c-single-names.txt $way)" >&2
      exit 1
    fi
  done
  echo "test-windows: korva.dll ($bits-bit): 8 ways, the same bits; against KORVAX$bits.xll under the same loader:"
  python3 tests/compare_answers.py --derivatives-apart "$results/win$bits-companion.csv" "$answers/c-single-names.txt"
  echo "test-windows: korva.dll ($bits-bit) against the native companion:"
  python3 tests/compare_answers.py --derivatives-apart "$results/native-companion.csv" "$answers/c-single-names.txt"
done

# A thousand loads and unloads of each add-in in one process, under each
# loader (fewer under emulation: scripts/load-cycles.sh says how many).
bash scripts/load-cycles.sh 1000 "${bits_run[@]}"
