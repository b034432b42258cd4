#!/usr/bin/env bash
# Builds the Python module (scripts/build-python.sh) and runs its tests:
# the add-in's bits, the ufunc protocol, bad input, threads, a Dask cluster
# sweep, and the wheel's build (python3 -m build) and pip's install from the
# checkout, each into a fresh venv. test-python.sh [TREE]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/py}
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}

missing=()
for module in numpy pytest dask distributed venv pip build.__main__ setuptools wheel; do
  "$python" -c "import $module" 2>/dev/null || missing+=("$module")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test-python: $python cannot import ${missing[*]}; install python3-numpy python3-pytest" \
       "python3-dask python3-distributed python3-venv python3-pip python3-build python3-setuptools" \
       "python3-wheel (scripts/setup.sh)" >&2
  exit 1
fi

bash scripts/build-python.sh "$tree"
echo "test-python: running python/tests against $tree"
status=0
KORVA_BUILD_DIR="$tree" "$python" -m pytest python/tests -ra --durations=5 || status=$?
if [ "$status" -eq 5 ]; then
  echo "test-python: pytest collected no tests from python/tests" >&2
  exit 1
elif [ "$status" -ne 0 ]; then
  echo "test-python: the Python tests failed (pytest exit $status)" >&2
  exit "$status"
fi
echo "test-python: passed"
