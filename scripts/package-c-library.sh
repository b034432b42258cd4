#!/usr/bin/env bash
# Packs the C library of a built tree as a relocatable install that works on
# its own wherever it is unpacked: libkorva.so.1, korva.h, the pkg-config file
# and CMake package (both relative to where they lie), the Fortran module's
# source, the MEX source and the examples with their own project.
#   package-c-library.sh TREE OUTDIR    -> OUTDIR/korva-c-VERSION-linux-ARCH.tar.gz
# The same files, the same bytes: sorted, owned by 0, dated by the last commit.
set -euo pipefail
tree=$1 out=$2
[ -f "$tree/c_library/korva.pc" ] || { echo "package-c-library: $tree is not a configured build tree (no c_library/korva.pc); build it first" >&2; exit 1; }
version=$(sed -n 's/^Version: *//p' "$tree/c_library/korva.pc")
name=korva-c-$version-linux-$(uname -m)
staging=$tree/c-library-package
rm -rf "$staging"
cmake --install "$tree" --component korva --prefix "$staging/$name" >/dev/null
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || echo 0)}
mkdir -p "$out"
tar -C "$staging" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" -cf - "$name" | gzip -n -9 >"$out/$name.tar.gz"
rm -rf "$staging"
echo "package-c-library: $out/$name.tar.gz"
