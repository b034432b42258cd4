#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the project's own sources, using
# a build tree's compile commands (default build/release). Fails on any
# warning. The test command lints what ships: lint.sh fluid solvers worksheet addin
#   lint.sh [FOLDER...]   (default: every folder but calc_extension/ and fuzz/)
# KORVA_LINT_JOBS: how many clang-tidy run at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${KORVA_LINT_TREE:-build/release}
[ -f "$tree/compile_commands.json" ] || bash scripts/build.sh "$tree"
# Only what this tree compiles: a Windows-only source (the DLL entry) has no
# compile command here, and without one clang-tidy cannot read its headers.
compiled=$(python3 -c 'import json, os, sys
print("\n".join(os.path.relpath(e["file"]) for e in json.load(open(sys.argv[1]))))' \
  "$tree/compile_commands.json" | sort -u)
if [ $# -gt 0 ]; then
  files=$(git ls-files "${@/%//*.cpp}" | grep -F -x -f <(echo "$compiled") || true)
else
  files=$(git ls-files '*.cpp' | grep -v -E '^(calc|fuzz)/' | grep -F -x -f <(echo "$compiled") || true)
fi
echo "lint: clang-tidy over $(echo "$files" | wc -l) files"
out=$(echo "$files" | xargs -P "${KORVA_LINT_JOBS:-2}" -n 4 clang-tidy -p "$tree" --quiet 2>/dev/null || true)
if echo "$out" | grep -E '(warning|error):'; then
  echo "lint: clang-tidy found the problems above; fix them or explain the exception in .clang-tidy" >&2
  exit 1
fi
echo "lint: clean"
