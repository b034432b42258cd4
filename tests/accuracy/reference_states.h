#pragma once

#include <array>
#include <optional>

#include "states/state.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_roots.h"

namespace korva {

// The precise state with exactly the double inputs the engine is given, for
// each of its input pairs: one phase by Newton in (T, rho) at 128 bits from a
// nearby precise state, two phases by the precise phase equilibrium and the
// lever rule.

// (T, h) where it has two states comes twice: TH for the less dense one
// (stateOfTH), THdenser for the denser (denserStateOfTH).
enum class InputPair { TP, TD, TV, PH, PS, TX, PX, HS, TH, THdenser, TS, PD, DU, DH, DS };
inline constexpr int inputPairCount = 15;
inline constexpr std::array<const char*, inputPairCount> inputPairNames = {
    "TP", "TD", "TV", "PH", "PS", "TX", "PX", "HS", "TH", "TH, denser", "TS", "PD", "DU", "DH", "DS"};

// What the engine reports of a state, in its units.
enum class Property {
    T,
    p,
    rho,
    v,
    h,
    s,
    u,
    g,
    x,
    cp,
    cv,
    w,
    Z,
    jouleThomson,
    isentropicExponent,
    compressibility,
    expansivity,
    dRhoDp
};
inline constexpr int propertyCount = 18;

// NaN (a default Precise) where the engine gives NaN: Z and the derivative
// properties of a mixture, x of a single phase.
struct ReferenceState {
    Phase phase = Phase::none;
    std::array<Precise, propertyCount> value;

    const Precise& operator[](Property p) const { return value[static_cast<int>(p)]; }
    Precise& operator[](Property p) { return value[static_cast<int>(p)]; }
};

ReferenceState referenceOfSinglePhase(const PreciseState<Precise>& state, const Precise& T,
                                      Phase phase);

// The mixture at vapour mass fraction x; at x = 0 or 1 exactly the saturated
// liquid or vapour with every property, as the engine answers it.
ReferenceState referenceOfMixture(const PhaseEquilibrium<Precise>& equilibrium, const Precise& x);

// A state of the measurement grid: one phase at (T, rho), or both phases at T
// with a vapour fraction (exactly 0 or 1 on the saturation line).
struct PreciseGridState {
    bool twoPhase = false;
    Precise T;
    Precise rho;  // mol/dm3, one phase
    std::optional<PhaseEquilibrium<Precise>> equilibrium;
    ReferenceState reference;
};

// None where the precise model has no state on that branch, or no resolved
// equilibrium at T.
std::optional<PreciseGridState> singlePhaseGridState(double T_K, double p_kPa, Branch branch);
std::optional<PreciseGridState> twoPhaseGridState(double T_K, double x);

// The pair's inputs of a state, each rounded to the nearest double.
std::array<double, 2> inputsOf(InputPair pair, const ReferenceState& state);

// The precise state at exactly (a, b), solved from `near`, a grid state whose
// own inputs round to about (a, b). On the saturation line the answer is the
// phase or the mixture those exact inputs lie in. None if the solution does
// not converge, or (T, p) for a grid state with two phases (no single state).
// `offsets` shift the phase equilibrium's equations (for its conditioning).
std::optional<ReferenceState> referenceAtInputs(InputPair pair, const Precise& a, const Precise& b,
                                                const PreciseGridState& near,
                                                const EquilibriumOffsets<Precise>& offsets = {});

// The engine's answer to the same inputs.
State engineStateOf(InputPair pair, double a, double b);
double engineValueOf(const State& state, Property property);

}  // namespace korva
