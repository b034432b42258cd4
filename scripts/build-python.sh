#!/usr/bin/env bash
# Builds the Python module korva and its wheel in a build tree, and copies the
# wheel into dist/: build-python.sh [TREE] (default build/py). A new tree is
# made with only what the module and its tests need (the add-in, korva-host);
# an existing tree (e.g. build/release) keeps its own options.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/py}
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}

if ! "$python" -c 'import numpy' 2>/dev/null; then
  echo "build-python: $python cannot import numpy; install python3-numpy and python3-dev" \
       "(or set KORVA_PYTHON_EXECUTABLE to a python3 that has NumPy and its headers)" >&2
  exit 1
fi

options=(-DKORVA_PYTHON=ON -DKORVA_PYTHON_EXECUTABLE="$python")
if [ ! -f "$tree/CMakeCache.txt" ]; then
  options+=(-DKORVA_TESTS=OFF -DKORVA_BENCH=OFF -DKORVA_CALC=OFF)
fi
echo "build-python: building the module and the wheel in $tree"
bash scripts/build.sh "$tree" "${options[@]}"

wheel=$("$python" python/make_wheel.py --name "$(head -n1 python/VERSION)")
if [ ! -f "$tree/dist/$wheel" ]; then
  echo "build-python: the build did not leave $tree/dist/$wheel; see the build output above" >&2
  exit 1
fi
mkdir -p dist
cp "$tree/dist/$wheel" dist/
echo "build-python: dist/$wheel"
echo "build-python: install it with: $python -m pip install dist/$wheel"
