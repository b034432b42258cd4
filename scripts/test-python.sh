#!/usr/bin/env bash
# Builds the Python package (scripts/build-python.sh) and runs its tests:
# test-python.sh [TREE]
#
# 1. python/tests with Debian's python3 against the module in TREE (the add-in's
#    bits, the ufunc protocol, bad input, threads, a Dask cluster, the offline
#    wheel and pip's install from the checkout).
# 2. From the index (skipped with KORVA_PYTHON_OFFLINE=1): the abi3 wheel's
#    stable-ABI claim (abi3audit), its manylinux tag (auditwheel), the metadata
#    (twine check); python/tests against that one wheel installed in a venv
#    for each pair of CPython and NumPy below (the oldest NumPy it declares,
#    NumPy 1.26, the newest NumPy 2); and the sdist installed with pip's build
#    isolation into a clean venv, with a test of the result.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tree=${1:-build/py}
python=${KORVA_PYTHON_EXECUTABLE:-/usr/bin/python3}
started=$SECONDS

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

pytest_status() {
  local what=$1 status=$2
  if [ "$status" -eq 5 ]; then
    echo "test-python: pytest collected no tests ($what)" >&2
    exit 1
  elif [ "$status" -ne 0 ]; then
    echo "test-python: the Python tests failed ($what, pytest exit $status)" >&2
    exit "$status"
  fi
}

echo "test-python: running python/tests with $python against $tree"
status=0
KORVA_BUILD_DIR="$tree" "$python" -m pytest python/tests -ra --durations=5 || status=$?
pytest_status "$python, $tree" "$status"

if [ "${KORVA_PYTHON_OFFLINE:-0}" = 1 ]; then
  echo "test-python: KORVA_PYTHON_OFFLINE=1: the wheels from the index are not tested"
  echo "test-python: passed in $((SECONDS - started)) s"
  exit 0
fi

tools=build/python-tools
wheels=(dist/korva-*-cp311-abi3-manylinux_*_x86_64.whl)
sdists=(dist/korva-*.tar.gz)
wheel=${wheels[0]}
echo "test-python: abi3audit --strict $wheel"
"$tools/bin/abi3audit" --strict --verbose "$wheel"
echo "test-python: auditwheel show $wheel"
"$tools/bin/auditwheel" show "$wheel" | tee "$tree/auditwheel.txt"
# The tag's glibc must be no older than the oldest auditwheel finds the symbol versions allow.
claimed=$(grep -o 'manylinux_[0-9]*_[0-9]*' <<<"${wheel##*/}" | head -1)
allowed=$(tr '\n' ' ' <"$tree/auditwheel.txt" | grep -o 'consistent with the following platform tag: "manylinux_[0-9]*_[0-9]*' \
  | grep -o 'manylinux_[0-9]*_[0-9]*$' || true)
if [ -z "$allowed" ] || [ "$(printf '%s\n' "$allowed" "$claimed" | sort -V | tail -1)" != "$claimed" ]; then
  echo "test-python: auditwheel does not confirm the tag $claimed of $wheel (it allows ${allowed:-none})" >&2
  exit 1
fi
echo "test-python: auditwheel allows ${allowed}, the wheel claims $claimed"
# The clusters (glibc 2.28 and newer): the tag, and every glibc symbol version the module asks for.
"$tools/bin/python" -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as wheel:
    sys.stdout.buffer.write(wheel.read(next(n for n in wheel.namelist() if n.startswith("korva/_korva"))))' \
  "$wheel" >"$tree/korva-wheel-module.so"
