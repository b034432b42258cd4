#!/usr/bin/env bash
# The checks of stored and generated files and numbers on an emulated older
# x86-64 processor (qemu-user, -cpu Nehalem: no AVX, no FMA), where the C
# library's exp, log, pow, sin, ... take their other code paths and the long
# double ones get other answers from the emulated x87 unit: a check that can
# only pass on the processor that wrote its file fails here.
#   test-emulated.sh [BUILD_TREE]   (default build/release, configured with -DKORVA_TESTS=ON)
# KORVA_EMULATED_CPU names another qemu processor model (qemu-x86_64 -cpu help).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/release}
cpu=${KORVA_EMULATED_CPU:-Nehalem}
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}

if ! command -v qemu-x86_64 >/dev/null; then
  echo "test-emulated: qemu-x86_64 not found; install Debian's qemu-user" \
       "(apt-get install qemu-user), which emulates the older processor" >&2
  exit 1
fi
emulated=(qemu-x86_64 -cpu "$cpu")

programs=(tests/c-library-math-digest tests/accuracy/saturation_series_tests tests/accuracy/accuracy_tests
          tests/states_tests tests/model_tests fuzz/worksheet-replay fuzz/states-replay
          dist/korva-host dist/KORVA64.so dist/KORVAX64.so dist/XLCall32.so)
for program in "${programs[@]}"; do
  if [ ! -e "$tree/$program" ]; then
    echo "test-emulated: $tree/$program is missing; build the tree first:" \
         "bash scripts/build.sh $tree -DKORVA_TESTS=ON" >&2
    exit 1
  fi
done

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
started=$SECONDS
step() { echo "test-emulated [$((SECONDS - started)) s]: $*"; }

# The emulation must take other code paths than this processor, or it proves
# nothing: the C library's answers over fixed arguments, one digest per function.
step "the C library's elementary functions here and on the emulated $cpu"
"$tree/tests/c-library-math-digest" >"$results/digest-native.txt"
"${emulated[@]}" "$tree/tests/c-library-math-digest" >"$results/digest-emulated.txt"
differing=$(paste "$results/digest-native.txt" "$results/digest-emulated.txt" | awk '$2 != $4 { print $1 }' | xargs)
if [ -n "$differing" ]; then
  step "the emulated $cpu answers other bits from: $differing"
elif grep -qw fma /proc/cpuinfo; then
  echo "test-emulated: the emulated $cpu answers the same bits as this processor from every function" \
       "of the C library, so it takes no other code path; choose an older model with KORVA_EMULATED_CPU" >&2
  exit 1
else
  step "this processor has no FMA either: it takes the same code paths as the emulated $cpu"
fi

failed=()
run() {
  local what=$1
  shift
  step "$what"
  if ! "$@"; then
    failed+=("$what")
  fi
}

# The generated files against their generators, run on the emulated processor.
# The series' two-ulp survey against the precise equilibrium holds it to a
# bound, not to bits, and takes a quarter of an hour emulated: not run here.
run "states/saturation_series.h and the phase rule it carries (saturation_series_tests)" \
  "${emulated[@]}" "$tree/tests/accuracy/saturation_series_tests" --gtest_brief=1 \
    --gtest_filter='SaturationSeries.*:PhaseRule.*-SaturationSeries.WithinTwoUlpOfThePreciseEquilibrium'
run "the equation's critical point constants; the documented bounds at their worst states (accuracy_tests)" \
  "${emulated[@]}" "$tree/tests/accuracy/accuracy_tests" --gtest_brief=1 \
    --gtest_filter='EquationCriticalPoint.*:DocumentedAccuracy.TheDenseSurveysWorstStatesStayWithinTheirBounds:DocumentedAccuracy.SaturationFunctionsStayWithinTheirOffsetFromTheEquation:DocumentedAccuracy.PreciseSolutionIsResolvedToTheLastBit'
run "the engine's published check values and the flash's start table (states_tests)" \
  "${emulated[@]}" "$tree/tests/states_tests" --gtest_brief=1 \
    --gtest_filter='States.MeetThePublishedCheckValues:FlashStart.*'
run "the worksheet functions' published check values (model_tests)" \
  "${emulated[@]}" "$tree/tests/model_tests" --gtest_brief=1
replay_corpora() {
  "${emulated[@]}" "$tree/fuzz/worksheet-replay" fuzz/corpus/worksheet &&
    "${emulated[@]}" "$tree/fuzz/states-replay" fuzz/corpus/states
}
run "the worksheet functions' and the engine's fuzz corpora, regressions included (worksheet-replay, states-replay)" \
  replay_corpora
run "the elementary functions' tables against elementary/make_tables.py --check" \
  "${emulated[@]}" "$python" elementary/make_tables.py --check

# The property functions use our own elementary functions: every answer of
# the companion's checked calls is the same bits on both processors. The
# worksheet functions use the C library's, so theirs may differ in the last bits.
step "the companion's checked calls (tests/windows/companion_calls.txt), here and emulated"
"$tree/dist/korva-host" "$tree/dist/KORVAX64.so" --file tests/windows/companion_calls.txt --csv \
  >"$results/companion-native.csv" 2>/dev/null
"${emulated[@]}" "$tree/dist/korva-host" "$tree/dist/KORVAX64.so" --file tests/windows/companion_calls.txt --csv \
  >"$results/companion-emulated.csv" 2>/dev/null
run "the companion's answers on the emulated $cpu are this processor's, to the bit" \
  "$python" tests/compare_answers.py --exact "$results/companion-native.csv" "$results/companion-emulated.csv"
step "the worksheet functions' calls (tests/windows/calls.txt), here and emulated"
"$tree/dist/korva-host" "$tree/dist/KORVA64.so" --file tests/windows/calls.txt --csv >"$results/nineteen-native.csv"
"${emulated[@]}" "$tree/dist/korva-host" "$tree/dist/KORVA64.so" --file tests/windows/calls.txt --csv \
  >"$results/nineteen-emulated.csv"
run "the worksheet functions' answers on the emulated $cpu within the Windows builds' 1e-12" \
  "$python" tests/compare_answers.py --tolerance 1e-12 "$results/nineteen-native.csv" "$results/nineteen-emulated.csv"

if [ ${#failed[@]} -gt 0 ]; then
  echo "test-emulated [$((SECONDS - started)) s]: FAILED on the emulated $cpu:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
step "every check passed on the emulated $cpu"
