#!/usr/bin/env bash
# Installs what the build and the tests need and is not on this machine yet.
# Debian, as root. Each line: a file or command that shows the package is there,
# then the package.
set -euo pipefail

needs=(
  "/usr/bin/cmake cmake"
  "/usr/bin/ninja ninja-build"
  "/usr/bin/g++ g++"
  "/usr/include/gtest/gtest.h libgtest-dev"
  "/usr/include/benchmark/benchmark.h libbenchmark-dev"
  "/usr/bin/python3 python3"
  # The accuracy tool's high-precision arithmetic, and the lint.
  "/usr/include/mpfr.h libmpfr-dev"
  # The elementary functions' table generator (elementary/make_tables.py) and its check.
  "/usr/lib/python3/dist-packages/mpmath/__init__.py python3-mpmath"
  "/usr/bin/clang-tidy clang-tidy"
  # Instruction counts of the benchmarks (scripts/count-single-phase.sh).
  "/usr/bin/valgrind valgrind"
  # The checks of generated files on an emulated older processor (scripts/test-emulated.sh).
  "/usr/bin/qemu-x86_64 qemu-user"
  # The Python module, its tests, the Dask sweep and the offline wheel install.
  "/usr/lib/python3/dist-packages/numpy/core/include/numpy/arrayobject.h python3-numpy"
  "/usr/bin/python3-config python3-dev"
  "/usr/lib/python3/dist-packages/pytest/__init__.py python3-pytest"
  "/usr/lib/python3/dist-packages/dask/__init__.py python3-dask"
  "/usr/lib/python3/dist-packages/distributed/__init__.py python3-distributed"
  "/usr/share/doc/python3-venv python3-venv"
  "/usr/lib/python3/dist-packages/pip/__init__.py python3-pip"
  # The wheel's build from python/pyproject.toml (python3 -m build, pip install ./python).
  "/usr/lib/python3/dist-packages/build/__init__.py python3-build"
  "/usr/lib/python3/dist-packages/setuptools/__init__.py python3-setuptools"
  "/usr/lib/python3/dist-packages/wheel/__init__.py python3-wheel"
  # The charts.
  "/usr/lib/python3/dist-packages/matplotlib/__init__.py python3-matplotlib"
  # korva.state and korva.saturation as a DataFrame, as the docs show them.
  "/usr/lib/python3/dist-packages/pandas/__init__.py python3-pandas"
  # korva.state through xarray, and the package's types checked as a user's mypy reads them.
  "/usr/lib/python3/dist-packages/xarray/__init__.py python3-xarray"
  "/usr/lib/python3/dist-packages/mypy/__init__.py python3-mypy"
  # The fuzz targets: clang and its libFuzzer run-time.
  "/usr/bin/clang++ clang"
  "/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a libclang-rt-14-dev"
  # The Calc extension: built against the office SDK, tested in headless Calc.
  "/usr/lib/libreoffice/program/libsclo.so libreoffice-calc"
  "/usr/lib/libreoffice/sdk/bin/unoidl-write libreoffice-dev"
  "/usr/include/libreoffice/cppuhelper/implbase4.hxx libreoffice-dev-common"
  "/usr/lib/python3/dist-packages/uno.py python3-uno"
  "/usr/bin/zip zip"
  # The Windows add-ins: cross compilers, the test framework's sources to build
  # it for Windows, and Wine's 64- and 32-bit loaders to run the tests.
  "/usr/bin/x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64"
  "/usr/bin/i686-w64-mingw32-g++-posix g++-mingw-w64-i686"
  "/usr/bin/gendef mingw-w64-tools"
  "/usr/src/googletest/CMakeLists.txt googletest"
  "/usr/lib/wine/wine64 wine64"
  "/usr/lib/wine/wine wine32:i386"
  # The C library's callers: Fortran (gfortran), Octave and its MEX build
  # (liboctave-dev brings mkoctfile), and pkg-config for the installed copy's test.
  "/usr/bin/gfortran gfortran"
  "/usr/bin/octave-cli octave"
  "/usr/bin/mkoctfile liboctave-dev"
  "/usr/bin/pkg-config pkgconf"
  # The WebAssembly module: Debian's emscripten, Node and npm for its tests,
  # Chromium to run them in a browser, tsc to check its declarations.
  "/usr/bin/emcc emscripten"
  "/usr/bin/node nodejs"
  "/usr/bin/npm npm"
  "/usr/bin/chromium chromium"
  "/usr/bin/tsc node-typescript"
  # The CFD check: korva-cfd's dictionary in a real run of Debian's OpenFOAM (v1912).
  "/usr/bin/buoyantPimpleFoam openfoam"
)

export DEBIAN_FRONTEND=noninteractive
updated=no
apt_install() {
  echo "setup: installing $*"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: $*" >&2
    exit 1
  fi
  # The 32-bit Wine loader is an i386 package.
  if [[ " $* " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: adding the i386 architecture for the 32-bit Wine loader"
    dpkg --add-architecture i386
    updated=no
  fi
  if [ $updated = no ]; then
    apt-get update -q
    updated=yes
  fi
  apt-get install -y -q --no-install-recommends "$@"
}

# Whether this machine runs 32-bit x86 programs, found out by running one
# before any i386 package is installed (their installation runs some). Where
# it does not, and we are root, Debian's qemu-user runs them through the
# kernel's binfmt_misc (scripts/i386.sh; docs/windows.md).
source "$(dirname "$0")/i386.sh"
i386_mode
if [ "$I386_MODE" = none ] && [ "$(id -u)" -eq 0 ]; then
  echo "setup: 32-bit x86 programs do not run here; registering qemu-i386 for them in binfmt_misc"
  [ -x "$I386_QEMU" ] || apt_install qemu-user
  i386_enable || true
  i386_mode
  # i386 packages installed before could not finish their set-up; now they can.
  if [ "$I386_MODE" = emulated ] && [ -n "$(dpkg --audit 2>/dev/null)" ]; then
    dpkg --configure -a
  fi
fi
case $I386_MODE in
  native) echo "setup: $I386_WHY; the 32-bit Windows tests run natively" ;;
  emulated) echo "setup: $I386_WHY; the 32-bit Windows tests run under emulation" ;;
  none)
    echo "setup: NOT INSTALLED: wine32:i386, the 32-bit Wine loader: $I386_WHY." >&2
    echo "setup: the 32-bit Windows tests will skip every step that runs it." >&2
    ;;
esac
case ${KORVA_I386:-auto} in
  auto | "") ;;
  *) echo "setup: KORVA_I386=$KORVA_I386: the Windows test scripts run the 32-bit steps that way (scripts/i386.sh)" ;;
esac

missing=()
for need in "${needs[@]}"; do
  read -r path package <<<"$need"
  [ "$package" = wine32:i386 ] && [ "$I386_MODE" = none ] && continue
  [ -e "$path" ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  apt_install "${missing[@]}"
fi
if [ "$I386_MODE" != none ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "setup: the 32-bit Wine loader does not start: /usr/lib/wine/wine --version failed" >&2
  exit 1
fi

# The web pieces' npm packages (package-lock.json pins them; playwright-core
# downloads no browser, it drives Debian's Chromium); again after the lock
# changes.
bash "$(dirname "$0")/web-packages.sh"

# The Python package's tools from the index (build, auditwheel, ...) and zig,
# the abi3 wheel's compiler for glibc 2.28, with its C++ run-time built once.
bash "$(dirname "$0")/python-tools.sh"
