#!/usr/bin/env bash
# The C library as a user gets it: the archive scripts/package-c-library.sh
# makes for dist/, unpacked into a new folder and made read-only, then the
# C, C++ and Fortran examples built from it alone, with CMake's
# find_package(korva) (the examples' own project) and with pkg-config, and
# run with nothing set (no LD_LIBRARY_PATH, no ldconfig); the MEX file built
# in a folder of the user's, as an unprivileged user where the test can
# switch to one, and the Octave example run with the copy's folder on the
# path, without a warning. The copy must be left as it was.
#   installed_copy.sh BUILD_TREE SCRATCH
set -euo pipefail
build=$1 scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -d "$scratch" ]; then chmod -R u+w "$scratch"; fi
rm -rf "$scratch"
mkdir -p "$scratch/packed" "$scratch/elsewhere"
trap 'chmod -R u+w "$scratch"' EXIT
fail() { echo "installed copy: $*" >&2; exit 1; }

bash "$root/scripts/package-c-library.sh" "$build" "$scratch/packed" >/dev/null
archives=("$scratch"/packed/korva-c-*.tar.gz)
[ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ] || fail "package-c-library.sh made no archive"
tar -C "$scratch/elsewhere" -xzf "${archives[0]}"
copy=$(find "$scratch/elsewhere" -mindepth 1 -maxdepth 1 -type d -name 'korva-c-*' -print -quit)
for file in lib/libkorva.so.1 include/korva.h lib/pkgconfig/korva.pc lib/cmake/korva/korvaConfig.cmake \
    share/korva/fortran/korva.f90 share/korva/octave/korva_mex.c share/korva/octave/korva_example.m \
    share/korva/examples/CMakeLists.txt share/korva/examples/c/saturation_table.c \
    share/korva/examples/cpp/state.cpp share/korva/examples/fortran/turbine.f90; do
  [ -e "$copy/$file" ] || fail "$(basename "${archives[0]}") lacks $file"
done
chmod -R a-w "$copy"
listing() { (cd "$copy" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
examples=$copy/share/korva/examples
unset LD_LIBRARY_PATH

# A program must load the copy's library through its own run path, not one
# the loader would find anyway (an earlier install in /usr/local, say).
loads_the_copy() {
  local found
  found=$(ldd "$1" | sed -n 's|^\s*libkorva\.so\.1 => \(/\S*\) .*|\1|p')
  [ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$copy/lib/libkorva.so.1")" ] ||
    fail "$1 loads libkorva.so.1 from '${found:-nowhere}', not from the copy"
}

echo "installed copy: find_package(korva) in $copy"
cmake -S "$examples" -B "$scratch/by-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$copy" >/dev/null
cmake --build "$scratch/by-cmake" >/dev/null
programs=(saturation_table state)
command -v gfortran >/dev/null && programs+=(turbine)
for program in "${programs[@]}"; do
  [ -x "$scratch/by-cmake/$program" ] || fail "the examples' project built no $program"
  loads_the_copy "$scratch/by-cmake/$program"
done
"$scratch/by-cmake/saturation_table" 3
"$scratch/by-cmake/state" PH 10 250 1 >/dev/null

echo "installed copy: pkg-config korva in $copy"
export PKG_CONFIG_PATH=$copy/lib/pkgconfig
cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$scratch/saturation_table" "$examples/c/saturation_table.c" \
  $(pkg-config --cflags --libs korva)
c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror -o "$scratch/state" "$examples/cpp/state.cpp" \
  $(pkg-config --cflags --libs korva)
loads_the_copy "$scratch/saturation_table"
"$scratch/saturation_table" 3 >/dev/null
"$scratch/state" PH 10 250 1 | grep -q . || fail "state printed nothing"
if command -v gfortran >/dev/null; then
  echo "installed copy: the Fortran example with the copy's module, both ways"
  "$scratch/by-cmake/turbine" >/dev/null
  (cd "$scratch" && gfortran -o turbine "$(pkg-config --variable=fortran_module korva)" "$examples/fortran/turbine.f90" \
    $(pkg-config --libs korva))
  loads_the_copy "$scratch/turbine"
  "$scratch/turbine" >/dev/null
else
  echo "installed copy: no gfortran; the Fortran example is not built" >&2
fi

if command -v mkoctfile >/dev/null && command -v octave-cli >/dev/null; then
  octave_directory=$(pkg-config --variable=octave_directory korva)
  work=$scratch/octave-user
  mkdir -p "$work"
  as_user=()
  who=$(id -un)
  if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1 &&
      runuser -u nobody -- test -r "$copy/lib/libkorva.so.1"; then
    chown nobody "$work"
    as_user=(runuser -u nobody --)
    who=nobody
  fi
  echo "installed copy: the MEX file built by $who in a folder of its own, the Octave example run"
  (cd "$work" && "${as_user[@]}" env HOME="$work" PKG_CONFIG_PATH="$PKG_CONFIG_PATH" \
    mkoctfile --mex -o korva "$octave_directory/korva_mex.c" $(pkg-config --cflags --libs korva))
  (cd "$work" && "${as_user[@]}" env HOME="$work" \
    octave-cli -q --no-window-system --norc --eval "addpath('$octave_directory'); korva_example") \
    >"$scratch/octave.out" 2>"$scratch/octave.err" || { cat "$scratch/octave.out" "$scratch/octave.err" >&2; fail "korva_example failed"; }
  if grep -qi "warning\|shadows" "$scratch/octave.err"; then
    cat "$scratch/octave.err" >&2
    fail "Octave warned with the copy's folder on its path"
  fi
  grep -q "^libkorva " "$scratch/octave.out" || fail "korva_example printed no table: $(cat "$scratch/octave.out")"
else
  echo "installed copy: no mkoctfile or octave-cli; the MEX file is not built" >&2
fi

[ "$(listing)" = "$before" ] || fail "building against the copy changed files in it"
echo "installed copy: libkorva $(pkg-config --modversion korva) builds and runs from $copy alone, every way"
