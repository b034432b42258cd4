/*
 * Defines TofPH, TofPS and HofPS by fixing the generic templates of inverse_functions.h to
 * ShippedModel. Each converts its inputs, solves, and converts the answer back.
 */
#include "worksheet/inverse_functions.h"

#include "worksheet_solvers/shipped_model.h"
#include "worksheet/core_functions.h"

namespace korva {

double TofPH(double P, double H, UnitSystem units) { return TofPHWith<ShippedModel>(P, H, units); }
double TofPS(double P, double S, UnitSystem units) { return TofPSWith<ShippedModel>(P, S, units); }
double HofPS(double P, double S, UnitSystem units) { return HofPSWith<ShippedModel>(P, S, units); }

}  // namespace korva
