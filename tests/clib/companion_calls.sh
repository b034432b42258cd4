#!/usr/bin/env bash
# The companion's checked calls through the C interface in C, Fortran and
# Octave, each way against the native companion's answers (korva-host):
# the same bits and error values, every one. The Octave run also runs the
# Octave example, so Octave starts once.
#   companion_calls.sh KORVA_HOST COMPANION C_PROGRAM FORTRAN_PROGRAM|none MEX_DIR|none OUTDIR
set -euo pipefail
shopt -s nullglob  # a language not run leaves no answer files
host=$1 companion=$2 c_program=$3 fortran_program=$4 mex_dir=$5 out=$6
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"

python3 "$here/companion_calls.py" table "$root/tests/windows/companion_calls.txt" "$out/calls.tsv"
# The reasons of the companion's error values go to stderr; not needed here.
"$host" "$companion" --file "$root/tests/windows/companion_calls.txt" --csv >"$out/native.csv" 2>/dev/null
"$c_program" "$out/calls.tsv" "$out" "$out/calls-derivatives.tsv"
if [ "$fortran_program" != none ]; then
  "$fortran_program" "$out/calls.tsv" "$out" "$out/calls-derivatives.tsv"
else
  echo "companion_calls: this tree has no Fortran program (no Fortran compiler at configure time); the Fortran way is not checked" >&2
fi
if [ "$mex_dir" != none ]; then
  (cd "$out" && octave-cli -q --no-window-system --norc --eval \
    "addpath('$mex_dir'); addpath('$here'); run('$root/examples/octave/korva_example.m'); mex_messages(); companion_calls('$out/calls.tsv', '$out')")
else
  echo "companion_calls: this tree has no MEX file (no mkoctfile, or a sanitizer build); the Octave way is not checked" >&2
fi
python3 "$here/companion_calls.py" compare "$out/native.csv" "$out"/c-*.txt "$out"/fortran-*.txt "$out"/octave-*.txt
