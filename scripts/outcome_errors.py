"""The error value a spreadsheet host shows for each outcome of the property
functions, as the code maps them: korva::errorValueOf in
companion/outcome_errors.h, compiled and asked.

    import outcome_errors   (with scripts/ on sys.path)
    outcome_errors.errors(cxx="c++") -> {"ok": "", ..., "notFinite": "#VALUE!", "noSolution": "#NUM!", ...}

"" is an outcome that comes with its number; the outcomes are in the order
of their list (properties/outcome_list.h).
"""
import compiled_listing
import property_list


def _program(names):
    rows = "\n".join(f'    row("{name}", korva::Outcome::{name});' for name in names)
    return f"""#include <cstdio>
#include "companion/outcome_errors.h"

static bool first = true;
static void row(const char* name, korva::Outcome outcome) {{
    const auto error = korva::errorValueOf(outcome);
    const char* shown = error == 0 ? "" : error == xlerrValue ? "#VALUE!" : error == xlerrNum ? "#NUM!" : "?";
    std::printf("%s\\"%s\\": \\"%s\\"", first ? "" : ", ", name, shown);
    first = false;
}}

int main() {{
    std::printf("{{");
{rows}
    std::printf("}}\\n");
}}
"""


def errors(cxx=None):
    names = [outcome.name for outcome in property_list.outcomes()]
    found = compiled_listing.run(_program(names), cxx, "a listing of the outcomes' error values")
    unknown = [name for name, shown in found.items() if shown == "?"]
    if unknown:
        raise SystemExit(f"outcome_errors: errorValueOf gives {unknown} an error value other than #VALUE! and "
                         "#NUM!; name it in scripts/outcome_errors.py")
    return {name: found[name] for name in names}
