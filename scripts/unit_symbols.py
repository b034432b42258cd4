"""The unit symbol of every quantity in every unit system, as the code writes
them: korva::unitSymbolOf in units/unit_systems.h, compiled and asked, so
that a listing made from here cannot differ from the symbols the hosts show.

    import unit_symbols   (with scripts/ on sys.path)
    unit_symbols.symbols(cxx="c++") -> Symbols(codes, fallback, by_quantity)

`by_quantity` maps each Quantity enumerator's name to its symbols for the
codes 0 .. codes-1 ("" for the dimensionless ones); every other code acts as
`fallback`.
"""
import collections
import pathlib

import compiled_listing

HEADER = compiled_listing.ROOT / "units" / "unit_systems.h"

Symbols = collections.namedtuple("Symbols", "codes fallback by_quantity")


def _program(names):
    rows = "\n".join(f'    row("{name}", korva::Quantity::{name});' for name in names)
    return f"""#include <cstdio>
#include "units/unit_systems.h"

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
    names = compiled_listing.enumerators(path, "Quantity")
    listed = compiled_listing.run(_program(names), cxx, f"a listing of {pathlib.Path(path).name}'s unit symbols")
    return Symbols(listed["codes"], listed["fallback"], listed["symbols"])
