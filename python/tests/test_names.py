"""Public names: no two differ only in case, every argument may be named, and the old names say where they went."""
import importlib
import pkgutil

import numpy as np
import pytest

import korva
from conftest import bits


def public_names():
    """Every public name of the package and of its public submodules, as `korva.x.y`."""
    names = [f"korva.{name}" for name in dir(korva) if not name.startswith("_")]
    for module in pkgutil.iter_modules(korva.__path__):
        if module.name.startswith("_") or module.name == "charts":
            continue
        submodule = importlib.import_module(f"korva.{module.name}")
        names += [f"korva.{module.name}.{name}" for name in dir(submodule) if not name.startswith("_")]
    return names


def test_no_two_public_names_differ_only_in_case():
    seen = {}
    for name in public_names():
        short = name.rsplit(".", 1)[1]
        seen.setdefault(short.lower(), set()).add(short)
    clashes = {key: names for key, names in seen.items() if len(names) > 1}
    assert not clashes, clashes
    # The worksheet functions and the property ufuncs are both public, so the check above reached them.
    assert {"HofTP", "H_TP", "Cp_PH", "CpOf"} <= {name.rsplit(".", 1)[1] for name in public_names()}


# (old name, the property ufunc it became, the worksheet function it was a case away from)
RENAMED = [
    ("HOfTP", "H_TP", "HofTP"),
    ("VOfTP", "V_TP", "VofTP"),
    ("TOfPH", "T_PH", "TofPH"),
    ("CpOfPH", "Cp_PH", None),
    ("SigmaOfTX", "Sigma_TX", None),
]


@pytest.mark.parametrize("old, new, workbook", RENAMED)
def test_the_old_ufunc_names_say_where_the_function_went(old, new, workbook):
    with pytest.raises(AttributeError) as raised:
        getattr(korva, old)
    message = str(raised.value)
    assert f"korva.{new}" in message and callable(getattr(korva, new))
    assert (f"korva.{workbook}" in message) == (workbook is not None), message


def test_every_old_ufunc_name_is_refused():
    suffix = korva.properties()[0].function[len(korva.properties()[0].name):]
    for p in korva.properties():
        for pair, new in zip(korva.input_pairs(), p.ufuncs):
            with pytest.raises(AttributeError, match=f"korva.{new}"):
                getattr(korva, p.name + suffix + pair.code)


def test_the_two_families_are_the_workbooks_fixed_solver_and_the_converged_engine(addin):
    # 25 °C, 10 bar: HofTP keeps the add-in's number (227.67327315967802); H_TP is the engine's, as
    # korva.state solves it, 1.3e-6 kJ/kg away.
    assert bits(korva.HofTP(25.0, 10.0, 1)) == addin.bits("HofTP", [[25.0], [10.0]], 1)[0]
    assert bits(korva.H_TP(25.0, 10.0, 1)) == bits(korva.state(1, T=25.0, P=10.0)["H"])
    assert 1e-7 < abs(korva.H_TP(25.0, 10.0, 1) - korva.HofTP(25.0, 10.0, 1)) < 1e-5


def test_property_ufuncs_take_their_arguments_by_name():
    p, h = np.array([10.0, 20.0]), np.array([250.0, 300.0])
    expected = korva.Cp_PH(p, h, 1)
    for got in (korva.Cp_PH(P=p, H=h, units=1), korva.Cp_PH(H=h, units=1, P=p), korva.Cp_PH(p, h, units=1),
                korva.CpOf("PH", p, h, units=1)):
        assert np.array_equal(got, expected, equal_nan=True)


def test_the_outcome_function_moved_beside_the_outcome_class_and_still_answers():
    assert "outcome" not in dir(korva) and "Outcome" in dir(korva)
    with pytest.warns(DeprecationWarning, match="korva.outcome_of"):
        old = korva.outcome
    assert old is korva.outcome_of


def test_the_public_names_are_the_packages_own():
    """dir(korva) shows what the package offers (its __all__ and its public submodules), not the modules it
    imports for itself; and every name of __all__ is there."""
    submodules = {module.name for module in pkgutil.iter_modules(korva.__path__) if not module.name.startswith("_")}
    public = {name for name in dir(korva) if not name.startswith("_")}
    assert public - set(korva.__all__) - submodules == set()
    assert set(korva.__all__) <= set(dir(korva))
    assert all(not isinstance(getattr(korva, name), type(pkgutil)) for name in public - submodules)
