"""The unit symbol of every quantity in every unit system, as the code writes
them: korva::unitSymbolOf in worksheet/unit_systems.h, compiled and asked, so
that a listing made from here cannot differ from the symbols the hosts show.

    import unit_symbols   (with scripts/ on sys.path)
    unit_symbols.symbols(cxx="c++") -> Symbols(codes, fallback, by_quantity)

`by_quantity` maps each Quantity enumerator's name to its symbols for the
codes 0 .. codes-1 ("" for the dimensionless ones); every other code acts as
`fallback`. The header is constexpr only, so nothing needs to be built first;
a C++20 compiler does (`cxx`, or $CXX, or c++).
"""
import collections
import json
import os
import pathlib
import re
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADER = ROOT / "worksheet" / "unit_systems.h"

Symbols = collections.namedtuple("Symbols", "codes fallback by_quantity")


def quantities(path=HEADER):
    """The Quantity enumerators in their order."""
    text = pathlib.Path(path).read_text()
    found = re.search(r"enum class Quantity\s*\{(.*?)\};", text, re.S)
    if not found:
        raise SystemExit(f"{path}: no `enum class Quantity {{ ... }};` found; is it the unit systems' header?")
    body = re.sub(r"//[^\n]*", "", found.group(1))
    return [name.strip() for name in body.split(",") if name.strip()]


def _program(names):
    rows = "\n".join(f'    row("{name}", korva::Quantity::{name});' for name in names)
    return f"""#include <cstdio>
#include "worksheet/unit_systems.h"

static bool first = true;
static void row(const char* name, korva::Quantity quantity) {{
    std::printf("%s\\n    \\"%s\\": [", first ? "" : ",", name);
    first = false;
    for (korva::UnitSystem code = 0; code < korva::unitSystemCount; ++code) {{
        std::printf("%s\\"%s\\"", code ? ", " : "", korva::unitSymbolOf(quantity, code));
    }}
    std::printf("]");
}}

int main() {{
    std::printf("{{\\"codes\\": %d, \\"fallback\\": %d, \\"symbols\\": {{",
                static_cast<int>(korva::unitSystemCount), static_cast<int>(korva::fallbackUnitSystem));
{rows}
    std::printf("}}}}\\n");
}}
"""


def symbols(cxx=None, path=HEADER):
    cxx = cxx or os.environ.get("CXX") or "c++"
    names = quantities(path)
    with tempfile.TemporaryDirectory(prefix="korva-unit-symbols-") as work:
        source = pathlib.Path(work) / "unit_symbols.cpp"
        program = pathlib.Path(work) / "unit_symbols"
        source.write_text(_program(names))
        try:
            built = subprocess.run([cxx, "-std=c++20", f"-I{ROOT}", str(source), "-o", str(program)],
                                   capture_output=True, text=True, check=False)
        except FileNotFoundError:
            raise SystemExit(f"unit_symbols: no C++ compiler {cxx!r}; install g++ or name one with --cxx or CXX")
        if built.returncode != 0:
            raise SystemExit(f"unit_symbols: {cxx} could not compile a listing of {path}'s symbols:\n"
                             f"{built.stderr[-3000:]}")
        listed = json.loads(subprocess.run([str(program)], capture_output=True, text=True, check=True).stdout)
    return Symbols(listed["codes"], listed["fallback"], listed["symbols"])
