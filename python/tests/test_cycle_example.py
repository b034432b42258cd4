"""The Rankine cycle example (examples/rankine_cycle.py and its Calc workbook)."""
import pathlib
import sys

import pytest

import korva

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import rankine_cycle  # noqa: E402  pylint: disable=wrong-import-position


def test_the_committed_workbook_is_what_the_rows_write(tmp_path):
    written = tmp_path / "rankine-cycle.fods"
    rankine_cycle.write_fods(written)
    assert written.read_text(encoding="utf-8") == (EXAMPLES / "rankine-cycle.fods").read_text(encoding="utf-8"), \
        "examples/rankine-cycle.fods is stale: run examples/rankine_cycle.py --fods examples/rankine-cycle.fods"


def test_the_cycle_obeys_the_first_and_second_laws():
    v = rankine_cycle.compute(korva)
    # The isentropic pump on a nearly incompressible liquid: v dp, m³/kg times kPa (1 bar = 100 kPa).
    assert v["h2s"] - v["h1"] == pytest.approx(v["v1"] * (v["p2"] - v["p1"]) * 100.0, rel=0.02)
    assert v["balance"] == pytest.approx(0.0, abs=1e-9)
    assert 0 < v["efficiency"] < v["carnot"]
    # The expansion from saturated vapour ends superheated for this fluid, and
    # the irreversible turbine ends hotter and at higher entropy than the ideal one.
    assert v["superheat_4"] > 0
    assert v["s4"] > v["s3"]
    assert v["t4"] > korva.TofPH(v["p1"], v["h4s"], 1)
    assert v["t_cond"] < v["t2"] < v["t_cond"] + 2.0
