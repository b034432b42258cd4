#!/usr/bin/env bash
# Installs the web pieces' npm packages (package-lock.json at the top:
# esbuild to build the add-in and the page, playwright-core and axe-core to
# test them and the WebAssembly module) when they are missing or stale.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f node_modules/playwright-core/package.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "web-packages: npm ci (esbuild, playwright-core, axe-core)"
  npm ci --no-audit --no-fund --loglevel=error || {
    echo "web-packages: npm ci failed; the npm registry must be reachable, and node and npm installed (scripts/setup.sh)" >&2
    exit 1
  }
fi
