#!/usr/bin/env bash
# Load cycles of the Windows add-ins under Wine's 64- and 32-bit loaders: one
# host process (load-cycles.exe) loads, opens, calls, closes and unloads
# KORVA64.xll and KORVAX64.xll, then KORVA32.xll and KORVAX32.xll, a thousand
# times each, and checks that its
# private memory after the last cycle is within a few pages of that after the
# first. The native add-ins run the same program in the test run (ctest).
# Needs the Windows trees (bash scripts/build-windows.sh, or the test command);
# builds the program there if it is missing. The test command runs it.
# Where 32-bit programs run under emulation (scripts/i386.sh), the 32-bit
# loader runs EMULATED_CYCLES cycles at most, and says so; where they do not
# run at all, its cycles are skipped with a message.
#   load-cycles.sh [CYCLES [BITS...]]   (default 1000 cycles, loaders 64 and 32)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/i386.sh
i386_select scripts/load-cycles.sh "$@"
cycles=${1:-1000}
shift || true
loaders=("$@")
[ ${#loaders[@]} -gt 0 ] || loaders=(64 32)
# Under emulation a cycle of the 32-bit loader takes some hundred times as
# long as natively (0.6 s against 5.5 ms; docs/windows.md has the figures).
emulated_cycles=100
if [[ " ${loaders[*]} " == *" 32 "* ]] && [ "$KORVA_I386_MODE" = none ]; then
  echo "load-cycles: SKIPPED: the cycles of KORVA32.xll and KORVAX32.xll under the 32-bit loader: $I386_WHY" >&2
  loaders=("${loaders[@]/32/}")
  read -r -a loaders <<<"${loaders[*]}"
  [ ${#loaders[@]} -gt 0 ] || exit 0
fi
for bits in "${loaders[@]}"; do
  if [ ! -f "build/win$bits/build.ninja" ]; then
    echo "load-cycles: no Windows tree build/win$bits; run bash scripts/build-windows.sh first" >&2
    exit 1
  fi
  cmake --build "build/win$bits" --target load-cycles "KORVA$bits" "KORVAX$bits" XLCall32 >/dev/null
done

source scripts/wine-prefix.sh

for bits in "${loaders[@]}"; do
  tree=$PWD/build/win$bits
  n=$cycles
  if [ "$bits" = 32 ] && [ "$KORVA_I386_MODE" = emulated ] && [ "$n" -gt $emulated_cycles ]; then
    n=$emulated_cycles
    echo "load-cycles: KORVA32.xll and KORVAX32.xll, $n cycles, not $cycles: the 32-bit loader runs under" \
      "emulation here, some hundred times slower; the 64-bit and native add-ins run all $cycles"
  fi
  for addin in "KORVA$bits" "KORVAX$bits"; do
    echo "load-cycles: $addin.xll, $n cycles under the $bits-bit loader"
    # XLCall32.dll is found beside the add-in, in the current folder.
    if ! (cd "$tree/dist" && "wine$bits" "$tree/hardening/load-cycles.exe" "$addin.xll" "$n"); then
      echo "load-cycles: $addin.xll failed its load cycles under the $bits-bit loader" >&2
      exit 1
    fi
  done
done
