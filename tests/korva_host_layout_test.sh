#!/usr/bin/env bash
# korva-host copied elsewhere with an add-in: without the callback library it
# says what is missing and where it looked; with the library beside the
# program, or beside the add-in, it answers as in the build tree.
# Usage: korva_host_layout_test.sh DIST_DIR
set -euo pipefail
dist=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
call='Psat(25, 1)'
expected=$("$dist/korva-host" "$dist/KORVA64.so" "$call")

mkdir "$work/alone"
cp "$dist/korva-host" "$dist/KORVA64.so" "$work/alone/"
if said=$("$work/alone/korva-host" "$work/alone/KORVA64.so" "$call" 2>&1); then
  echo "FAIL: korva-host ran without XLCall32.so: $said"; exit 1
fi
for part in "cannot find the callback library XLCall32.so" "$work/alone/XLCall32.so" \
            "copy XLCall32.so from the build's dist/ folder next to korva-host"; do
  grep -qF "$part" <<<"$said" || { echo "FAIL: no '$part' in: $said"; exit 1; }
done

mkdir "$work/beside-program"
cp "$dist/korva-host" "$dist/KORVA64.so" "$dist/XLCall32.so" "$work/beside-program/"
got=$("$work/beside-program/korva-host" "$work/beside-program/KORVA64.so" "$call")
[ "$got" = "$expected" ] || { echo "FAIL: beside the program: '$got', not '$expected'"; exit 1; }

mkdir -p "$work/beside-addin/addins"
cp "$dist/korva-host" "$work/beside-addin/"
cp "$dist/KORVA64.so" "$dist/XLCall32.so" "$work/beside-addin/addins/"
got=$("$work/beside-addin/korva-host" "$work/beside-addin/addins/KORVA64.so" "$call")
[ "$got" = "$expected" ] || { echo "FAIL: beside the add-in: '$got', not '$expected'"; exit 1; }
echo "korva-host layouts: ok"
