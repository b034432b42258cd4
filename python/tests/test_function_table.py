"""Names, argument names and help texts are those the add-in registers with the spreadsheet."""
import pydoc
import re
import subprocess

import numpy as np

import korva
from conftest import BUILD, ROOT, bits


def registered_functions():
    """What the add-in registers, as korva-host lists it: {name: (help, [(argument, help), ...])}."""
    listing = subprocess.run([str(BUILD / "dist" / "korva-host"), str(BUILD / "dist" / "KORVA64.so"), "--list"],
                             capture_output=True, text=True, check=True).stdout
    functions = {}
    for line in listing.splitlines():
        if m := re.fullmatch(r"  (\w+)\((.*)\)  (.*)", line):
            current = functions[m[1]] = (m[3], [])
        elif m := re.fullmatch(r"      (\w+): (.*)", line):
            current[1].append((m[1], m[2]))
    return functions


def test_functions_lists_what_the_addin_registers_in_its_order():
    registered = registered_functions()
    assert len(registered) == 19
    listed = korva.functions()
    assert [f.name for f in listed] == list(registered)
    for f in listed:
        help_text, arguments = registered[f.name]
        assert (f.help, list(f.arguments)) == (help_text, arguments), f.name
        assert f.signature == f"{f.name}({', '.join(name for name, _ in arguments)})"


def test_docstrings_and_help_show_the_arguments_and_their_help_texts():
    for f in korva.functions():
        for text in (getattr(korva, f.name).__doc__, pydoc.render_doc(getattr(korva, f.name), renderer=pydoc.plaintext)):
            assert f.signature in text and f.help in text, f.name
            for name, help_text in f.arguments:
                assert re.search(rf"^ *{name} : .*\n +{re.escape(help_text)}$", text, re.M), (f.name, name)


def test_docstring_gives_the_units_of_each_code():
    doc = korva.HofTP.__doc__
    assert re.search(r"^ +0 +DEGF_PSIA_BTU +°F +psia +Btu/lb$", doc, re.M), doc
    assert re.search(r"^ +6 +DEGC_KGFCM2_KCAL +°C +kgf/cm² +kcal/kg$", doc, re.M), doc
    assert re.search(r"^ +7 +K_KPA_KJ +K +kPa +\(none\)$", korva.ZofTP.__doc__, re.M)


def test_the_module_names_the_code_that_other_codes_act_as():
    # The docstrings say "any integer outside 0-7 acts as" this code; the worksheet functions are the judge.
    T, P = np.linspace(250.0, 450.0, 9), np.geomspace(50.0, 5000.0, 9)
    outside = bits(korva.HofTP(T, P, 99))
    acting_as = [code for code in korva.UnitSystem if np.array_equal(bits(korva.HofTP(T, P, code)), outside)]
    assert acting_as == [korva._korva.FALLBACK_UNIT_SYSTEM]
    assert f"as {korva.UnitSystem(acting_as[0]).name} ({acting_as[0]})" in korva.UnitSystem.__doc__


def test_version_comes_from_the_one_version_file():
    assert korva.__version__ == (ROOT / "python" / "VERSION").read_text().strip()
