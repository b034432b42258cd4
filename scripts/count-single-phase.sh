#!/usr/bin/env bash
# Instructions per korva_property call over one-phase states, two built trees
# side by side (callgrind counts, which do not depend on the machine's load):
#
#   scripts/count-single-phase.sh BEFORE_TREE AFTER_TREE
#
# bench/single_phase_counts.c (from this checkout, so both trees run the same
# states) is compiled against each tree's korva.h and libkorva
# (build/release/c_library/include, build/release/dist) and run under
# valgrind --tool=callgrind, counting only its loop of calls: H from (T, p)
# and T from (p, h) over 192 liquid, vapour and supercritical states.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "count-single-phase: $*" >&2; }
if [ $# -ne 2 ]; then
  echo "usage: scripts/count-single-phase.sh BEFORE_TREE AFTER_TREE (each with build/release built)" >&2
  exit 2
fi
for tool in cc valgrind; do
  if ! command -v $tool >/dev/null; then
    say "no $tool; install it (scripts/setup.sh)"
    exit 1
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
declare -A count=()
for side in before after; do
  tree=$([ $side = before ] && echo "$1" || echo "$2")
  r=$tree/build/release
  if [ ! -f "$r/c_library/include/korva.h" ] || [ ! -e "$r/dist/libkorva.so" ]; then
    say "no korva.h or libkorva.so in $r; build them: cmake --build $r -j2 --target korva"
    exit 1
  fi
  lib=$(cd "$r/dist" && pwd)
  cc -O2 -std=c11 -Wall -Wextra -Wpedantic -ffp-contract=off "$here/bench/single_phase_counts.c" \
    -I"$r/c_library/include" -L"$lib" -lkorva -lm -Wl,-rpath,"$lib" -o "$scratch/counts-$side"
  for mode in tp ph; do
    say "$side: $mode under callgrind"
    valgrind --tool=callgrind --callgrind-out-file="$scratch/out-$side-$mode" \
      --toggle-collect="measured_$mode" "$scratch/counts-$side" $mode >"$scratch/answer-$side-$mode" 2>"$scratch/log-$side-$mode" \
      || { cat "$scratch/log-$side-$mode" >&2; exit 1; }
    count[$side-$mode]=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/log-$side-$mode")
  done
done
states=$(sed -n 's/^\([0-9]*\) states.*/\1/p' "$scratch/answer-after-tp")
echo "| call | before instructions/call | after instructions/call | after / before |"
echo "|---|---:|---:|---:|"
for mode in tp ph; do
  name=$([ $mode = tp ] && echo 'H from (T, p)' || echo 'T from (p, h)')
  awk -v n="$states" -v b="${count[before-$mode]}" -v a="${count[after-$mode]}" -v name="$name" \
    'BEGIN { printf "| %s | %.0f | %.0f | %.3f |\n", name, b / n, a / n, a / b }'
done
