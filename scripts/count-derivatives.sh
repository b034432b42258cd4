#!/usr/bin/env bash
# Instructions per korva_derivative call against the state's own
# korva_property call on the same inputs, under callgrind (counts do not
# depend on the machine's load):
#
#   scripts/count-derivatives.sh TREE [TREE...]
#
# bench/derivative_counts.c (from this checkout, so every tree runs the same
# states) is compiled against each tree's korva.h and libkorva
# (build/release/c_library/include, build/release/dist) and run under
# valgrind --tool=callgrind, counting only its loop of calls: the density
# (korva_property D), (d rho/dp)_h ("DPH") and (d rho/dh)_p ("DHP") on each
# set. The table gives, per tree and set, the state's instructions per call
# and each derivative's against it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "count-derivatives: $*" >&2; }
if [ $# -lt 1 ]; then
  echo "usage: scripts/count-derivatives.sh TREE [TREE...] (each with build/release built)" >&2
  exit 2
fi
# shellcheck source=scripts/callgrind_counts.sh
. "$here/scripts/callgrind_counts.sh"
counts_need_tools
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sets="ph-liquid ph-vapour ph-supercritical ph-two-phase tx-two-phase tp-liquid tp-vapour tp-supercritical"
echo "| tree | set | state instructions/call | DPH instructions/call | DPH / state | DHP instructions/call | DHP / state |"
echo "|---|---|---:|---:|---:|---:|---:|"
side=0
for tree in "$@"; do
  side=$((side + 1))
  program=$scratch/counts-$side
  counts_program "$tree" "$here/bench/derivative_counts.c" "$program"
  name=$(cd "$tree" && git rev-parse --short HEAD 2>/dev/null || basename "$tree")
  for set in $sets; do
    declare -A count=()
    for what in D DPH DHP; do
      say "$name: $set $what under callgrind"
      counts_run "$scratch/log" measured "$program" "$set" "$what" >"$scratch/answer"
      count[$what]=$(counts_of "$scratch/log")
    done
    n=$(sed -n 's/^\([0-9]*\) states.*/\1/p' "$scratch/answer")
    awk -v tree="$name" -v set="$set" -v n="$n" -v s="${count[D]}" -v dph="${count[DPH]}" -v dhp="${count[DHP]}" \
      'BEGIN { printf "| %s | %s | %.0f | %.0f | %.2f | %.0f | %.2f |\n", tree, set, s / n, dph / n, dph / s, dhp / n, dhp / s }'
    unset count
  done
done
