"""korva.constants: the published constants, the equation's own critical point and the range, in every unit system."""
import pickle

import numpy as np
import pytest

import korva

# As published with the equation (molar mass, critical and triple points), and the equation's range:
# 165-1000 K, published to 500 K, up to 50 MPa, published to 6.24 mol/dm³ (docs/states.md).
PUBLISHED_K_KPA = {
    "molar_mass": 316.0444,
    "T_critical": 441.81,
    "P_critical": 1869.0,
    "D_critical": 1.92 * 316.0444,
    "T_triple": 165.0,
    "P_triple": 0.000231453352054,
    "T_min": 165.0,
    "T_max_published": 500.0,
    "T_max": 1000.0,
    "P_max": 50000.0,
    "D_max_published": 6.24 * 316.0444,
}


def test_published_constants_and_range_in_kelvin_and_kpa():
    c = korva.constants(korva.K_KPA_KJ)
    for name, value in PUBLISHED_K_KPA.items():
        assert getattr(c, name) == pytest.approx(value, rel=1e-15), name


def test_the_equations_critical_point_lies_just_above_the_published_one():
    # About 15 µK and 0.027 kPa above, and 0.0005 % less dense (docs/states.md).
    c = korva.constants(7)
    assert 5e-6 < c.T_critical_equation - c.T_critical < 5e-5
    assert 0.01 < c.P_critical_equation - c.P_critical < 0.05
    assert -1e-5 < c.D_critical_equation / c.D_critical - 1 < 0
    # The equation's own saturation line ends there, at that pressure.
    end = korva.saturation(7, T=np.array([c.T_critical_equation, c.T_critical_equation + 1e-7]))
    assert end["P"][0] == pytest.approx(c.P_critical_equation, rel=1e-12) and np.isnan(end["P"][1])


@pytest.mark.parametrize("code", range(8))
def test_every_unit_system_converts_as_the_workbook_does(code):
    c = korva.constants(code)
    # The workbook's saturation functions answer the triple and critical points beyond the saturation line.
    workbook = {"T_triple": korva.Tsat(-1e30, code), "T_critical": korva.Tsat(1e30, code),
                "P_triple": korva.Psat(-1e30, code), "P_critical": korva.Psat(1e30, code)}
    for name, expected in workbook.items():
        assert getattr(c, name) == pytest.approx(expected, rel=1e-12, abs=1e-12), name
    # Density by the definitions of the pound and the foot where the energy unit is the Btu.
    per_kg_m3 = 0.3048**3 / 0.45359237 if c.D_critical.unit == "lb/ft³" else 1.0
    assert c.D_critical == pytest.approx(1.92 * 316.0444 * per_kg_m3, rel=1e-14)
    symbols = korva.UNIT_SYMBOLS[code]
    for name in korva.FluidConstants._fields:
        value = getattr(c, name)
        assert isinstance(value, float) and value.description, name
        quantity = {"T": "temperature", "P": "pressure"}.get(name[0])
        if quantity:
            assert value.unit == symbols[quantity], name
    assert c.molar_mass == 316.0444 and c.molar_mass.unit == "g/mol"
    assert pickle.loads(pickle.dumps(c)) == c


def test_a_unit_code_outside_0_7_is_refused():
    for bad in (8, -1, 1.0, True, "7"):
        with pytest.raises(ValueError, match="0-7"):
            korva.constants(bad)


def test_the_readmes_table_shows_the_constants_as_the_package_gives_them():
    from conftest import ROOT

    rows = {}
    for line in (ROOT / "README.md").read_text(encoding="utf-8").splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) == 4 and cells[0].strip("`") in korva.FluidConstants._fields:
            rows[cells[0].strip("`")] = (float(cells[1]), cells[2])
    c = korva.constants(7)
    assert set(rows) == set(korva.FluidConstants._fields)
    for name, (value, unit) in rows.items():
        assert (value, unit) == (getattr(c, name), getattr(c, name).unit), name


def test_the_unit_symbols_cover_every_property():
    # Each property by the words its help gives, in every unit system, with the unit its functions answer in.
    for code, symbols in korva.UNIT_SYMBOLS.items():
        assert symbols == {p.help: p.units[code] for p in korva.properties()}, code
        # The constants agree: the critical density in the unit of density.
        assert korva.constants(code).D_critical.unit == symbols["density"]
    assert len({p.help for p in korva.properties()}) == len(korva.properties())
