#!/usr/bin/env bash
# The bindings' speed in two built source trees, side by side in one run:
#
#   scripts/bench-bindings.sh BEFORE_TREE AFTER_TREE [ROUNDS]      (ROUNDS default 5)
#
# Per element of the Python module's arrays of (T, p) and (p, h) states, on one
# thread and on its default threads; libkorva per call, single and array (a C
# program compiled here against each tree's korva.h and libkorva, and each
# tree's own korva-clib-bench); the WebAssembly module per call in Node. Each
# tree must be built already, its artifacts under the room names of either
# layout: build/release (libkorva, korva-clib-bench and the Python module, or
# the module in build/py from scripts/build-python.sh) and build/wasm
# (scripts/build-wasm.sh). The timing helpers (bench/bindings_*) come from this
# checkout, so the same code times both trees. Every round runs each binding
# on both trees back to back, which goes first alternating, so the machine's
# load hits both alike; the table gives the medians over the rounds and
# after/before. With the same tree twice the ratios show this run's noise.
#
# Environment: KORVA_PYTHON_EXECUTABLE (default /usr/bin/python3, with NumPy),
# KORVA_BENCH_ELEMENTS (the Python arrays' length, default 100000).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}
elements=${KORVA_BENCH_ELEMENTS:-100000}

say() { echo "bench-bindings: $*" >&2; }

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: scripts/bench-bindings.sh BEFORE_TREE AFTER_TREE [ROUNDS]" \
    "(two built source trees; ROUNDS default 5)" >&2
  exit 2
fi
rounds=${3:-5}
if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "bench-bindings: ROUNDS must be a whole number from 1, not '$rounds'" >&2
  exit 2
fi
if ! [[ $elements =~ ^[1-9][0-9]*$ ]] || [ "$elements" -lt 40 ]; then
  echo "bench-bindings: KORVA_BENCH_ELEMENTS must be a whole number from 40, not '$elements'" >&2
  exit 2
fi
declare -A tree=()
for side in before after; do
  given=$([ $side = before ] && echo "$1" || echo "$2")
  if [ ! -f "$given/CMakeLists.txt" ]; then
    echo "bench-bindings: ${side^^}_TREE '$given' is not a source tree (no CMakeLists.txt there)" >&2
    exit 2
  fi
  tree[$side]=$(cd "$given" && pwd)
done

first() {
  for f in "$@"; do
    if [ -e "$f" ]; then
      echo "$f"
      return 0
    fi
  done
  return 1
}

# Where each side's artifacts are; what is absent goes to missing[binding], with how to make it.
declare -A library=() header=() clib_bench=() package=() wasm_dir=() missing=()
need() { missing[$1]+="  ${*:2}"$'\n'; }
for side in before after; do
  t=${tree[$side]}
  r=$t/build/release
  in_tree="in $t: cmake -S . -B build/release -G Ninja -DKORVA_TESTS=ON (once),"
  in_tree+=" then cmake --build build/release -j2 --target"
  if f=$(first "$r/dist/libkorva.so" "$r/c_library/libkorva.so" "$r/capi/libkorva.so") \
     && h=$(first "$r/c_library/include/korva.h" "$r/capi/include/korva.h"); then
    library[$side]=$(dirname "$(readlink -f "$f")")
    header[$side]=$(dirname "$h")
  else
    need c "$side: no libkorva.so and korva.h in $r (dist/, c_library/ or capi/); build them $in_tree korva"
  fi
  if [ -x "$r/bench/korva-clib-bench" ]; then
    clib_bench[$side]=$r/bench/korva-clib-bench
  else
    need clib "$side: no $r/bench/korva-clib-bench; build it $in_tree korva-clib-bench" \
      "(KORVA_BENCH=ON, libbenchmark-dev)"
  fi
  for p in "$r/python/korva" "$t/build/py/python/korva"; do
    if [ -f "$p/__init__.py" ] && compgen -G "$p/_korva*.so" >/dev/null; then
      package[$side]=$p
      break
    fi
  done
  if [ -z "${package[$side]:-}" ]; then
    need python "$side: no korva package with its module in $r/python or $t/build/py/python;" \
      "build it $in_tree korva_python_package (or bash scripts/build-python.sh)"
  fi
  if d=$(first "$t/build/wasm/webassembly/korva.mjs" "$t/build/wasm/wasm/korva.mjs"); then
    wasm_dir[$side]=$(dirname "$d")
  else
    need wasm "$side: no korva.mjs in $t/build/wasm/webassembly (or build/wasm/wasm);" \
      "build it in $t: bash scripts/build-wasm.sh"
  fi
done
if ! command -v cc >/dev/null; then
  need c "no C compiler (cc) to build bench/bindings_c_bench.c; install gcc (scripts/setup.sh)"
fi
if ! command -v node >/dev/null; then
  need wasm "no node to run the WebAssembly module; install nodejs (scripts/setup.sh)"
fi
if ! command -v "$python" >/dev/null; then
  echo "bench-bindings: no $python to run the helpers and make the table; set KORVA_PYTHON_EXECUTABLE" >&2
  exit 1
