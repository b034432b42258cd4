#pragma once

#include "states/reduced_helmholtz.h"

namespace korva {

// The third derivatives of the reduced Helmholtz energy in the scaled forms
// delta^i tau^j d^(i+j)/d delta^i d tau^j: what the curvature of the
// pressure surface and the fundamental derivative need. Formed only when
// asked, from the same temperature and density terms as the first and second.
struct ReducedThirdDerivatives {
    double delta3AlphaR_ddd = 0.0;
    double delta2TauAlphaR_ddt = 0.0;
    double deltaTau2AlphaR_dtt = 0.0;
    double tau3Alpha0_ttt = 0.0;
    double tau3AlphaR_ttt = 0.0;
};

ReducedThirdDerivatives reducedThirdDerivativesOf(const TemperatureTerms& tt, const DensityTerms& dt);

// One row's share of the residual ones, as reducedThirdDerivativesOf adds
// them, from the row's term and density slopes (forEachResidualTerm).
struct TermThirdDerivatives {
    double ddd;
    double ddt;
    double dtt;
    double ttt;
};
[[gnu::always_inline]] inline TermThirdDerivatives termThirdDerivativesOf(
    double tau, int k, double term, const HelmholtzTerms::FactorSlopes& density) {
    using HelmholtzTerms::scaledFactorOf;
    const HelmholtzTerms::ScaledFactor d = scaledFactorOf(density);
    const HelmholtzTerms::ScaledFactor t = scaledFactorOf(HelmholtzTerms::tauSlopesOfRow(k, tau));
    return {term * d.third, term * d.second * t.first, term * d.first * t.second, term * t.third};
}

}  // namespace korva
