"""States for the property functions' tests, in the units of every unit code.

The unit codes' units and the conversions below are written from the units'
definitions (1 ft = 0.3048 m, 1 lb = 0.45359237 kg, standard gravity
9.80665 m/s², IT Btu = 1055.05585262 J, IT calorie = 4.1868 J, 1 h = 3600 s,
°F = 1.8 K - 459.67, °C = K - 273.15, 1 atm = 14.696 psi for psig), not from
the package, so that a test can check the package's conversions against them.
"""
import numpy as np

import korva
import property_list

FOOT = 0.3048  # m
POUND = 0.45359237  # kg
GRAVITY = 9.80665  # m/s²
BTU = 1055.05585262  # J
CALORIE = 4.1868  # J
HOUR = 3600.0  # s
PSI = POUND * GRAVITY / (0.0254 * 0.0254) / 1000.0  # kPa in one lbf/in²
ATMOSPHERE_PSI = 14.696

# Each code's temperature, pressure and energy units: the codes' meaning as the workbook documents it.
CODE_UNITS = {
    0: ("degF", "psia", "Btu"),
    1: ("degC", "bar", "kJ"),
    2: ("degF", "psig", "Btu"),
    3: ("K", "MPa", "kJ"),
    4: ("degC", "kPa", "kJ"),
    5: ("degC", "bar", "kcal"),
    6: ("degC", "kgf/cm2", "kcal"),
    7: ("K", "kPa", "kJ"),
}
KPA_PER = {"psia": PSI, "psig": PSI, "bar": 100.0, "MPa": 1000.0, "kgf/cm2": GRAVITY * 10.0, "kPa": 1.0}
KELVIN_PER_DEGREE = {"degF": 1.0 / 1.8, "degC": 1.0, "K": 1.0}


def temperature_in(code, kelvin):
    unit = CODE_UNITS[code][0]
    return {"degF": kelvin * 1.8 - 459.67, "degC": kelvin - 273.15, "K": kelvin}[unit]


def pressure_in(code, kpa):
    unit = CODE_UNITS[code][1]
    return kpa / KPA_PER[unit] - (ATMOSPHERE_PSI if unit == "psig" else 0.0)


def factor_from_si(code, quantity):
    """What one unit of `quantity` in the engine's SI-based units (kPa, kJ/kg, kJ/(kg K), kg/m³, m³/kg,
    m/s, Pa s, m²/s, W/(m K), N/m, K/kPa, 1/kPa, 1/K, kPa/(kg/m³)², kPa/K²) is in the units of `code`; temperatures and
    absolute pressures are converted by temperature_in and pressure_in instead."""
    degree, pressure, energy = CODE_UNITS[code]
    kelvin = KELVIN_PER_DEGREE[degree]
    kpa = KPA_PER[pressure]
    english = energy == "Btu"
    per_kj = {"Btu": 1000.0 / BTU, "kJ": 1.0, "kcal": 1.0 / CALORIE}[energy]
    per_kg = POUND if english else 1.0
    return {
        "enthalpy": per_kj * per_kg,
        "entropy": per_kj * per_kg * kelvin,
        "density": FOOT**3 / POUND if english else 1.0,
        "volume": POUND / FOOT**3 if english else 1.0,
        "speed": 1.0 / FOOT if english else 1.0,
        "viscosity": {"Btu": FOOT * HOUR / POUND, "kJ": 1.0, "kcal": HOUR}[energy],
        "diffusivity": {"Btu": HOUR / FOOT**2, "kJ": 1.0, "kcal": HOUR}[energy],
        "conductivity": {"Btu": HOUR * FOOT / BTU * kelvin, "kJ": 1.0, "kcal": HOUR / (1000.0 * CALORIE)}[energy],
        "surface tension": FOOT / (POUND * GRAVITY) if english else 1.0,
        "Joule-Thomson": kpa / kelvin,
        "per pressure": kpa,
        "per temperature": kelvin,
        "pressure per density squared": (POUND / FOOT**3) ** 2 / kpa if english else 1.0 / kpa,
        "pressure per temperature squared": kelvin**2 / kpa,
        "number": 1.0,
    }[quantity]


# What each of the list's quantities measures, as the tests convert it; which
# property has which quantity is the list's own column.
BY_LIST_QUANTITY = {
    "Temperature": "temperature", "Pressure": "pressure", "Density": "density", "SpecificVolumeOfMolarDensity": "volume",
    "Enthalpy": "enthalpy", "Entropy": "entropy", "SpeedOfSound": "speed", "CompressibilityFactor": "number",
    "Fraction": "number", "JouleThomson": "Joule-Thomson", "PerPressure": "per pressure",
    "PerTemperature": "per temperature", "Viscosity": "viscosity", "Diffusivity": "diffusivity",
    "Conductivity": "conductivity", "SurfaceTension": "surface tension",
    "PressurePerDensitySquared": "pressure per density squared",
    "PressurePerTemperatureSquared": "pressure per temperature squared",
}
QUANTITY = {p.name: BY_LIST_QUANTITY[p.quantity] for p in property_list.properties()}


def in_units(code, name, si_value):
    """A property's value in the engine's SI-based units (K, kPa, ...) in the units of `code`."""
    quantity = QUANTITY[name]
    if quantity == "temperature":
        return temperature_in(code, si_value)
    if quantity == "pressure":
        return pressure_in(code, si_value)
    return si_value * factor_from_si(code, quantity)


# Liquid, vapour, supercritical and extrapolated (above 500 K) states, and
# saturated liquid, mixtures and saturated vapour, from the triple point to near the critical point.
KELVIN = np.array([170.0, 230.0, 290.0, 350.0, 420.0, 441.0, 460.0, 600.0, 990.0])
KPA = np.array([0.5, 50.0, 800.0, 3000.0, 12000.0, 45000.0])
SATURATION_KELVIN = np.array([170.0, 250.0, 350.0, 430.0])
FRACTIONS = np.array([0.0, 0.4, 1.0])
# Inputs that give no state, appended to every input.
HOSTILE = np.array([np.nan, np.inf, -np.inf, -1.0, 0.0, 1e300])


def inputs_in_units(code):
    """Every input letter's values (each input of korva.input_pairs()) for the states above in the
    units of `code`, element by element the same states, then HOSTILE."""
    t, p = (g.ravel() for g in np.meshgrid(KELVIN, KPA, indexing="ij"))
    ts, x = (g.ravel() for g in np.meshgrid(SATURATION_KELVIN, FRACTIONS, indexing="ij"))
    single = korva.state(code, T=temperature_in(code, t), P=pressure_in(code, p))
    saturated = korva.state(code, T=temperature_in(code, ts), X=x)
    return {letter: np.concatenate([single[letter], saturated[letter], HOSTILE])
            for letter in {i.letter for pair in korva.input_pairs() for i in (pair.first, pair.second)}}
