/*
 * Evaluates the saturation correlations with the C library's pow and exp, and finds the saturation
 * temperature by bisecting vapour pressure, so tsatOfP's result depends on psatOfT's exact bits.
 */
#include "fluid/ancillaries.h"

#include <cmath>

#include "fluid/ancillary_formulas.h"
#include "fluid/constants.h"
#include "fluid/fixed_bisection.h"

namespace korva {

using namespace FluidConstants;

namespace {

struct CLibraryMath {
    static auto powersOf(double x) {
        return [x](double y) { return std::pow(x, y); };
    }
    static double exp(double x) { return std::exp(x); }
};

}  // namespace

double psatOfT(double T) { return AncillaryFormulas::psatOfT<CLibraryMath>(T); }

double tsatOfP(double p) {
    // At or below the triple-point pressure the answer clamps to Ttp, mirroring psatOfT's floor of
    // Ptp.
    if (p <= Ptp) {
        return Ttp;
    }
    if (p >= Pc) {
        return Tc;
    }
    // Fixed length by design: callers rely on exactly 32 vapour-pressure evaluations.
    return bisect32(Ttp, Tc, [p](double T) { return p > psatOfT(T); });
}

double dLiqOfT(double T) { return AncillaryFormulas::dLiqOfT<CLibraryMath>(T); }

double dVapOfT(double T) { return AncillaryFormulas::dVapOfT<CLibraryMath>(T); }

}  // namespace korva
