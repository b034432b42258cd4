#!/usr/bin/env bash
# Whether a change moved any answer: the add-ins of two built trees answer
# every checked call (tests/windows/*calls.txt) through their own korva-host,
# and the answers, error values and reasons are compared byte for byte.
#   compare-trees.sh BEFORE_TREE AFTER_TREE   (each a checkout with build/release built)
# e.g. compare-trees.sh /tmp/main-checkout . ; exits 1 when anything differs.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "compare-trees: give two checkouts with build/release built, e.g. compare-trees.sh /tmp/main-checkout ." >&2
  exit 2
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/korva-compare-trees.XXXXXX")
trap 'rm -rf "$out"' EXIT
status=0
for side in before after; do
  tree=$1
  [ $side = after ] && tree=$2
  dist=$tree/build/release/dist
  for program in korva-host KORVA64.so KORVAX64.so; do
    if [ ! -e "$dist/$program" ]; then
      echo "compare-trees: no $dist/$program; build it: cmake --build $tree/build/release --target korva-host KORVA64 KORVAX64 XLCall32" >&2
      exit 2
    fi
  done
  for calls in calls companion_calls companion_text_calls; do
    addin=$dist/KORVAX64.so
    [ $calls = calls ] && addin=$dist/KORVA64.so
    echo "compare-trees: $side: tests/windows/$calls.txt" >&2
    "$dist/korva-host" "$addin" --csv --file "tests/windows/$calls.txt" >"$out/$side-$calls.csv" 2>"$out/$side-$calls.reasons" || true
  done
done
for calls in calls companion_calls companion_text_calls; do
  for kind in csv reasons; do
    what=answers
    [ $kind = reasons ] && what=reasons
    if cmp -s "$out/before-$calls.$kind" "$out/after-$calls.$kind"; then
      echo "compare-trees: $calls.txt: all $what the same ($(wc -l <"$out/after-$calls.$kind") lines)"
    else
      status=1
      echo "compare-trees: $calls.txt: $(diff "$out/before-$calls.$kind" "$out/after-$calls.$kind" | grep -c '^<') lines of $what differ; the first:"
      diff "$out/before-$calls.$kind" "$out/after-$calls.$kind" | head -4
    fi
  done
done
exit $status
