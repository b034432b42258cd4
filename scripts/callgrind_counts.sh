# What the scripts that count a bench program's instructions in built trees
# share (count-single-phase.sh, count-derivatives.sh); sourced, after `say`:
#
#   counts_need_tools                   cc and valgrind, or say what to install
#   counts_program TREE SOURCE OUTPUT   SOURCE compiled against TREE's korva.h and libkorva
#   counts_run LOG FUNCTION PROGRAM ARGS...
#                                       PROGRAM under callgrind, counting only inside
#                                       FUNCTION (- for the whole run); its stdout on stdout
#   counts_of LOG                       the instructions that run collected
counts_need_tools() {
  local tool
  for tool in cc valgrind; do
    if ! command -v $tool >/dev/null; then
      say "no $tool; install it (scripts/setup.sh)"
      exit 1
    fi
  done
}

counts_program() {
  local tree=$1 source=$2 output=$3 r=$1/build/release lib
  if [ ! -f "$r/c_library/include/korva.h" ] || [ ! -e "$r/dist/libkorva.so" ]; then
    say "no korva.h or libkorva.so in $r; build them: cmake --build $r -j2 --target korva"
    exit 1
  fi
  lib=$(cd "$r/dist" && pwd)
  cc -O2 -std=c11 -Wall -Wextra -Wpedantic -ffp-contract=off "$source" \
    -I"$r/c_library/include" -L"$lib" -lkorva -lm -Wl,-rpath,"$lib" -o "$output"
}

counts_run() {
  local log=$1 toggle=(--toggle-collect="$2")
  [ "$2" = - ] && toggle=()
  shift 2
  valgrind --tool=callgrind --callgrind-out-file="$log.out" "${toggle[@]}" "$@" 2>"$log" \
    || { cat "$log" >&2; exit 1; }
}

counts_of() {
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$1"
}
