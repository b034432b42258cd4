/*
 * Turns a FluidFit into text: a solver dictionary with the fit's stated errors and reference notes
 * as comments, a CSV of the coefficients, and three fixed constant files for a fluid region. Each
 * writer builds one string by appending in file order and returns it without touching disk.
 * Coefficients go through exactNumber so they read back bit for bit. The properties array is read
 * by position: index 0 density, 1 cp, 2 viscosity, 3 conductivity.
 */
#include "cfd/openfoam_files.h"

#include <cmath>
#include <cstdio>

namespace korva::cfd {

namespace {

// snprintf truncates at the 64-byte buffer instead of overrunning it; the widest pattern used
// here, "%.17g", fits well inside.
std::string number(const char* pattern, double x) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, x);
    return text;
}

// Only thermophysicalProperties starts with this banner, which quotes the command verbatim on its
// own line; the three fixed files carry just the FoamFile block.
std::string header(const char* location, const char* object, const std::string& command) {
    return "/*--------------------------------*- C++ -*----------------------------------*\\\n"
           "  Written by korva-cfd from the KORVA-583 property engine:\n"
           "  " + command + "\n"
           "\\*---------------------------------------------------------------------------*/\n"
           "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n"
           "    location    \"" + location + "\";\n    object      " + object + ";\n}\n\n";
}

// All eight coefficients are written, unused ones as zeros, as "( c0 c1 ... c7 )" to match the <8>
// lists below.
std::string coefficientList(const Coefficients& c) {
    std::string text = "(";
    for (const double x : c) {
        text += " " + exactNumber(x);
    }
    return text + " )";
}

// Celsius appears only in comments, at six significant digits: 373.15 K prints as "100".
std::string celsiusText(double T_K) { return number("%.6g", T_K - 273.15); }

}  // namespace

// Zero, including -0.0 since it compares equal, is written as "0"; any other value gets 17
// significant digits, enough for every double to parse back to itself.
std::string exactNumber(double x) { return x == 0 ? "0" : number("%.17g", x); }

