#!/usr/bin/env bash
# Instructions per korva_property call over one-phase states, two built trees
# side by side (callgrind counts, which do not depend on the machine's load):
#
#   scripts/count-single-phase.sh BEFORE_TREE AFTER_TREE [ROUNDS]
#
# bench/single_phase_counts.c (from this checkout, so both trees run the same
# states) is compiled against each tree's korva.h and libkorva
# (build/release/c_library/include, build/release/dist) and run under
# valgrind --tool=callgrind, counting only its loop of calls: H from (T, p)
# and T from (p, h) over 192 liquid, vapour and supercritical states. Then,
# ROUNDS times (default 5), each tree's program times the same calls (the
# fastest of its passes), the trees alternating which goes first; the table
# gives the median ns per call and after/before beside the counts.
#
# Where both trees have the Python module (build/release/python/korva), a
# second table: korva.H_TP and korva.T_PH per element on one thread over the
# same states (bench/python_element_counts.py, the difference of two runs with
# the states once and three times; a fixed hash seed, so that both runs
# import alike), and what the binding adds to the C
# library's array call (korva_property_array on one thread) per element.
# KORVA_PYTHON_EXECUTABLE: the python3 with NumPy (default /usr/bin/python3).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "count-single-phase: $*" >&2; }
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: scripts/count-single-phase.sh BEFORE_TREE AFTER_TREE [ROUNDS] (each with build/release built)" >&2
  exit 2
fi
rounds=${3:-5}
if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "count-single-phase: ROUNDS must be a whole number from 1, not '$rounds'" >&2
  exit 2
fi
# shellcheck source=scripts/callgrind_counts.sh
. "$here/scripts/callgrind_counts.sh"
counts_need_tools
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
declare -A count=()
for side in before after; do
  tree=$([ $side = before ] && echo "$1" || echo "$2")
  counts_program "$tree" "$here/bench/single_phase_counts.c" "$scratch/counts-$side"
  for mode in tp ph; do
    say "$side: $mode under callgrind"
    counts_run "$scratch/log-$side-$mode" "measured_$mode" "$scratch/counts-$side" $mode >"$scratch/answer-$side-$mode"
    count[$side-$mode]=$(counts_of "$scratch/log-$side-$mode")
    counts_run "$scratch/log-$side-$mode-array" "measured_${mode}_array" "$scratch/counts-$side" $mode array >/dev/null
    count[$side-$mode-array]=$(counts_of "$scratch/log-$side-$mode-array")
  done
done
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}
python_rows=1
for side in before after; do
  tree=$([ $side = before ] && echo "$1" || echo "$2")
  package=$tree/build/release/python
  if ! compgen -G "$package/korva/_korva*.so" >/dev/null; then
    say "no Python module in $package/korva: no Python rows (build it: cmake --build $tree/build/release --target korva_python_package)"
    python_rows=0
    continue
  fi
  "$scratch/counts-$side" states >"$scratch/states-$side"
  for mode in tp ph; do
    for copies in 1 3; do
      say "$side: Python $mode, the states $copies times, under callgrind"
      PYTHONHASHSEED=0 PYTHONPATH=$package counts_run "$scratch/log-$side-py-$mode-$copies" - \
        "$python" "$here/bench/python_element_counts.py" $mode $copies "$scratch/states-$side" >/dev/null
    done
    count[$side-py-$mode]=$(( $(counts_of "$scratch/log-$side-py-$mode-3") - $(counts_of "$scratch/log-$side-py-$mode-1") ))
  done
done
for round in $(seq 1 "$rounds"); do
  say "timing, round $round of $rounds"
  order="before after"
  [ $((round % 2)) -eq 0 ] && order="after before"
  for side in $order; do
    for mode in tp ph; do
      "$scratch/counts-$side" $mode time | sed -n 's/^\([0-9.]*\) ns per call$/\1/p' >>"$scratch/ns-$side-$mode"
    done
  done
done
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
states=$(sed -n 's/^\([0-9]*\) states.*/\1/p' "$scratch/answer-after-tp")
echo "| call | before instructions/call | after instructions/call | after / before | before ns/call | after ns/call | after / before |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for mode in tp ph; do
  name=$([ $mode = tp ] && echo 'H from (T, p)' || echo 'T from (p, h)')
  awk -v n="$states" -v b="${count[before-$mode]}" -v a="${count[after-$mode]}" -v name="$name" \
    -v tb="$(median "$scratch/ns-before-$mode")" -v ta="$(median "$scratch/ns-after-$mode")" \
    'BEGIN { printf "| %s | %.0f | %.0f | %.3f | %.0f | %.0f | %.3f |\n", name, b / n, a / n, a / b, tb, ta, ta / tb }'
done
if [ $python_rows = 1 ]; then
  echo
  echo "| one thread, per element | before instructions | after instructions | after / before | the binding's own, before | the binding's own, after |"
  echo "|---|---:|---:|---:|---:|---:|"
  for mode in tp ph; do
    name=$([ $mode = tp ] && echo 'korva_property_array, H from (T, p)' || echo 'korva_property_array, T from (p, h)')
    awk -v n="$states" -v b="${count[before-$mode-array]}" -v a="${count[after-$mode-array]}" -v name="$name" \
      'BEGIN { printf "| %s | %.0f | %.0f | %.3f | | |\n", name, b / n, a / n, a / b }'
  done
  for mode in tp ph; do
    name=$([ $mode = tp ] && echo 'korva.H_TP' || echo 'korva.T_PH')
    awk -v n=$((2 * states)) -v c="$states" -v b="${count[before-py-$mode]}" -v a="${count[after-py-$mode]}" \
      -v cb="${count[before-$mode-array]}" -v ca="${count[after-$mode-array]}" -v name="$name" \
      'BEGIN { printf "| %s | %.0f | %.0f | %.3f | %.0f | %.0f |\n", name, b / n, a / n, a / b, b / n - cb / c, a / n - ca / c }'
  done
fi
