#!/usr/bin/env bash
# Tests the Office add-in and the calculator page in headless Chromium:
# builds them (scripts/build-web.sh) into a scratch folder, has the native
# companion answer the comparison calls, and runs web/tests with Node's test
# runner.   test-web.sh [NATIVE_TREE [WASM_TREE]]
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(realpath "${1:-build/release}")
wasm=$(realpath -m "${2:-build/wasm}")
for needed in "$native/dist/korva-host" "$native/dist/KORVAX64.so" "$native/dist/KORVA64.so"; do
  if [ ! -x "$needed" ] && [ ! -f "$needed" ]; then
    echo "test-web: $needed is missing; build the native tree first (bash scripts/build.sh $native)" >&2
    exit 1
  fi
done
if [ ! -x /usr/bin/chromium ]; then
  echo "test-web: /usr/bin/chromium is missing; scripts/setup.sh installs Debian's chromium" >&2
  exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korva-web.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
bash scripts/build-web.sh "$native" "$wasm" "$scratch/dist"
echo "test-web: the native companion's answers to tests/windows/companion_calls.txt"
"$native/dist/korva-host" "$native/dist/KORVAX64.so" --file tests/windows/companion_calls.txt --csv \
  >"$scratch/native.csv" 2>"$scratch/native.reasons"
echo "test-web: the native add-in's answers to tests/windows/calls.txt (the worksheet functions)"
"$native/dist/korva-host" "$native/dist/KORVA64.so" --file tests/windows/calls.txt --csv >"$scratch/native-worksheet.csv"
export KORVA_WEB_DIST=$scratch/dist KORVA_WEB_CALLS=$PWD/tests/windows/companion_calls.txt
export KORVA_WEB_NATIVE=$scratch/native.csv KORVA_WEB_SCRATCH=$scratch
export KORVA_WEB_WORKSHEET_CALLS=$PWD/tests/windows/calls.txt KORVA_WEB_WORKSHEET_NATIVE=$scratch/native-worksheet.csv
export KORVA_HOST=$native/dist/korva-host KORVA_COMPANION=$native/dist/KORVAX64.so
echo "test-web: the add-in's functions and the calculator page in headless Chromium"
(cd web && node --test --test-concurrency=1 tests/)
