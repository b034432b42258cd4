#include "bench/state_input_sets.h"

#include <initializer_list>

#include "fluid/constants.h"

namespace korva {

using namespace FluidConstants;

namespace {

double vapourPressureOf(double T) { return saturationOfT(T).p; }

// Liquid below Tc at every pressure from above twice the vapour pressure to
// the top of the range.
StateInputSet compressedLiquid() {
    StateInputSet set{"liquid", {}};
    for (const double T : {170.0, 220.0, 270.0, 320.0, 370.0, 420.0}) {
        for (const double p : {2.0 * vapourPressureOf(T) + 100.0, 5000.0, 20000.0, 50000.0}) {
            set.inputs.push_back({T, p, Phase::liquid});
        }
    }
    return set;
}

StateInputSet vapour() {
    StateInputSet set{"vapour", {}};
    for (const double T : {200.0, 250.0, 300.0, 350.0, 400.0, 430.0}) {
        for (const double fraction : {0.1, 0.5, 0.9}) {
            set.inputs.push_back({T, fraction * vapourPressureOf(T), Phase::vapour});
        }
    }
    return set;
}

// Above Tc, into the extrapolated 500-1000 K, short of its end (a flash that
// lands a rounding beyond 1000 K answers outsideRange, which is no flash).
StateInputSet supercritical() {
    StateInputSet set{"supercritical", {}};
    for (const double T : {460.0, 550.0, 700.0, 850.0, 990.0}) {
        for (const double p : {100.0, 2000.0, 10000.0, 50000.0}) {
            set.inputs.push_back({T, p, Phase::supercritical});
        }
    }
    return set;
}

// The critical box, 435-455 K and 1500-2500 kPa: liquid, vapour and
// supercritical states around the critical point.
StateInputSet nearCritical() {
    StateInputSet set{"near-critical", {}};
    for (const double T : {435.0, 439.0, 443.0, 447.0, 451.0, 455.0}) {
        for (const double p : {1500.0, 1750.0, 2000.0, 2250.0, 2500.0}) {
            const Phase phase = T >= Tc                   ? Phase::supercritical
                                : p > vapourPressureOf(T) ? Phase::liquid
                                                          : Phase::vapour;
            set.inputs.push_back({T, p, phase});
        }
    }
    return set;
}

// One part in 10^5 above and below the vapour pressure, up to 1.8 K below Tc:
// where a density solve can land on the wrong phase.
StateInputSet nearSaturation() {
    StateInputSet set{"near-saturation", {}};
    for (const double T : lineTemperatures) {
        const double ps = vapourPressureOf(T);
        set.inputs.push_back({T, ps * (1.0 + 1e-5), Phase::liquid});
        set.inputs.push_back({T, ps * (1.0 - 1e-5), Phase::vapour});
    }
    return set;
}

using PropertyOf = double (*)(const State&);

double enthalpyOf(const State& s) { return s.h; }
double entropyOf(const State& s) { return s.s; }

struct PX {
    double p;
    double x;
};

// The property of the mixture of quality x at pressure p, the input the
// two-phase flash has to find x from.
StateInput mixtureAt(const PX& px, PropertyOf property) {
    const Saturation sat = saturationOfP(px.p);
    const double liquid = property(sat.liquid);
    const double vapour = property(sat.vapour);
    return {px.p, liquid + px.x * (vapour - liquid), Phase::twoPhase};
}

// Each (T, p) set as (p, h) or (p, s), the near-critical one with mixtures of
// the box's saturation line added, and a two-phase set in place of the one
// beside the saturation line.
std::vector<StateInputSet> pressurePropertySets(PropertyOf property) {
    std::vector<StateInputSet> sets;
    for (const StateInputSet& tp :
         {compressedLiquid(), vapour(), supercritical(), nearCritical()}) {
        StateInputSet set{tp.name, {}};
        for (const StateInput& in : tp.inputs) {
            set.inputs.push_back({in.b, property(stateOfTP(in.a, in.b)), in.phase});
        }
        sets.push_back(set);
    }
    for (const PX px : {PX{1750.0, 0.25}, PX{1750.0, 0.75}, PX{1850.0, 0.25}, PX{1850.0, 0.75}}) {
        sets.back().inputs.push_back(mixtureAt(px, property));
    }
    StateInputSet twoPhase{"two-phase", {}};
    for (const double p : {1.0, 10.0, 100.0, 500.0, 1000.0, 1500.0, 1800.0}) {
        for (const double x : {0.05, 0.5, 0.95}) {
            twoPhase.inputs.push_back(mixtureAt({p, x}, property));
        }
    }
    sets.push_back(twoPhase);
    return sets;
}

}  // namespace

std::vector<StateInputSet> temperaturePressureSets() {
    return {compressedLiquid(), vapour(), supercritical(), nearCritical(), nearSaturation()};
}

std::vector<StateInputSet> pressureEnthalpySets() { return pressurePropertySets(enthalpyOf); }

std::vector<StateInputSet> pressureEntropySets() { return pressurePropertySets(entropyOf); }

std::vector<StateInput> inputsOfTPStates(const StateInputSet& set, double State::*first,
                                         double State::*second) {
    std::vector<StateInput> inputs;
    for (const StateInput& in : set.inputs) {
        const State tp = stateOfTP(in.a, in.b);
        inputs.push_back({tp.*first, tp.*second, tp.phase});
    }
    return inputs;
}

}  // namespace korva