newest_glibc=$(objdump -T "$tree/korva-wheel-module.so" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
for version in "${claimed#manylinux_}" "${newest_glibc//./_}"; do
  if [ -z "$version" ] || [ "$(printf '%s\n' "$version" 2_28 | sort -V | tail -1)" != 2_28 ]; then
    echo "test-python: $wheel is tagged $claimed and asks for glibc ${newest_glibc:-?}: not installable on glibc 2.28" >&2
    exit 1
  fi
done
echo "test-python: the wheel's module asks for glibc $newest_glibc at most (tag $claimed)"
echo "test-python: twine check --strict dist/korva-*"
"$tools/bin/twine" check --strict "$wheel" "${sdists[0]}"
listing=$("$tools/bin/python" -m zipfile -l "$wheel")
for typed in korva/py.typed korva/_korva.pyi; do
  if ! grep -q "^$typed " <<<"$listing"; then
    echo "test-python: $wheel lacks $typed, which tells type checkers the package's types" >&2
    exit 1
  fi
done

# Each venv: an interpreter, the NumPy it gets, and what python/tests import.
test_requirements="pytest pandas dask distributed matplotlib xarray"
# The files that reach every part of the module's C API (the ufuncs' loops and type resolution,
# the state solver's arrays, errors, threads) and pandas and Dask; KORVA_PYTHON_VENV_TESTS=all
# runs all of python/tests but the offline packaging's.
if [ "${KORVA_PYTHON_VENV_TESTS:-}" = all ]; then
  venv_tests=("$root/python/tests")
else
  venv_tests=()
  for file in ${KORVA_PYTHON_VENV_TESTS:-test_addin_bits test_property_addin_bits test_property_functions \
      test_ufunc_protocol test_bad_input test_state_description test_saturation test_threads test_large_calls}; do
    venv_tests+=("$root/python/tests/$file.py")
  done
fi
oldest_numpy=$(sed -n 's/^NUMPY_OLDEST = "\(.*\)"$/\1/p' python/build_backend/numpy_requirement.py)
# An interpreter of that version that runs (a pyenv shim of a version not selected does not).
interpreter() {
  local version=$1 candidate
  for candidate in "$(command -v "python$version" || true)" \
      $(ls -d "${PYENV_ROOT:-$HOME/.pyenv}"/versions/"$version".*/bin/python"$version" 2>/dev/null | sort -V -r); do
    if [ -n "$candidate" ] && "$candidate" -c "" 2>/dev/null; then
      echo "$candidate"
      return
    fi
  done
}

# A venv under build/python-venvs, kept between runs while its requirements stay the same.
venv_with() {
  local name=$1 interpreter=$2 requirements=$3 venv=build/python-venvs/$1
  if [ "$(cat "$venv/requirements" 2>/dev/null)" != "$interpreter $requirements" ]; then
    echo "test-python: venv $name: $requirements" >&2
    rm -rf "$venv"
    "$interpreter" -m venv "$venv"
    # shellcheck disable=SC2086
    "$venv/bin/pip" install --quiet $requirements >&2
    echo "$interpreter $requirements" >"$venv/requirements"
  fi
  echo "$venv"
}

tested=()
for pair in "3.11 numpy==$oldest_numpy" "3.12 numpy>=1.26,<2" "3.13 numpy>=2"; do
  read -r version numpy <<<"$pair"
  found=$(interpreter "$version")
  if [ -z "$found" ]; then
    echo "test-python: no python$version here (PATH, pyenv): the wheel is not tested on it"
    continue
  fi
  venv=$(venv_with "cp${version/./}" "$found" "$numpy $test_requirements")
  "$venv/bin/pip" install --quiet --force-reinstall --no-deps "$wheel"
  versions=$("$venv/bin/python" -c "import sys, numpy; print(sys.version.split()[0], numpy.__version__)")
  echo "test-python: python/tests against ${wheel##*/} in $venv (Python and NumPy $versions)"
  status=0
  # The wheel is clang's (zig), the add-ins g++'s: NaNs may differ in sign and payload (conftest.py).
  (cd "$venv" && KORVA_INSTALLED=1 KORVA_ANY_NAN=1 KORVA_BUILD_DIR="$root/$tree" bin/python -m pytest "${venv_tests[@]}" -q -ra \
    -p no:cacheprovider --ignore="$root/python/tests/test_wheel_install.py") || status=$?
  pytest_status "$venv" "$status"
  tested+=("$versions")
done

# The sdist, as pip builds it with isolation into a clean venv with nothing but pip.
sdist_venv=build/python-venvs/sdist
echo "test-python: pip install ${sdists[0]} (isolated build) into a clean venv"
rm -rf "$sdist_venv"
"$tools/bin/python" -m venv "$sdist_venv"
"$sdist_venv/bin/pip" install --quiet --no-cache-dir "${sdists[0]}"
(cd "$sdist_venv" && KORVA_INSTALLED=1 KORVA_BUILD_DIR="$root/$tree" bin/python -m pip install --quiet pytest &&
  KORVA_INSTALLED=1 KORVA_BUILD_DIR="$root/$tree" bin/python -m pytest "$root/python/tests/test_addin_bits.py" -q \
    -p no:cacheprovider) || pytest_status "$sdist_venv" 1

echo "test-python: the abi3 wheel passed with Python and NumPy: ${tested[*]/%/;}"
echo "test-python: passed in $((SECONDS - started)) s"
