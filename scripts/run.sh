#!/usr/bin/env bash
# Sets up, builds the add-ins, the stand-in callback library and korva-host
# into dist/, and evaluates the demo calls through the add-in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build/release -DKORVA_TESTS=ON
rm -rf dist
cp -r build/release/dist dist
# The Python module's wheel (build-python.sh puts it in dist/).
bash scripts/build-python.sh build/release
# The charts, the saturation table and the worked workbooks.
bash scripts/build-charts.sh build/release
# The Calc extension with its install script, and dist/examples/ (what the README
# runs from dist/) come with build/release/dist.
cp build/release/c_library/include/korva.h dist/  # the C library's header, beside libkorva.so
# The C library as a relocatable install of its own (pkg-config, CMake package,
# Fortran module, MEX source, examples): dist/korva-c-VERSION-linux-x86_64.tar.gz.
bash scripts/package-c-library.sh build/release dist
# The WebAssembly module: korva.mjs for Node and pages, korva.js for pages opened from a file.
bash scripts/build-wasm.sh build/wasm
mkdir -p dist/wasm
cp build/wasm/webassembly/korva.mjs build/wasm/webassembly/korva.js build/wasm/webassembly/korva.d.mts dist/wasm/
# The Office add-in (dist/office/, for any HTTPS host) and the calculator page (dist/calculator/).
bash scripts/build-web.sh build/release build/wasm dist
# The Windows add-ins beside the native files; our Windows host and its
# stand-in XLCall32.dll go in a folder per bitness, as the two cannot share one.
bash scripts/build-windows.sh
cp build/win64/dist/KORVA64.xll build/win32/dist/KORVA32.xll dist/
cp build/win64/dist/KORVAX64.xll build/win32/dist/KORVAX32.xll dist/  # the companion: the property functions
for bits in 64 32; do
  mkdir -p dist/win$bits
  cp build/win$bits/dist/korva-host.exe build/win$bits/dist/XLCall32.dll dist/win$bits/
  cp build/win$bits/dist/korva.dll build/win$bits/dist/libkorva.dll.a build/win$bits/dist/korva.def dist/win$bits/  # the C library
done
# The README's CFD example: the liquid from 15 to 45 degC at 1 bar for OpenFOAM, and its table.
dist/korva-cfd openfoam --phase liquid --pressure 1bar --from 15C --to 45C \
  --output dist/cfd/thermophysicalProperties --coefficients-csv dist/cfd/coefficients.csv
dist/korva-cfd table --pressure 1bar --from 15C --to 45C --count 31 --output dist/cfd/liquid-1bar.csv
dist/korva-host dist/KORVA64.so --file dist/examples/saturation_and_states.txt
dist/korva-host dist/KORVAX64.so --file dist/examples/property_calls.txt
