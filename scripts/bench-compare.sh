#!/usr/bin/env bash
# Compares two builds of the engine's benchmark, row by row, in one sitting:
# the two programs run alternately, ROUNDS times each, so that a change in the
# machine's load hits both alike; per row, the median CPU time over all runs
# of each, and after / before.
#   bench-compare.sh BEFORE AFTER [ROUNDS] [benchmark options...]
# e.g. bench-compare.sh /tmp/main-states-bench build/release/bench/korva-states-bench 3
# (BEFORE a korva-states-bench built from main, AFTER one from this tree).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "bench-compare: give two benchmark programs, e.g. bench-compare.sh /tmp/main-states-bench build/release/bench/korva-states-bench" >&2
  exit 1
fi
before=$1 after=$2 rounds=${3:-3}
shift $(($# < 3 ? $# : 3))
out=$(mktemp -d "${TMPDIR:-/tmp}/korva-bench-compare.XXXXXX")
trap 'rm -rf "$out"' EXIT
filter='^(stateOf|transport/|properties/)'
for round in $(seq 1 "$rounds"); do
  for side in before after; do
    echo "bench-compare: round $round of $rounds, $side" >&2
    program=$before
    [ $side = after ] && program=$after
    "$program" --benchmark_filter="$filter" --benchmark_min_time=0.2 --benchmark_repetitions=3 \
      --benchmark_out="$out/$side-$round.json" --benchmark_out_format=json "$@" >/dev/null
  done
done
python3 bench/compare_runs.py "$out"/before-*.json -- "$out"/after-*.json
