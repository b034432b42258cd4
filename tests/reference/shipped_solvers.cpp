/*
 * Binds the generic solvers to ShippedModel: densityOfTP hands a model fixed at T to
 * densityOfTPWith, and the other three instantiate their templates over ShippedModel.
 */
#include "tests/reference/shipped_solvers.h"

#include "worksheet_solvers/density_solver.h"
#include "worksheet_solvers/inverse_solvers.h"
#include "worksheet_solvers/shipped_model.h"

namespace korva {

double densityOfTP(double T, double p) { return densityOfTPWith(ShippedModel(T), p); }

double tOfPH(double p, double h) { return tOfPHWith<ShippedModel>(p, h); }

double tOfPS(double p, double s) { return tOfPSWith<ShippedModel>(p, s); }

double hOfPS(double p, double s) { return hOfPSWith<ShippedModel>(p, s); }

}  // namespace korva
