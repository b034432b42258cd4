/*
 * Builds the benchmark's fixed input sets as pairs of doubles, anew on each call. (T, p) is one
 * table of states plus two points on the vapour-pressure curve. (T, v) turns a table of densities
 * into specific volumes. (p, h) and (p, s) solve each admissible (T, p) state for its density on
 * the reference model, then add mid-band two-phase points and out-of-window inputs.
 */
#include "bench/input_sets.h"

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "tests/reference/properties.h"
#include "worksheet_solvers/density_solver.h"
#include "worksheet_solvers/inverse_solvers.h"
#include "tests/reference/reference_model.h"

namespace korva {

using namespace FluidConstants;

namespace {

struct TP {
    double T;
    double p;
};

// Liquid, vapour, supercritical, at the vapour pressure, and beyond: a vapour
// Newton overshooting to negative densities, one answered by the bisection,
// zero and negative pressures, below the triple point, far above Pc.
const TP statesTP[] = {
    {250.0, 1000.0}, {300.0, 500.0},  {200.0, 100.0},  {350.0, 3000.0},
    {300.0, 10.0},   {400.0, 100.0},  {350.0, 50.0},   {430.0, 1000.0},
    {500.0, 1000.0}, {700.0, 5000.0}, {450.0, 3000.0}, {1000.0, 100.0},
    {400.0, 82.5},   {440.0, 180.6},  {300.0, 0.0},    {1200.0, -5.0},
    {100.0, 1.0},    {600.0, 30000.0},
};

// Solves the density at (T, p) on the reference model, then answers enthalpy or entropy at that
// density.
double propertyAt(double T, double p, bool enthalpy) {
    const ReferenceModel model(T);
    const double rho = densityOfTPWith(model, p);
    return enthalpy ? model.enthalpy(rho) : model.entropy(rho);
}

// Single-phase states of the (T, p) set, the middle of the two-phase band at
// three pressures, and inputs outside each window limit.
std::vector<Inputs> pressurePropertySet(bool enthalpy, double windowTop) {
    std::vector<Inputs> set;
    for (const TP& s : statesTP) {
        // Only states with positive pressure no higher than pressureLimit_kPa and T at or above
        // Ttp are solved; (300, 0) and (1200, -5), for example, are skipped.
        if (s.p > 0.0 && s.p <= pressureLimit_kPa && s.T >= Ttp) {
            set.push_back({s.p, propertyAt(s.T, s.p, enthalpy)});
        }
    }
    for (const double p : {10.0, 100.0, 1000.0}) {
        const double Ts = tsatOfP(p);
        const ReferenceModel model(Ts);
        const double liquid = enthalpy ? model.enthalpy(dLiqOfT(Ts)) : model.entropy(dLiqOfT(Ts));
        const double vapour = enthalpy ? model.enthalpy(dVapOfT(Ts)) : model.entropy(dVapOfT(Ts));
        // The mean of the saturated liquid and vapour values at Ts lies between them, so each
        // point falls inside the two-phase band at its pressure.
        set.push_back({p, (liquid + vapour) / 2.0});
    }
    const double inside = propertyAt(300.0, 100.0, enthalpy);
    // Four inputs outside the window: a property of -1, pressures of 60000 and 1e-6 kPa with a
    // valid property, and 1.5 times windowTop (2250 for h, 7.5 for s).
    set.push_back({100.0, -1.0});
    set.push_back({60000.0, inside});
    set.push_back({1e-6, inside});
    set.push_back({100.0, windowTop * 1.5});
    return set;
}

}  // namespace

std::vector<Inputs> temperaturePressureSet() {
    std::vector<Inputs> set;
    for (const TP& s : statesTP) {
        set.push_back({s.T, s.p});
    }
    set.push_back({300.0, psatOfT(300.0)});
    set.push_back({400.0, psatOfT(400.0)});
    return set;
}

std::vector<Inputs> temperatureVolumeSet() {
    struct DT {
        double rho;
        double T;
    };
    const DT states[] = {
        {6.0, 200.0},  {5.0, 300.0},  {4.4, 350.0},  {0.01, 250.0}, {0.2, 350.0}, {0.4, 400.0},
        {2.0, 450.0},  {1.0, 500.0},  {3.0, 700.0},  {0.5, 1000.0}, {1e-5, 300.0}, {1.92, Tc},
        {-0.1, 300.0}, {8.0, 150.0},  {1e-9, 2000.0}, {2.5, 400.0},  // two-phase density at 400 K
    };
    std::vector<Inputs> set;
    for (const DT& s : states) {
        // v = 1 / (Mw rho), so the negative density gives a negative volume and 1e-9 gives a very
        // large one.
        set.push_back({s.T, 1.0 / (Mw * s.rho)});
    }
    return set;
}

std::vector<Inputs> saturationTemperatureSet() {
    std::vector<Inputs> set;
    for (const double T : {150.0, 165.0, 200.0, 250.0, 273.15, 300.0, 350.0, 400.0, 440.0, 500.0}) {
        // The second member is 0 for every entry.
        set.push_back({T, 0.0});
    }
    return set;
}

std::vector<Inputs> pressureEnthalpySet() { return pressurePropertySet(true, 1500.0); }

std::vector<Inputs> pressureEntropySet() { return pressurePropertySet(false, 5.0); }

}  // namespace korva
