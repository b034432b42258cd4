#!/usr/bin/env bash
# Builds the Python package korva: build-python.sh [TREE] (default build/py).
#
# Offline, from Debian's packages: the module in TREE for the tests (a new tree
# gets only what the module and its tests need: the add-in, korva-host; an
# existing tree, e.g. build/release, keeps its own options), and a wheel for
# this machine's python3 and NumPy 1.x (setuptools, --no-isolation) in
# TREE/dist and dist/.
#
# From the package index (skipped with KORVA_PYTHON_OFFLINE=1): the sdist
# korva-*.tar.gz, made from a copy of python/ and the C++ core it compiles, and
# from that sdist, outside the checkout, the wheel for every CPython from 3.11
# (cp311-abi3) built against NumPy 2's headers by zig's clang for glibc 2.28
# and tagged manylinux_2_28 once auditwheel confirms it; both in dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tree=${1:-build/py}
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}
# Every archive's entries dated by the last commit, so one commit gives the same wheels and sdist.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi

for need in "numpy python3-numpy" "build.__main__ python3-build" "setuptools python3-setuptools" "wheel python3-wheel"; do
  read -r module package <<<"$need"
  if ! "$python" -c "import $module" 2>/dev/null; then
    echo "build-python: $python cannot import $module; install $package and python3-dev (scripts/setup.sh)" \
         "or set KORVA_PYTHON_EXECUTABLE to a python3 that has it" >&2
    exit 1
  fi
done

options=(-DKORVA_PYTHON=ON -DKORVA_PYTHON_EXECUTABLE="$python")
if [ ! -f "$tree/CMakeCache.txt" ]; then
  options+=(-DKORVA_TESTS=OFF -DKORVA_BENCH=OFF -DKORVA_CALC=OFF)
fi
echo "build-python: building the module and the add-in in $tree"
bash scripts/build.sh "$tree" "${options[@]}"

# The wheel's own CMake tree (build/python-wheel-*) is kept, so a rebuild compiles only what changed.
# Debian has no scikit-build-core: the backend falls back to setuptools, hence --skip-dependency-check.
echo "build-python: building the offline wheel with $python -m build --no-isolation"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$python" -m build --no-isolation --skip-dependency-check --wheel --outdir "$out" python
wheels=("$out"/korva-*.whl)
if [ ${#wheels[@]} -ne 1 ] || [ ! -f "${wheels[0]}" ]; then
  echo "build-python: python3 -m build left no single korva wheel in $out; see its output above" >&2
  exit 1
fi
wheel=$(basename "${wheels[0]}")
mkdir -p "$tree/dist" dist
rm -f "$tree"/dist/korva-*.whl dist/korva-*-cp3*-cp3*-linux_*.whl
cp "${wheels[0]}" "$tree/dist/"
cp "${wheels[0]}" dist/
echo "build-python: dist/$wheel (offline, for $python and NumPy 1.x)"

if [ "${KORVA_PYTHON_OFFLINE:-0}" = 1 ]; then
  echo "build-python: KORVA_PYTHON_OFFLINE=1: no sdist and no abi3 wheel"
  exit 0
fi

# Tools from the index, in a venv of their own under build/, and zig's compilers for glibc 2.28.
tools=build/python-tools
bash scripts/python-tools.sh

# The sdist's tree: python/ as the project, the core's sources in core/
# (python/CMakeLists.txt builds from there when it is the top).
stage=build/python-sdist
echo "build-python: copying python/ and the core's sources to $stage"
rm -rf "$stage"
mkdir -p "$stage/core"
git ls-files -co --exclude-standard python | sed 's|^python/||' | (cd python && xargs -d '\n' cp --parents -p -t "$root/$stage")
# c_library: the C interface the module calls, with korva.h's generator and the
# two scripts it reads the lists with; cfd: korva-cfd's code, which korva.cfd calls.
git ls-files -co --exclude-standard CMakeLists.txt cmake elementary fluid units worksheet_solvers states transport worksheet properties \
    c_library cfd scripts/property_list.py scripts/function_list.py \
  | xargs -d '\n' cp --parents -p -t "$stage/core"

# The sdist, and the wheel from the same files in a CMake tree kept between runs
# (the copies keep their dates, so a second run compiles only what changed);
# test-python.sh builds the sdist itself with pip, outside the checkout.
index_out=build/python-index
rm -rf "$index_out"
mkdir -p "$index_out"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
echo "build-python: building the sdist and the abi3 wheel (isolated builds from the index)"
"$tools/bin/python" -m build --sdist --outdir "$index_out" "$stage"
# The wheel: zig's clang for glibc 2.28 (scripts/python-tools.sh), which links its own C++
# run-time into the module, so it needs nothing newer from the system than glibc 2.28's symbols
# (g++ here would need this machine's glibc: libgcc's unwinder asks for 2.35). The sdist
# installed with pip elsewhere builds with that machine's compiler, as pyproject.toml says.
CC=$root/build/zig/zig-cc CXX=$root/build/zig/zig-c++ \
  "$tools/bin/python" -m build --wheel --outdir "$index_out" -Cbuild-dir="$root/build/python-index-zig" \
  -Ccmake.define.KORVA_PYTHON_STATIC_RUNTIME=OFF "$stage"
sdists=("$index_out"/korva-*.tar.gz)
built=("$index_out"/korva-*-cp311-abi3-linux_x86_64.whl)
if [ ! -f "${sdists[0]}" ] || [ ! -f "${built[0]}" ]; then
  echo "build-python: python -m build left no sdist and abi3 wheel in $index_out; see its output above" >&2
  exit 1
fi

# The oldest manylinux tag the wheel's symbol versions allow, as auditwheel finds it.
policy=$("$tools/bin/auditwheel" show "${built[0]}" 2>&1 | tr '\n' ' ' | grep -o 'consistent with the following platform tag: "[^"]*"' \
  | grep -o 'manylinux_[0-9]*_[0-9]*_x86_64' || true)
if [ -z "$policy" ]; then
  "$tools/bin/auditwheel" show "${built[0]}" >&2 || true
  echo "build-python: auditwheel finds no manylinux tag for ${built[0]}; see its report above" >&2
  exit 1
fi
echo "build-python: auditwheel: ${built[0]##*/} fits $policy"
# The wheel is tagged for the glibc zig built it for, 2.28 (the clusters' oldest), once
# auditwheel confirms it asks for no more (it may allow an older tag: zig takes each symbol's
# oldest version).
target=manylinux_2_28_x86_64
if [ "$(printf '%s\n' "$policy" "$target" | sort -V | tail -1)" != "$target" ]; then
  echo "build-python: the wheel needs $policy, newer than $target; see auditwheel show ${built[0]}" >&2
  exit 1
fi
policy=$target
# The module needs no library beyond glibc's, so the tag is all that changes.
rm -rf "$index_out/tagged"
mkdir -p "$index_out/tagged"
cp "${built[0]}" "$index_out/tagged/"
"$tools/bin/python" -m wheel tags --remove --platform-tag "$policy" "$index_out/tagged/${built[0]##*/}" >/dev/null
rm -f dist/korva-*.tar.gz dist/korva-*-abi3-*.whl
cp "${sdists[0]}" dist/
cp "$index_out"/tagged/korva-*.whl dist/
echo "build-python: dist/${sdists[0]##*/}"
echo "build-python: dist/$(basename "$index_out"/tagged/korva-*.whl)"
