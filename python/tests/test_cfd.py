"""korva.cfd runs korva-cfd's own code: the same dictionary to the byte, the
same refusals, raised as korva.cfd.Refused with the tool's reason."""
import subprocess

import pytest

import korva.cfd
from conftest import BUILD

TOOL = BUILD / "dist" / "korva-cfd"


def tool(*arguments):
    if not TOOL.is_file():
        pytest.fail(f"{TOOL} is missing: build the tree's korva-cfd (cmake --build {BUILD} --target korva-cfd)")
    return subprocess.run([str(TOOL), *arguments], capture_output=True, text=True)


def test_the_dictionary_is_the_tools():
    text = korva.cfd.openfoam("liquid", "1 bar", "15C", "45C", coefficients=6)
    ran = tool("openfoam", "--phase", "liquid", "--pressure", "1bar", "--from", "15C", "--to", "45C",
               "--coefficients", "6")
    assert ran.returncode == 0, ran.stderr
    assert text == ran.stdout
    assert "CpCoeffs<8>" in text


def test_numbers_are_pascal_and_kelvin(tmp_path):
    out = tmp_path / "thermophysicalProperties"
    assert korva.cfd.openfoam("liquid", 1e5, 288.15, 318.15, output=str(out)) is None
    assert "liquid at 100000 Pa (1 bar), from 288.15 K to 318.15 K" in out.read_text()


@pytest.mark.parametrize("arguments, says, code", [
    (("liquid", "1 bar", "20C", "60C"), "crosses the saturation line", 2),
    (("liquid", 1, "15C", "45C"), "looks like a pressure in bar or MPa", 2),
    (("liquid", "1 bar", "15C", "45C", 9), "take 1 to 8", 2),
])
def test_refusals_raise_the_reason_and_write_nothing(tmp_path, arguments, says, code):
    out = tmp_path / "thermophysicalProperties"
    with pytest.raises(korva.cfd.Refused, match=says) as refused:
        korva.cfd.openfoam(*arguments, output=str(out))
    assert refused.value.code == code
    assert not out.exists()


def test_table_is_the_tools():
    text = korva.cfd.table("1 bar", "20C", "80C", count=7)
    ran = tool("table", "--pressure", "1bar", "--from", "20C", "--to", "80C", "--count", "7")
    assert text == ran.stdout
    assert "saturated vapour" in text
