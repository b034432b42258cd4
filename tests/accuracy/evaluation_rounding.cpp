/*
 * Computes, in 128-bit arithmetic, how large the terms summed in h, s and p are at a state, and
 * turns them into one-rounding offsets for each of the phase equilibrium's three equations, all
 * from the reduced Helmholtz energy at (rho / Dc, Tc / T).
 */
#include "tests/accuracy/evaluation_rounding.h"

#include "fluid/constants.h"

namespace korva {

namespace {

using namespace FluidConstants;

ReducedHelmholtz<Precise> reducedAt(const Precise& rho, const Precise& T) {
    return reducedHelmholtzOf(rho / Precise(Dc), Precise(Tc) / T);
}

Precise specificR() { return Precise(Rgas) / Precise(Mw); }

}  // namespace

Precise enthalpyTermsOf(const Precise& rho, const Precise& T) {
    const auto a = reducedAt(rho, T);
    return specificR() * T *
           (Precise(1.0) + a.deltaAlphaR_dTerms + fabs(a.tauAlpha0_t) + a.tauAlphaR_tTerms);
}

Precise entropyTermsOf(const Precise& rho, const Precise& T) {
    const auto a = reducedAt(rho, T);
    return specificR() *
           (fabs(a.tauAlpha0_t) + a.tauAlphaR_tTerms + fabs(a.alpha0) + a.alphaRTerms);
}

Precise pressureTermsOf(const Precise& rho, const Precise& T) {
    const auto a = reducedAt(rho, T);
    // Uses the molar Rgas with rho, unlike h and s, which use the per-mass specificR().
    return rho * Precise(Rgas) * T * (Precise(1.0) + a.deltaAlphaR_dTerms);
}

std::array<EquilibriumOffsets<Precise>, 3> equilibriumRoundingsOf(
    const PhaseEquilibrium<Precise>& eq, const Precise& size) {
    const auto pressureTerms = [&eq](const PreciseState<Precise>& st) {
        return pressureTermsOf(st.rho, eq.T);
    };
    // The ideal part's terms in T alone are the same in both phases and cancel
    // from the difference; ln(delta) does not.
    const auto gibbsTerms = [&eq](const PreciseState<Precise>& st) {
        const auto a = reducedAt(st.rho, eq.T);
        return fabs(log(st.rho / Precise(Dc))) + a.alphaRTerms + Precise(1.0) +
               a.deltaAlphaR_dTerms;
    };
    // Keeps the larger of the two phases' magnitudes, so one offset covers rounding in whichever
    // phase's Gibbs energy is bigger.
    Precise gibbs = gibbsTerms(eq.liquid);
    if (gibbs < gibbsTerms(eq.vapour)) {
        gibbs = gibbsTerms(eq.vapour);
    }
    // Each of the three entries sets one equation's offset, so each equation's rounding can be
    // applied separately.
    std::array<EquilibriumOffsets<Precise>, 3> offsets;
    offsets[0].liquidPressure = size * pressureTerms(eq.liquid);
    offsets[1].vapourPressure = size * pressureTerms(eq.vapour);
    offsets[2].gibbsOverRT = size * gibbs;
    return offsets;
}

}  // namespace korva