fi
if ! "$python" -c "import numpy" 2>/dev/null; then
  need python "$python cannot import numpy; install python3-numpy or set KORVA_PYTHON_EXECUTABLE"
fi

bindings=()
for binding in python c clib wasm; do
  if [ -n "${missing[$binding]:-}" ]; then
    say "skipping $binding, for want of:"
    printf '%s' "${missing[$binding]}" >&2
  else
    bindings+=("$binding")
  fi
done
if [ ${#bindings[@]} -eq 0 ]; then
  say "nothing to measure: build the artifacts named above first"
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
results=$scratch/results

describe() {
  local t=$1 commit changed
  if commit=$(git -C "$t" log -1 --format='%h %s' 2>/dev/null); then
    changed=$(git -C "$t" status --porcelain --untracked-files=no 2>/dev/null | wc -l)
    echo "$t at $commit$([ "$changed" -gt 0 ] && echo " (+$changed changed files)")"
  else
    echo "$t (not a git checkout)"
  fi
}
# An artifact older than its tree's last commit may not be that commit's.
stale() {
  local t=$1 artifact=$2 committed
  committed=$(git -C "$t" log -1 --format=%ct 2>/dev/null) || return 0
  if [ "$(stat -c %Y "$artifact")" -lt "$committed" ]; then
    say "warning: $artifact is older than its tree's last commit; rebuild it if that commit changed it"
  fi
}
for side in before after; do
  artifacts=()
  if [ -n "${library[$side]:-}" ]; then artifacts+=("${library[$side]}/libkorva.so"); fi
  if [ -n "${clib_bench[$side]:-}" ]; then artifacts+=("${clib_bench[$side]}"); fi
  if [ -n "${package[$side]:-}" ]; then artifacts+=("${package[$side]}"/_korva*.so); fi
  if [ -n "${wasm_dir[$side]:-}" ]; then artifacts+=("${wasm_dir[$side]}/korva.mjs"); fi
  for artifact in "${artifacts[@]}"; do
    stale "${tree[$side]}" "$artifact"
  done
done

echo "bench-bindings: before: $(describe "${tree[before]}")"
echo "bench-bindings: after:  $(describe "${tree[after]}")"
echo "bench-bindings: ${bindings[*]}; rounds: $rounds, before and after alternating; Python arrays of $elements;" \
  "$(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg) at start;" \
  "node $(node --version 2>/dev/null || echo 'absent')"
if [[ " ${bindings[*]} " == *" c "* ]]; then
  for side in before after; do
    say "compiling bench/bindings_c_bench.c against the $side tree's korva.h (${header[$side]})"
    if ! cc -O2 -std=c11 -Wall -Wextra -Wpedantic -ffp-contract=off "$here/bench/bindings_c_bench.c" \
         -I"${header[$side]}" -L"${library[$side]}" -lkorva -lm -Wl,-rpath,"${library[$side]}" \
         -o "$scratch/c-bench-$side"; then
      say "bench/bindings_c_bench.c does not build against the $side tree's korva.h and libkorva" \
        "(the compiler's message is above): has the C interface changed the names it uses?"
      exit 1
    fi
  done
fi

# One binding on one side: its result lines (case, ns, digest) on stdout.
measure() {
  local binding=$1 side=$2
  case $binding in
    python)
      (cd "$scratch" && env -u KORVA_THREADS PYTHONPATH="$(dirname "${package[$side]}")" "$python" \
        "$here/bench/bindings_python_bench.py" "${package[$side]}" --elements "$elements" --repeats 3) ;;
    c)
      LD_LIBRARY_PATH="${library[$side]}" "$scratch/c-bench-$side" 15 ;;
    clib)
      if ! "${clib_bench[$side]}" --benchmark_min_time=0.03 --benchmark_repetitions=3 \
           --benchmark_out="$scratch/clib.json" --benchmark_out_format=json >/dev/null 2>"$scratch/clib.err"; then
        cat "$scratch/clib.err" >&2
        return 1
      fi
      "$python" "$here/bench/bindings_table.py" clib-json "$scratch/clib.json" ;;
    wasm)
      node "$here/bench/bindings_wasm_bench.mjs" "${wasm_dir[$side]}" 15 ;;
  esac
}

started=$SECONDS
for round in $(seq 1 "$rounds"); do
  sides=(before after)
  if [ $((round % 2)) -eq 0 ]; then
    sides=(after before)
  fi
  for binding in "${bindings[@]}"; do
    for side in "${sides[@]}"; do
      say "round $round of $rounds: $binding, $side ($((SECONDS - started)) s so far)"
      if ! output=$(measure "$binding" "$side"); then
        say "the $binding run on the $side tree (${tree[$side]}) failed; its message is above"
        exit 1
      fi
      printf '%s\n' "$output" | sed "s/^/$side\t$round\t$binding\t/" >>"$results"
    done
  done
done

echo "bench-bindings: load average $(cut -d' ' -f1 /proc/loadavg) at end, $((SECONDS - started)) s"
echo
"$python" "$here/bench/bindings_table.py" table "$results"
if [ ${#missing[@]} -gt 0 ]; then
  echo
  say "not measured: ${!missing[*]}; build what is named above and run again"
  exit 1
fi
