#!/usr/bin/env bash
# Installs the web room's npm packages (web/package-lock.json: esbuild to
# build, playwright-core and axe-core to test) when they are missing or stale.
set -euo pipefail
cd "$(dirname "$0")/../web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "web-packages: npm ci in web/ (esbuild, playwright-core, axe-core)"
  npm ci --no-audit --no-fund --loglevel=error || {
    echo "web-packages: npm ci failed; the npm registry must be reachable, and node and npm installed (scripts/setup.sh)" >&2
    exit 1
  }
fi
