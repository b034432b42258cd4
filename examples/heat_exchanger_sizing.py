#!/usr/bin/python3
"""Sizing a liquid cooler tube, worked with the property functions.

    PYTHONPATH=build/py/python /usr/bin/python3 examples/heat_exchanger_sizing.py            # the sizing, printed
    PYTHONPATH=build/py/python /usr/bin/python3 examples/heat_exchanger_sizing.py --fods F   # writes the Calc workbook

The fluid, liquid at 10 bar, is cooled from 80 °C to 40 °C inside a smooth
tube by a coolant held at 20 °C (an evaporating refrigerant, or ample water),
whose side is given as a heat-transfer coefficient on the tube's inside area;
the wall is thin. Unit code 1 (°C, bar, kJ/kg; the transport properties in
Pa·s and W/(m·K)). The steps:

- the duty from the enthalpies at inlet and outlet, m (h_in - h_out);
- the properties at the mean bulk temperature: density, cp, viscosity,
  thermal conductivity, Prandtl number;
- the Reynolds number, the Petukhov friction factor and the Gnielinski
  correlation for the Nusselt number (Dittus-Boelter beside it for
  comparison), the inside heat-transfer coefficient Nu lambda / d and the
  overall coefficient;
- the log-mean temperature difference, the area and the tube length, and
  the pressure drop f (L/d) rho u^2 / 2.

The workbook (examples/heat-exchanger-sizing.fods) and the printout come from
the one list of rows below, as in examples/rankine_cycle.py.
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import worked_workbook  # noqa: E402  (rows to values and to the Calc workbook)

UNITS = 1
# The Calc functions the formulas call.
FUNCTIONS = ("TOF", "HOF", "DOF", "CPOF", "MUOF", "LAMBDAOF", "PROF")

# (key, what, value, unit)
INPUTS = [
    ("p", "pressure of the liquid", 10.0, "bar"),
    ("t_in", "inlet temperature", 80.0, "°C"),
    ("t_out", "outlet temperature", 40.0, "°C"),
    ("m", "mass flow through the tube", 0.25, "kg/s"),
    ("d", "tube inside diameter", 0.016, "m"),
    ("t_c", "coolant temperature, constant", 20.0, "°C"),
    ("h_o", "coolant-side coefficient, on the inside area", 3000.0, "W/(m²·K)"),
]


def petukhov_friction(re):
    """Darcy friction factor of a smooth tube, (0.790 ln Re - 1.64)^-2, 3e3 < Re < 5e6."""
    return 1.0 / (0.79 * math.log(re) - 1.64) ** 2


def gnielinski(re, pr):
    """Nusselt number of turbulent flow in a tube, Gnielinski: 3e3 < Re < 5e6, 0.5 < Pr < 2000."""
    f = petukhov_friction(re)
    return (f / 8) * (re - 1000) * pr / (1 + 12.7 * math.sqrt(f / 8) * (pr ** (2 / 3) - 1))


def dittus_boelter(re, pr):
    """Nusselt number of a fluid being cooled, Dittus-Boelter: 0.023 Re^0.8 Pr^0.3, Re > 1e4."""
    return 0.023 * re ** 0.8 * pr ** 0.3


def rows(k):
    """(key, what, unit, Calc formula with {key} for cells, Python value) for each computed row.

    `k` is the korva module; values are computed in order, so a row may use the ones above it.
    """
    return [
        ("the liquid stays liquid",),
        ("t_sat", "saturation temperature at p", "°C", 'TOF("PX";{p};0;1)', lambda v: k.T_PX(v["p"], 0.0, UNITS)),
        ("subcooling", "subcooling at the inlet", "K", "{t_sat}-{t_in}", lambda v: v["t_sat"] - v["t_in"]),
        ("duty, from the enthalpies",),
        ("h_in", "enthalpy at the inlet", "kJ/kg", 'HOF("TP";{t_in};{p};1)',
         lambda v: k.H_TP(v["t_in"], v["p"], UNITS)),
        ("h_out", "enthalpy at the outlet", "kJ/kg", 'HOF("TP";{t_out};{p};1)',
         lambda v: k.H_TP(v["t_out"], v["p"], UNITS)),
        ("duty", "heat duty m (h_in - h_out)", "kW", "{m}*({h_in}-{h_out})", lambda v: v["m"] * (v["h_in"] - v["h_out"])),
        ("properties at the mean bulk temperature",),
        ("t_mean", "mean bulk temperature", "°C", "({t_in}+{t_out})/2", lambda v: (v["t_in"] + v["t_out"]) / 2),
        ("rho", "density", "kg/m³", 'DOF("TP";{t_mean};{p};1)', lambda v: k.D_TP(v["t_mean"], v["p"], UNITS)),
        ("cp", "isobaric heat capacity", "kJ/(kg·K)", 'CPOF("TP";{t_mean};{p};1)',
         lambda v: k.Cp_TP(v["t_mean"], v["p"], UNITS)),
        ("mu", "viscosity", "Pa·s", 'MUOF("TP";{t_mean};{p};1)', lambda v: k.Mu_TP(v["t_mean"], v["p"], UNITS)),
        ("lambda", "thermal conductivity", "W/(m·K)", 'LAMBDAOF("TP";{t_mean};{p};1)',
         lambda v: k.Lambda_TP(v["t_mean"], v["p"], UNITS)),
        ("pr", "Prandtl number", "-", 'PROF("TP";{t_mean};{p};1)', lambda v: k.Pr_TP(v["t_mean"], v["p"], UNITS)),
        ("flow",),
        ("area", "flow area π d²/4", "m²", "PI()*{d}^2/4", lambda v: math.pi * v["d"] ** 2 / 4),
        ("u", "mean velocity m / (ρ area)", "m/s", "{m}/({rho}*{area})", lambda v: v["m"] / (v["rho"] * v["area"])),
        ("re", "Reynolds number ρ u d / μ", "-", "{rho}*{u}*{d}/{mu}", lambda v: v["rho"] * v["u"] * v["d"] / v["mu"]),
        ("heat transfer inside the tube",),
        ("f", "Darcy friction factor (Petukhov), 1/(0.79 ln Re - 1.64)²", "-", "1/(0.79*LN({re})-1.64)^2",
         lambda v: petukhov_friction(v["re"])),
        ("nu", "Nusselt number (Gnielinski)", "-", "({f}/8)*({re}-1000)*{pr}/(1+12.7*SQRT({f}/8)*({pr}^(2/3)-1))",
         lambda v: gnielinski(v["re"], v["pr"])),
        ("nu_db", "Nusselt number (Dittus-Boelter, cooled), for comparison", "-", "0.023*{re}^0.8*{pr}^0.3",
         lambda v: dittus_boelter(v["re"], v["pr"])),
        ("h_i", "inside coefficient Nu λ / d", "W/(m²·K)", "{nu}*{lambda}/{d}",
         lambda v: v["nu"] * v["lambda"] / v["d"]),
        ("u_overall", "overall coefficient 1/(1/h_i + 1/h_o)", "W/(m²·K)", "1/(1/{h_i}+1/{h_o})",
         lambda v: 1 / (1 / v["h_i"] + 1 / v["h_o"])),
        ("size",),
        ("dt_lm", "log-mean temperature difference", "K",
         "(({t_in}-{t_c})-({t_out}-{t_c}))/LN(({t_in}-{t_c})/({t_out}-{t_c}))",
         lambda v: ((v["t_in"] - v["t_c"]) - (v["t_out"] - v["t_c"])) / math.log((v["t_in"] - v["t_c"]) / (v["t_out"] - v["t_c"]))),
        ("a_i", "inside area duty / (U ΔT_lm)", "m²", "{duty}*1000/({u_overall}*{dt_lm})",
         lambda v: v["duty"] * 1000 / (v["u_overall"] * v["dt_lm"])),
        ("length", "tube length a_i / (π d)", "m", "{a_i}/(PI()*{d})", lambda v: v["a_i"] / (math.pi * v["d"])),
        ("dp", "pressure drop f (L/d) ρ u²/2", "bar", "{f}*{length}/{d}*{rho}*{u}^2/2/100000",
         lambda v: v["f"] * v["length"] / v["d"] * v["rho"] * v["u"] ** 2 / 2 / 100000),
        ("check",),
        ("duty_cp", "duty m cp (t_in - t_out), cp at the mean", "kW", "{m}*{cp}*({t_in}-{t_out})",
         lambda v: v["m"] * v["cp"] * (v["t_in"] - v["t_out"])),
    ]


def compute(k, inputs=None):
    """Every key's value, inputs included, as the Python package computes them."""
    return worked_workbook.compute(INPUTS, rows(k), inputs)


def write_fods(path):
    worked_workbook.write_fods(
        path, title="Sizing a liquid cooler tube, KORVA-583 fluid (unit code 1: °C, bar, kJ/kg, Pa·s, W/(m·K))",
        note="Change the inputs in column C; every other value is a formula of the property functions. "
             "Column E shows the formula.",
        sheet="Liquid cooler", inputs=INPUTS, rows=rows(None), functions=FUNCTIONS)


def main():
    worked_workbook.main("heat_exchanger_sizing", __doc__.splitlines()[0], "sizing", INPUTS, rows, compute, write_fods)


if __name__ == "__main__":
    main()
