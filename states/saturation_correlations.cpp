/*
 * Evaluates the ancillary saturation formulas with elementary's exp and powers, by passing them in
 * as a math policy template argument.
 */
#include "states/saturation_correlations.h"

#include "elementary/elementary.h"
#include "fluid/ancillary_formulas.h"

namespace korva::engine {

namespace {

// The policy the formula templates call for their powers and exponentials.
struct OwnMath {
    static elementary::PowersOf powersOf(double x) { return elementary::PowersOf(x); }
    static double exp(double x) { return elementary::exp(x); }
};

}  // namespace

double psatOfT(double T) { return AncillaryFormulas::psatOfT<OwnMath>(T); }

double dLiqOfT(double T) { return AncillaryFormulas::dLiqOfT<OwnMath>(T); }

double dVapOfT(double T) { return AncillaryFormulas::dVapOfT<OwnMath>(T); }

}  // namespace korva::engine
