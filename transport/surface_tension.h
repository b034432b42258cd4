#pragma once

namespace korva {

// Surface tension of the saturated liquid, N/m, from T in K: the fit
// sigma0 (1 - T/Tc)^n from 165 K to Tc, 0 at and above Tc, NaN below 165 K
// or for a non-finite T.
double surfaceTensionOfT(double T);

}  // namespace korva
