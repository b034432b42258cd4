#!/usr/bin/env bash
# Builds the WebAssembly module and its JavaScript API with Debian's
# emscripten: build-wasm.sh [TREE] (default build/wasm). The files a page or
# Node uses (korva.mjs, korva.js, korva.d.mts) land in TREE/webassembly/.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/wasm}
for tool in emcmake em++ node; do
  if ! command -v $tool >/dev/null; then
    echo "build-wasm: no $tool here; install emscripten and nodejs (scripts/setup.sh)" >&2
    exit 1
  fi
done
# Debian's emscripten finds its Node packages there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "build-wasm: configuring $tree with emscripten $(em++ --version | head -1 | grep -o '[0-9]*\.[0-9]*\.[0-9]*' | head -1)"
emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVA_TESTS=OFF "${launcher[@]}" >/dev/null
echo "build-wasm: compiling the property core and linking the module"
cmake --build "$tree" -j2 --target korva_wasm
node webassembly/module_size.mjs "$tree/webassembly"