std::string thermophysicalProperties(const FluidFit& fit, const std::string& command) {
    const FitRequest& r = fit.request;
    const auto& p = fit.properties;
    std::string t = header("constant", "thermophysicalProperties", command);
    t += "// KORVA-583, " + std::string(phaseText(r.phase)) + " at " + number("%.9g", r.p_Pa) + " Pa (" +
         number("%.6g", r.p_Pa / 1e5) + " bar), from " + number("%.6g", r.lower_K) + " K to " +
         number("%.6g", r.upper_K) + " K (" + celsiusText(r.lower_K) + " to " + celsiusText(r.upper_K) +
         " degC).\n";
    // saturation_K is NaN above the critical pressure, so no boiling line is written there.
    if (std::isfinite(fit.saturation_K)) {
        t += "// At this pressure the fluid boils at " + number("%.6g", fit.saturation_K) + " K (" +
             celsiusText(fit.saturation_K) + " degC).\n";
    }
    t += "//\n// Largest relative error against the engine over the range: checked at " + std::to_string(densePoints) +
         " evenly spaced\n// temperatures, each polynomial evaluated as the solver evaluates it, plus a bound on "
         "the\n// rounding of that evaluation in doubles; stated with a quarter's margin, rounded up:\n";
    // Names are padded to eight columns so the stated errors line up; this needs each name to be
    // at most eight characters long.
    for (const PropertyFit& f : p) {
        t += "//   " + std::string(f.name) + std::string(8 - std::string(f.name).size(), ' ') + number("%.2g", f.stated) +
             "   (" + f.unit + ")\n";
    }
    t += "//   h       " + number("%.2g", fit.enthalpyStated) +
         " J/kg, absolute, in h(T) - h(T') for any T, T' of the range (h is the integral of Cp)\n";
    t += "// Polynomials in T in K with " + std::to_string(r.coefficients) +
         " coefficients, padded with zeros to eight; SI units.\n";
    t += std::string("// Fit: ") + fitMethod + ".\n";
    t += "//\n// Enthalpy: the solver's sensible h is zero at 298.15 K. Our h (the engine's reference:\n"
         "// 200 kJ/kg and 1 kJ/(kg K) for the saturated liquid at 0 degC) is the solver's h + Hf, and\n"
         "// our s is the solver's s + Sf (Hf, Sf below, in J/kg and J/(kg K)). Hf and Sf change no\n"
         "// field of a run without reactions.\n";
    // compressibility is in 1/Pa: times 1e3 gives per kPa and times 100 a percentage, so 4.5e-10
    // 1/Pa prints as 4.5e-05 %.
    t += "// Density depends on T only: at " + number("%.6g", r.p_Pa / 1e5) +
         " bar. Over the range the true density changes by up to\n// " +
         number("%.2g", fit.compressibility * 1e3 * 100) +
         " % per kPa of pressure change (isothermal compressibility), which this model leaves out.\n\n";
    t += "thermoType\n{\n    type            heRhoThermo;\n    mixture         pureMixture;\n"
         "    transport       polynomial;\n    thermo          hPolynomial;\n    equationOfState icoPolynomial;\n"
         "    specie          specie;\n    energy          sensibleEnthalpy;\n}\n\n";
    // The blocks follow the thermoType above: density into the equation of state, cp with Hf and
    // Sf into thermodynamics, viscosity and conductivity into transport.
    t += "mixture\n{\n    specie\n    {\n        molWeight       " + number("%.10g", fit.molarMass) + ";\n    }\n";
    t += "    equationOfState\n    {\n        rhoCoeffs<8>    " + coefficientList(p[0].coefficients) + ";\n    }\n";
    t += "    thermodynamics\n    {\n        Hf              " + exactNumber(fit.Hf) + ";\n        Sf              " +
         exactNumber(fit.Sf) + ";\n        CpCoeffs<8>     " + coefficientList(p[1].coefficients) + ";\n    }\n";
    t += "    transport\n    {\n        muCoeffs<8>     " + coefficientList(p[2].coefficients) +
         ";\n        kappaCoeffs<8>  " + coefficientList(p[3].coefficients) + ";\n    }\n}\n";
    t += "\n// ************************************************************************* //\n";
    return t;
}

// Two comment lines give the range and command, then a header and one row per property in array
// order, ending with its stated error at two digits.
std::string coefficientTable(const FluidFit& fit, const std::string& command) {
    const FitRequest& r = fit.request;
    std::string t = "# KORVA-583 " + std::string(phaseText(r.phase)) + " at " + number("%.9g", r.p_Pa) + " Pa, " +
                    number("%.6g", r.lower_K) + " to " + number("%.6g", r.upper_K) + " K: property = c0 + c1 T + ... + c7 T^7, T in K\n";
    t += "# " + command + "\n";
    t += "# max_relative_error: the largest against the engine at " + std::to_string(densePoints) +
         " temperatures, rounded up\n";
    t += "property,unit,c0,c1,c2,c3,c4,c5,c6,c7,max_relative_error\n";
    for (const PropertyFit& f : fit.properties) {
        t += std::string(f.name) + "," + f.unit;
        for (const double c : f.coefficients) {
            t += "," + exactNumber(c);
        }
        t += "," + number("%.2g", f.stated) + "\n";
    }
    return t;
}

// Gravity points along negative y at 9.81 m/s^2; a case with another up direction needs a
// different vector here.
std::string gravityFile() {
    return "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       uniformDimensionedVectorField;\n"
           "    location    \"constant\";\n    object      g;\n}\n\ndimensions      [0 1 -2 0 0 0 0];\n"
           "value           (0 -9.81 0);\n";
}

std::string laminarTurbulenceProperties() {
    return "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n"
           "    location    \"constant\";\n    object      turbulenceProperties;\n}\n\nsimulationType  laminar;\n";
}

std::string noRadiationProperties() {
    return "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n"
           "    location    \"constant\";\n    object      radiationProperties;\n}\n\nradiation       off;\n"
           "radiationModel  none;\n";
}

}  // namespace korva::cfd
