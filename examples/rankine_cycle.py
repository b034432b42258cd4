#!/usr/bin/python3
"""A simple Rankine cycle of the fluid, worked with the worksheet functions.

    PYTHONPATH=build/py/python /usr/bin/python3 examples/rankine_cycle.py            # the cycle, printed
    PYTHONPATH=build/py/python /usr/bin/python3 examples/rankine_cycle.py --fods F   # writes the Calc workbook

The workbook (examples/rankine-cycle.fods) and the printout come from the one
list of rows below: each row has the Calc formula and the same step in
Python, so the Calc end-to-end test can recalculate the workbook and compare
every cell with what the Python package computes.

Cycle, unit code 1 (degC, bar, kJ/kg, kJ/(kg K)): 1 saturated liquid leaves
the condenser; 2 the pump raises it to the evaporating pressure; 3 saturated
vapour leaves the evaporator; 4 the turbine expands it to the condensing
pressure. Pump and turbine have isentropic efficiencies.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import worked_workbook  # noqa: E402  (rows to values and to the Calc workbook)

UNITS = 1
# The Calc functions the formulas call.
FUNCTIONS = ("PSAT", "TSAT", "VF", "VG", "HF", "HG", "SF", "SG", "HOFPS", "TOFPH", "TOFPS", "SOFTP", "HOFTP")

# (key, what, value, unit)
INPUTS = [
    ("t_cond", "condensing temperature", 40.0, "°C"),
    ("t_evap", "evaporating temperature", 140.0, "°C"),
    ("eta_pump", "pump isentropic efficiency", 0.7, "-"),
    ("eta_turbine", "turbine isentropic efficiency", 0.8, "-"),
    ("mass_flow", "mass flow", 10.0, "kg/s"),
]


def rows(k):
    """(key, what, unit, Calc formula with {key} for cells, Python value) for each computed row.

    `k` is the korva module; values are computed in order, so a row may use the ones above it.
    """
    return [
        ("state 1: pump inlet, saturated liquid",),
        ("p1", "pressure", "bar", "PSAT({t_cond};1)", lambda v: k.Psat(v["t_cond"], UNITS)),
        ("h1", "enthalpy", "kJ/kg", "HF({t_cond};1)", lambda v: k.Hf(v["t_cond"], UNITS)),
        ("s1", "entropy", "kJ/(kg·K)", "SF({t_cond};1)", lambda v: k.Sf(v["t_cond"], UNITS)),
        ("v1", "specific volume", "m³/kg", "VF({t_cond};1)", lambda v: k.Vf(v["t_cond"], UNITS)),
        ("state 2: pump outlet, compressed liquid",),
        ("p2", "pressure", "bar", "PSAT({t_evap};1)", lambda v: k.Psat(v["t_evap"], UNITS)),
        ("h2s", "enthalpy after an isentropic pump", "kJ/kg", "HOFPS({p2};{s1};1)",
         lambda v: k.HofPS(v["p2"], v["s1"], UNITS)),
        ("h2", "enthalpy", "kJ/kg", "{h1}+({h2s}-{h1})/{eta_pump}",
         lambda v: v["h1"] + (v["h2s"] - v["h1"]) / v["eta_pump"]),
        ("t2", "temperature", "°C", "TOFPH({p2};{h2};1)", lambda v: k.TofPH(v["p2"], v["h2"], UNITS)),
        ("s2", "entropy", "kJ/(kg·K)", "SOFTP({t2};{p2};1)", lambda v: k.SofTP(v["t2"], v["p2"], UNITS)),
        ("state 3: turbine inlet, saturated vapour",),
        ("h3", "enthalpy", "kJ/kg", "HG({t_evap};1)", lambda v: k.Hg(v["t_evap"], UNITS)),
        ("s3", "entropy", "kJ/(kg·K)", "SG({t_evap};1)", lambda v: k.Sg(v["t_evap"], UNITS)),
        ("v3", "specific volume", "m³/kg", "VG({t_evap};1)", lambda v: k.Vg(v["t_evap"], UNITS)),
        ("state 4: turbine outlet",),
        ("h4s", "enthalpy after an isentropic turbine", "kJ/kg", "HOFPS({p1};{s3};1)",
         lambda v: k.HofPS(v["p1"], v["s3"], UNITS)),
        ("h4", "enthalpy", "kJ/kg", "{h3}-{eta_turbine}*({h3}-{h4s})",
         lambda v: v["h3"] - v["eta_turbine"] * (v["h3"] - v["h4s"])),
        ("t4", "temperature", "°C", "TOFPH({p1};{h4};1)", lambda v: k.TofPH(v["p1"], v["h4"], UNITS)),
        ("s4", "entropy", "kJ/(kg·K)", "SOFTP({t4};{p1};1)", lambda v: k.SofTP(v["t4"], v["p1"], UNITS)),
        ("superheat_4", "superheat at the turbine outlet", "K", "{t4}-TSAT({p1};1)",
         lambda v: v["t4"] - k.Tsat(v["p1"], UNITS)),
        ("cycle",),
        ("w_pump", "pump work", "kJ/kg", "{h2}-{h1}", lambda v: v["h2"] - v["h1"]),
        ("w_turbine", "turbine work", "kJ/kg", "{h3}-{h4}", lambda v: v["h3"] - v["h4"]),
        ("w_net", "net work", "kJ/kg", "{w_turbine}-{w_pump}", lambda v: v["w_turbine"] - v["w_pump"]),
        ("q_in", "heat input (evaporator)", "kJ/kg", "{h3}-{h2}", lambda v: v["h3"] - v["h2"]),
        ("q_out", "heat rejected (condenser)", "kJ/kg", "{h4}-{h1}", lambda v: v["h4"] - v["h1"]),
        ("efficiency", "thermal efficiency, w_net / q_in", "-", "{w_net}/{q_in}", lambda v: v["w_net"] / v["q_in"]),
        ("carnot", "Carnot efficiency between the two temperatures", "-",
         "1-({t_cond}+273.15)/({t_evap}+273.15)", lambda v: 1 - (v["t_cond"] + 273.15) / (v["t_evap"] + 273.15)),
        ("power", "net power", "kW", "{mass_flow}*{w_net}", lambda v: v["mass_flow"] * v["w_net"]),
        ("heat", "heat input", "kW", "{mass_flow}*{q_in}", lambda v: v["mass_flow"] * v["q_in"]),
        ("balance", "energy balance q_in - q_out - w_net", "kJ/kg", "{q_in}-{q_out}-{w_net}",
         lambda v: v["q_in"] - v["q_out"] - v["w_net"]),
    ]


def compute(k, inputs=None):
    """Every key's value, inputs included, as the Python package computes them."""
    return worked_workbook.compute(INPUTS, rows(k), inputs)


def write_fods(path):
    worked_workbook.write_fods(
        path, title="Rankine cycle of the KORVA-583 fluid (unit code 1: °C, bar, m³/kg, kJ/kg, kJ/(kg·K))",
        note="Change the inputs in column C; every other value is a formula of the add-in's functions. "
             "Column E shows the formula.",
        sheet="Rankine cycle", inputs=INPUTS, rows=rows(None), functions=FUNCTIONS)


def main():
    worked_workbook.main("rankine_cycle", __doc__.splitlines()[0], "cycle", INPUTS, rows, compute, write_fods)


if __name__ == "__main__":
    main()
