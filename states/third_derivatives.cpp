/*
 * Sums the scaled third derivatives of the reduced Helmholtz energy. Each residual term's share
 * comes from termThirdDerivativesOf and is added into the four residual fields, while the ideal
 * part contributes only its tau-cubed term.
 */
#include "states/third_derivatives.h"

#include "fluid/helmholtz_terms.h"

namespace korva {

ReducedThirdDerivatives reducedThirdDerivativesOf(const TemperatureTerms& tt,
                                                  const DensityTerms& dt) {
    ReducedThirdDerivatives r;
    const auto add = [&r, &tt](int k, double term, const HelmholtzTerms::FactorSlopes& density)
                         __attribute__((always_inline)) {
        const TermThirdDerivatives row = termThirdDerivativesOf(tt.tau, k, term, density);
        r.delta3AlphaR_ddd += row.ddd;
        r.delta2TauAlphaR_ddt += row.ddt;
        r.deltaTau2AlphaR_dtt += row.dtt;
        r.tau3AlphaR_ttt += row.ttt;
    };
    forEachResidualTerm(tt, dt, add);
    r.tau3Alpha0_ttt = HelmholtzTerms::idealTau3_ttt(tt.T, tt.E0);
    return r;
}

}  // namespace korva
