#!/usr/bin/env bash
# Builds the Python module korva in a build tree for the tests, and its wheel
# with `python3 -m build` (python/pyproject.toml) into the tree's dist/ and
# dist/: build-python.sh [TREE] (default build/py). A new tree is made with
# only what the module and its tests need (the add-in, korva-host); an
# existing tree (e.g. build/release) keeps its own options.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/py}
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}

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
echo "build-python: building the wheel with $python -m build"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$python" -m build --no-isolation --wheel --outdir "$out" python
wheels=("$out"/korva-*.whl)
if [ ${#wheels[@]} -ne 1 ] || [ ! -f "${wheels[0]}" ]; then
  echo "build-python: python3 -m build left no single korva wheel in $out; see its output above" >&2
  exit 1
fi
wheel=$(basename "${wheels[0]}")
mkdir -p "$tree/dist" dist
rm -f "$tree"/dist/korva-*.whl
cp "${wheels[0]}" "$tree/dist/"
cp "${wheels[0]}" dist/
echo "build-python: dist/$wheel"
echo "build-python: install it with: $python -m venv --system-site-packages env && env/bin/pip install --no-index dist/$wheel"
