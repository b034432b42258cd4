#!/usr/bin/env bash
# Builds the WebAssembly module and tests it: test-wasm.sh [NATIVE_TREE]
# (default build/release; korva-host and the companion are brought up to
# date there). The companion's checked calls must answer the native
# add-in's bits in Node and in headless Chromium, error values included;
# then the API's own tests and the TypeScript declarations. About a minute
# on two cores, most of it the module's compilation when ccache is cold.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release}
wasm_tree=build/wasm

if ! command -v tsc >/dev/null; then
  echo "test-wasm: no tsc here to check the TypeScript declarations; install node-typescript (scripts/setup.sh)" >&2
  exit 1
fi
if [ ! -d node_modules/playwright-core ]; then
  echo "test-wasm: node_modules lacks playwright-core; run scripts/setup.sh (it runs npm ci through scripts/web-packages.sh)" >&2
  exit 1
fi
# The native side from the same sources (nothing to do after the release build).
echo "test-wasm: korva-host and the companion in $native"
[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native" -G Ninja -DKORVA_TESTS=OFF >/dev/null
cmake --build "$native" -j2 --target korva-host KORVA64 KORVAX64 XLCall32
bash scripts/build-wasm.sh "$wasm_tree"

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
echo "test-wasm: the native companion evaluates tests/windows/companion_calls.txt"
"$native/dist/korva-host" "$native/dist/KORVAX64.so" --file tests/windows/companion_calls.txt --csv \
  >"$results/native-companion.csv" 2>"$results/native-companion.reasons"
echo "test-wasm: the native add-in evaluates tests/windows/calls.txt (the worksheet functions)"
"$native/dist/korva-host" "$native/dist/KORVA64.so" --file tests/windows/calls.txt --csv >"$results/native-worksheet.csv"

echo "test-wasm: the module in Node and in headless Chromium"
# The tests read the calls through korva-host --parse.
host=$(realpath "$native/dist/korva-host")
(cd webassembly && KORVA_HOST="$host" KORVA_NATIVE_CSV="$results/native-companion.csv" KORVA_NATIVE_REASONS="$results/native-companion.reasons" \
  KORVA_NATIVE_WORKSHEET_CSV="$results/native-worksheet.csv" \
  KORVA_WASM_DIR="../$wasm_tree/webassembly" node --test tests/)

echo "test-wasm: the TypeScript declarations against a typed caller (tsc --strict)"
cp webassembly/tests/typed_use.mts "$wasm_tree/webassembly/"
tsc --strict --noEmit --target es2022 --module node16 --moduleResolution node16 "$wasm_tree/webassembly/typed_use.mts"
echo "test-wasm: the declarations type-check"
