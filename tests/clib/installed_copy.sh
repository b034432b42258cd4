#!/usr/bin/env bash
# Installs libkorva from a build tree into a scratch prefix, moves it
# elsewhere, and builds the C example against it twice: with CMake's
# find_package(korva) and with pkg-config, and the Fortran example with the
# installed module; all must run.
#   installed_copy.sh BUILD_TREE SCRATCH
set -euo pipefail
build=$1 scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$here/../../examples" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/staged" --component korva >/dev/null
# An installed copy works wherever it is moved (the package files are relative).
mv "$scratch/staged" "$scratch/prefix"
prefix=$scratch/prefix
libdir=$(dirname "$(find "$prefix" -name 'libkorva.so.*' -print -quit)")

echo "installed copy: find_package(korva) in $prefix"
cmake -S "$here/installed" -B "$scratch/user" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DKORVA_EXAMPLES="$examples" >/dev/null
cmake --build "$scratch/user" >/dev/null
"$scratch/user/saturation_table" 3

echo "installed copy: pkg-config korva in $prefix"
export PKG_CONFIG_PATH=$libdir/pkgconfig
cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$scratch/by-pkg-config" "$examples/c/saturation_table.c" \
  $(pkg-config --cflags --libs korva) -Wl,-rpath,"$libdir"
"$scratch/by-pkg-config" 3
[ -f "$prefix/share/korva/octave/korva_mex.c" ] || { echo "installed copy: share/korva/octave/korva_mex.c is missing" >&2; exit 1; }
if command -v gfortran >/dev/null; then
  echo "installed copy: the Fortran example with the installed module"
  (cd "$scratch" && gfortran -o turbine "$prefix/share/korva/fortran/korva.f90" "$examples/fortran/turbine.f90" \
    $(pkg-config --libs korva) -Wl,-rpath,"$libdir")
  "$scratch/turbine" >/dev/null
fi
echo "installed copy: libkorva $(pkg-config --modversion korva) builds and runs from $prefix both ways"
