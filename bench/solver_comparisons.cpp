/*
 * Builds the solver comparisons: for each of four solves (density from T and p, T from p and h, T
 * from p and s, h from p and s), a named entry pairs an input set with the same solver run over
 * ReferenceModel and over FusedModel. The adapters below unpack an input's a and b into each
 * solver's two arguments, so both sides share one call shape.
 */
#include "bench/comparisons.h"
#include "bench/input_sets.h"
#include "fluid/fused_model.h"
#include "worksheet_solvers/density_solver.h"
#include "worksheet_solvers/inverse_solvers.h"
#include "tests/reference/reference_model.h"

namespace korva {

namespace {

template <class Model>
double densityAt(const Inputs& in) {
    // The model is constructed from a, and b is the second argument of the density solve.
    return densityOfTPWith(Model(in.a), in.b);
}

template <class Model>
double tOfPHAt(const Inputs& in) {
    return tOfPHWith<Model>(in.a, in.b);
}

template <class Model>
double tOfPSAt(const Inputs& in) {
    return tOfPSWith<Model>(in.a, in.b);
}

template <class Model>
double hOfPSAt(const Inputs& in) {
    return hOfPSWith<Model>(in.a, in.b);
}

}  // namespace

std::vector<Comparison> solverComparisons() {
    return {
        {"densityOfTP", temperaturePressureSet(), densityAt<ReferenceModel>,
         densityAt<FusedModel>},
        {"tOfPH", pressureEnthalpySet(), tOfPHAt<ReferenceModel>, tOfPHAt<FusedModel>},
        {"tOfPS", pressureEntropySet(), tOfPSAt<ReferenceModel>, tOfPSAt<FusedModel>},
        {"hOfPS", pressureEntropySet(), hOfPSAt<ReferenceModel>, hOfPSAt<FusedModel>},
    };
}

}  // namespace korva
