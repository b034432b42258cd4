/*
 * Builds two-phase mixtures by the lever rule, either from a solved equilibrium's two saturated
 * states or from the saturation series' point alone. Also finds the vapour-pressure correlation's
 * saturation temperature by secant steps.
 */
#include "states/two_phase.h"

#include <cmath>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/range.h"
#include "states/saturation_correlations.h"

namespace korva {

using namespace FluidConstants;

State mixtureOf(const Saturation& saturation, double x) {
    // An x of exactly 0 or 1 returns the saturated phase whole, with its derivative properties,
    // which the lever-built state below would leave NaN.
    if (x == 0.0) {
        return saturation.liquid;
    }
    if (x == 1.0) {
        return saturation.vapour;
    }
    const State& L = saturation.liquid;
    const State& V = saturation.vapour;
    const auto lever = [x](double liquid, double vapour) { return liquid + x * (vapour - liquid); };
    State s = stateWithout(saturation.status);
    s.phase = Phase::twoPhase;
    s.T = saturation.T;
    s.p = saturation.p;
    s.v = lever(L.v, V.v);
    // The density is the reciprocal of the levered volume rather than levered itself, since rho is
    // not linear in x.
    s.rho = 1.0 / s.v;
    s.h = lever(L.h, V.h);
    s.s = lever(L.s, V.s);
    s.u = lever(L.u, V.u);
    s.g = lever(L.g, V.g);
    s.x = x;
    return s;
}

State mixtureOf(const SaturationPoint& line, double x) {
    const auto lever = [x](double liquid, double vapour) { return liquid + x * (vapour - liquid); };
    State s = stateWithout(Status::ok);
    s.phase = Phase::twoPhase;
    s.T = line.T;
    s.p = line.p;
    // The series' densities times Mw are kg/m3, so v is per unit mass like h and s.
    s.v = lever(1.0 / (line.rhoL * Mw), 1.0 / (line.rhoV * Mw));
    s.rho = 1.0 / s.v;
    s.h = lever(line.hL, line.hV);
    s.s = lever(line.sL, line.sV);
    s.u = s.h - s.p * s.v;
    s.g = s.h - s.T * s.s;
    s.x = x;
    return s;
}

double correlationTsatOfP(double p) {
    // ln p is nearly linear in 1/T: start on the line through the triple
    // and critical points.
    const double slope = (1.0 / Ttp - 1.0 / Tc) / elementary::log(Pc / Ptp);
    double invA = 1.0 / Tc + slope * elementary::log(Pc / p);
    double invB = invA * (1.0 + 1e-4);
    const double target = elementary::log(p);
    double fA = elementary::log(engine::psatOfT(1.0 / invA)) - target;
    double fB = elementary::log(engine::psatOfT(1.0 / invB)) - target;
    for (int i = 0; i < 8 && fB != fA; ++i) {
        const double next = invB - fB * (invB - invA) / (fB - fA);
        invA = invB;
        fA = fB;
        // Each step is clamped to 1/T between the critical and triple temperatures, so psatOfT is
        // never asked beyond them.
        invB = std::fmin(std::fmax(next, 1.0 / Tc), 1.0 / Ttp);
        fB = elementary::log(engine::psatOfT(1.0 / invB)) - target;
        if (std::fabs(invB - invA) <= 1e-12 * invB) {
            break;
        }
    }
    return 1.0 / invB;
}

}  // namespace korva
