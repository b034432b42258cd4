"""The saturation table: rows as the functions answer them, published values, and its command."""
import subprocess
import sys

import numpy as np
import pytest

import korva
import korva.tables


def test_columns_are_the_functions_in_each_unit_system():
    for units in range(8):
        table = korva.tables.saturation_table(units)
        t = table["T"]
        assert t.size >= 10
        for field, function in [("P", korva.Psat), ("Vf", korva.Vf), ("Vg", korva.Vg), ("Hf", korva.Hf),
                                ("Hg", korva.Hg), ("Sf", korva.Sf), ("Sg", korva.Sg)]:
            assert np.array_equal(table[field], function(t, units)), (units, field)
        assert np.array_equal(table["latent"], table["Hg"] - table["Hf"])
        assert (table["latent"] > 0).all() and (np.diff(table["P"]) > 0).all()


@pytest.mark.parametrize("units, column, want, rel", [
    # The reference state (saturated liquid at 0 degC) and the published saturation values there.
    (1, "Hf", 200.0, 5e-4),
    (1, "Sf", 1.0, 5e-4),
    (4, "P", 12.46, 5e-4),
    (1, "Vf", 0.0005969, 5e-4),
    (1, "Vg", 0.5683, 5e-4),
    (0, "Hf", 200.0 / 2.326, 5e-4),
    (0, "Sf", 1.0 / 4.1868, 5e-4),
    (0, "Vg", 0.5683 * 16.01846353, 5e-4),
])
def test_row_at_the_reference_state(units, column, want, rel):
    t0 = 32.0 if units == 0 else 0.0
    table = korva.tables.saturation_table(units, start=t0 - 10, stop=t0 + 10, step=10)
    assert list(table["T"]) == [t0 - 10, t0, t0 + 10]
    assert table[column][1] == pytest.approx(want, rel=rel)


def test_rows_include_the_end_and_stay_on_the_grid():
    # 0.1 does not add up to 1.0 in binary; the last row must still be there, and on the grid.
    table = korva.tables.saturation_table(1, start=0, stop=1, step=0.1)
    assert table.size == 11
    assert table["T"][-1] == pytest.approx(1.0, abs=1e-12)
    assert korva.tables.saturation_table(1, start=0, stop=0.95, step=0.1).size == 10


@pytest.mark.parametrize("args, words", [
    (dict(start=-150, stop=0, step=10), "triple point, -108.15 °C"),
    (dict(start=0, stop=200, step=10), "critical point, 168.66 °C"),
    (dict(start=0, stop=50, step=0), "positive temperature step"),
    (dict(start=50, stop=0, step=10), "lower temperature first"),
    (dict(start=float("nan"), stop=50, step=10), "finite"),
])
def test_bad_ranges_are_refused_with_the_reason(args, words):
    with pytest.raises(ValueError, match=words):
        korva.tables.saturation_table(1, **args)


def run(*args):
    return subprocess.run([sys.executable, "-m", "korva.tables", *args], capture_output=True, text=True, check=False)


def test_command_prints_csv_and_markdown_the_function_gives():
    done = run("saturation", "--units", "7", "--from", "200", "--to", "400", "--step", "50", "--digits", "17")
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert lines[0] == ("T (K),P (kPa),Vf (m³/kg),Vg (m³/kg),Hf (kJ/kg),Hg (kJ/kg),Hg-Hf (kJ/kg),"
                        "Sf (kJ/(kg·K)),Sg (kJ/(kg·K))")
    printed = np.array([[float(v) for v in line.split(",")] for line in lines[1:]])
    table = korva.tables.saturation_table(7, 200, 400, 50)
    assert np.array_equal(printed, table.view(np.float64).reshape(table.size, -1))

    done = run("saturation", "--units", "1", "--from", "0", "--to", "20", "--step", "10", "--format", "markdown")
    assert done.returncode == 0, done.stderr
    rows = done.stdout.splitlines()
    assert rows[0].startswith("| T (°C) | P (bar) |") and rows[1].startswith("|---:|")
    assert len(rows) == 5
    table = korva.tables.saturation_table(1, 0, 20, 10)
    for row, want in zip(rows[2:], table):
        cells = [float(cell) for cell in row.strip("| ").split(" | ")]
        # Six significant figures by default.
        assert cells == pytest.approx(list(want), rel=5e-6)


def test_command_refuses_a_range_beyond_saturation():
    done = run("saturation", "--units", "0", "--from", "0", "--to", "400", "--step", "50")
    assert done.returncode == 2
    assert "critical point, 335.588 °F" in done.stderr
