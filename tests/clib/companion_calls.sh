#!/usr/bin/env bash
# The companion's checked calls through the C interface in C, Fortran and
# Octave, each way against the native companion's answers (korva-host):
# the same bits and error values, every one, and Fortran's reasons
# korva-host's. The calls are korva-host's reading of the file (--parse).
# The Octave run also runs the Octave example, so Octave starts once.
#   companion_calls.sh KORVA_HOST COMPANION C_PROGRAM FORTRAN_PROGRAM|none MEX_DIR|none OUTDIR
set -euo pipefail
shopt -s nullglob  # a language not run leaves no answer files
host=$1 companion=$2 c_program=$3 fortran_program=$4 mex_dir=$5 out=$6
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"

calls=$root/tests/windows/companion_calls.txt
"$host" --parse --file "$calls" >"$out/calls.jsonl"
python3 "$here/companion_calls.py" "$out/calls.jsonl" "$out/calls.tsv"
# The reasons of the companion's error values go to stderr.
"$host" "$companion" --file "$calls" --csv >"$out/native.csv" 2>"$out/native-reasons.txt"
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
python3 "$root/tests/compare_answers.py" --calls "$out/calls.jsonl" --reasons "$out/native-reasons.txt" --derivatives-apart \
  "$out/native.csv" "$out"/c-*.txt "$out"/fortran-*.txt "$out"/octave-*.txt
