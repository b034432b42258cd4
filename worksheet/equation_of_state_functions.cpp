/*
 * Defines the saturation-line, (T, V) and (T, P) worksheet functions declared from the function
 * list. Each one instantiates its generic ...With template on ShippedModel, so the property
 * arithmetic lives once in equation_of_state_functions.h and these definitions only fix the model.
 */
#include "worksheet/equation_of_state_functions.h"

#include "worksheet_solvers/shipped_model.h"
#include "worksheet/core_functions.h"

namespace korva {

double Hf(double Ts, UnitSystem units) { return HfWith<ShippedModel>(Ts, units); }
double Hg(double Ts, UnitSystem units) { return HgWith<ShippedModel>(Ts, units); }
double Sf(double Ts, UnitSystem units) { return SfWith<ShippedModel>(Ts, units); }
double Sg(double Ts, UnitSystem units) { return SgWith<ShippedModel>(Ts, units); }

double PofTV(double T, double V, UnitSystem units) { return PofTVWith<ShippedModel>(T, V, units); }
double HofTV(double T, double V, UnitSystem units) { return HofTVWith<ShippedModel>(T, V, units); }
double SofTV(double T, double V, UnitSystem units) { return SofTVWith<ShippedModel>(T, V, units); }
double ZofTV(double T, double V, UnitSystem units) { return ZofTVWith<ShippedModel>(T, V, units); }

// Each (T, P) function runs its own density solve through its template, so VofTP and HofTP at the
// same inputs each solve separately rather than sharing a density.
double VofTP(double T, double P, UnitSystem units) { return VofTPWith<ShippedModel>(T, P, units); }
double HofTP(double T, double P, UnitSystem units) { return HofTPWith<ShippedModel>(T, P, units); }
double SofTP(double T, double P, UnitSystem units) { return SofTPWith<ShippedModel>(T, P, units); }
double ZofTP(double T, double P, UnitSystem units) { return ZofTPWith<ShippedModel>(T, P, units); }

}  // namespace korva
