#!/usr/bin/env bash
# Installs the Python package's tools from the index into build/python-tools
# (build, abi3audit, auditwheel, twine, wheel, and ziglang: the compiler of the
# abi3 wheel) when they are missing or stale, and writes build/zig/zig-cc and
# build/zig/zig-c++: zig's clang for x86-64 Linux with glibc 2.28 (the baseline
# x86-64, so no instruction a cluster's older processor lacks), which gives
# the wheel the manylinux_2_28 tag or an older one. scripts/setup.sh runs it,
# scripts/build-python.sh again (a no-op when nothing changed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tools=build/python-tools
index_python=${KORVA_INDEX_PYTHON:-python3}
# One zig, pinned: the compiler decides the bits the module's code gives.
tool_list="build>=1.2 abi3audit auditwheel twine wheel ziglang==0.17.1"
if [ "$(cat "$tools/requirements" 2>/dev/null)" != "$tool_list" ]; then
  echo "python-tools: installing $tool_list into $tools"
  rm -rf "$tools"
  "$index_python" -m venv "$tools"
  # shellcheck disable=SC2086
  "$tools/bin/pip" install --quiet $tool_list || {
    echo "python-tools: pip could not install $tool_list; the package index must be reachable" >&2
    exit 1
  }
  echo "$tool_list" >"$tools/requirements"
fi

zig=$("$tools/bin/python" -c 'import ziglang, os; print(os.path.join(os.path.dirname(ziglang.__file__), "zig"))')
mkdir -p build/zig/include
# Debian's Python headers include their configuration from the multiarch
# folder, which zig (searching its own glibc 2.28 headers) does not know: that
# one folder only, never the system's C headers.
for config in /usr/include/x86_64-linux-gnu/python3*; do
  if [ -d "$config" ]; then
    mkdir -p build/zig/include/x86_64-linux-gnu
    ln -sfn "$config" "build/zig/include/x86_64-linux-gnu/${config##*/}"
  fi
done
for language in cc c++; do
  wrapper="build/zig/zig-$language"
  text=$(printf '#!/bin/sh\nexec "%s" %s -target x86_64-linux-gnu.2.28 -mcpu=baseline -idirafter "%s" "$@"\n' \
    "$zig" "$language" "$root/build/zig/include")
  # Written only when it changes, so ccache (which looks at the compiler's date) keeps its results.
  if [ "$(cat "$wrapper" 2>/dev/null)" != "$text" ]; then
    printf '%s\n' "$text" >"$wrapper"
    chmod +x "$wrapper"
  fi
done
# zig builds its C++ run-time and the glibc 2.28 stubs once, into its own
# cache (~/.cache/zig); a first link does it here, not in the middle of a build.
if [ ! -f build/zig/ready ] || [ "$(cat build/zig/ready)" != "$zig" ]; then
  echo "python-tools: zig builds its C++ run-time for glibc 2.28 once (a few minutes on two cores)"
  probe=$(mktemp -d)
  printf '#include <string>\n#include <thread>\nint probe(int n) { std::thread t([] {}); t.join(); return static_cast<int>(std::to_string(n).size()); }\n' \
    >"$probe/probe.cpp"
  build/zig/zig-c++ -shared -fPIC -O2 -o "$probe/probe.so" "$probe/probe.cpp"
  rm -rf "$probe"
  echo "$zig" >build/zig/ready
fi
