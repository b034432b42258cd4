#!/usr/bin/env bash
# Every host that is not a spreadsheet stands on korva.h alone: a binding that
# includes a core header is a second door into the core, which its answers
# and lists could then take without the C interface. This check fails on any
# such include, naming the file, the line and what to do.
#
#   scripts/check-binding-includes.sh [SOURCE_TREE]     (default: this checkout)
#
# The binding rooms (docs/architecture.md): python/src (the Python module),
# webassembly (the WebAssembly module), cfd (korva-cfd) and examples (the C
# library's callers). A source there may include korva.h, its own room's
# files and what is not the project's (<numpy/...>, "mex.h"); a path that
# starts with another room of the tree is refused.
set -euo pipefail
tree=$(cd "${1:-$(dirname "$0")/..}" && pwd)
bindings=(python/src webassembly cfd examples)

# The one exception, with why: korva.cfd runs korva-cfd's own command, which is
# itself a binding on korva.h alone (cfd/ is checked here as one); the fit
# and its files are written once, in C++, and korva.h, the core's C face, is
# no place for a CFD file writer. Nothing of the core comes in through it.
declare -A allowed=(["python/src/cfd_call.cpp cfd/cfd_command.h"]=1)

# The tree's top-level rooms: an include that starts with one of them is the project's.
rooms=()
for entry in "$tree"/*/; do
  rooms+=("$(basename "$entry")")
done

failures=0
checked=0
for binding in "${bindings[@]}"; do
  if [ ! -d "$tree/$binding" ]; then
    echo "check-binding-includes: $binding is not in $tree: is it a checkout of this project?" >&2
    exit 2
  fi
  own=${binding%%/*}
  while IFS= read -r -d '' file; do
    relative=${file#"$tree"/}
    checked=$((checked + 1))
    line_number=0
    while IFS= read -r line; do
      line_number=$((line_number + 1))
      [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]+)[\"\>] ]] || continue
      included=${BASH_REMATCH[1]}
      first=${included%%/*}
      [ "$first" != "$included" ] || continue  # no folder: korva.h, a system or third-party header
      [ "$first" != "$own" ] || continue
      [[ " ${rooms[*]} " == *" $first "* ]] || continue
      [ -z "${allowed["$relative $included"]:-}" ] || continue
      echo "$relative:$line_number: includes $included from $first/, not korva.h;" \
        "a binding stands on korva.h alone: take what it needs from korva.h's calls, and where" \
        "one is missing add it to the C interface (c_library/korva.h.in: exported, documented in" \
        "the header, versioned)" >&2
      failures=$((failures + 1))
    done <"$file"
  done < <(find "$tree/$binding" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' \
             -o -name '*.h' -o -name '*.hh' -o -name '*.hpp' \) -print0)
done

if [ "$failures" -gt 0 ]; then
  echo "check-binding-includes: $failures include(s) of the core in the bindings (${bindings[*]})" >&2
  exit 1
fi
echo "check-binding-includes: $checked files in ${bindings[*]} include nothing of the core"
