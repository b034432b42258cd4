#!/usr/bin/env bash
# Builds the calculator page and the Office add-in into DIST (default dist/):
# DIST/calculator/ opens from disk or any static host, DIST/office/ goes to
# any HTTPS host (its manifest names BASE_URL, default https://localhost:3000),
# and DIST/office-tools/ holds set_address.mjs, which points a built
# manifest at another address, and serve.mjs, the local HTTPS server.
#   build-web.sh [NATIVE_TREE [WASM_TREE [DIST [BASE_URL]]]]
# NATIVE_TREE (default build/release) gives the functions' metadata, written
# from the companion's table; WASM_TREE (default build/wasm) the core.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release}
wasm=${2:-build/wasm}
dist=${3:-dist}
base_url=${4:-${KORVA_OFFICE_BASE_URL:-https://localhost:3000}}

if [ ! -f "$native/office_addin/functions.json" ]; then
  echo "build-web: building the metadata in $native"
  cmake --build "$native" --target office-metadata
fi
if [ ! -f "$wasm/webassembly/korva.mjs" ]; then
  echo "build-web: no WebAssembly core in $wasm; building it (scripts/build-wasm.sh $wasm)"
  bash scripts/build-wasm.sh "$wasm"
fi
bash scripts/web-packages.sh
node web/build.mjs --korva "$wasm/webassembly/korva.mjs" --metadata "$native/office_addin" --out "$dist" --base-url "$base_url" \
  --version "$(cat python/VERSION 2>/dev/null | sed -E 's/^([0-9]+)\.([0-9]+)\.([0-9]+).*/\1.\2.\3.0/')"
