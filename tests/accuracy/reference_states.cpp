/*
 * Builds high-precision reference states from the precise model and solves back from an input pair
 * to the state that has those inputs. referenceOfSinglePhase copies a PreciseState into a
 * ReferenceState in engine units, and referenceOfMixture applies the lever rule across a
 * PhaseEquilibrium. singlePhaseGridState and twoPhaseGridState make grid states; inputsOf rounds
 * one to the two doubles of a pair. referenceAtInputs then recovers the state at those inputs from
 * the grid state's temperature, density or equilibrium, by Newton in (T, rho) or by secant steps
 * in T. engineStateOf and engineValueOf run the engine on the same pair and read the same
 * property, so both sides can be compared.
 */
#include "tests/accuracy/reference_states.h"

#include <cmath>

#include "fluid/constants.h"

namespace korva {

namespace {

using FluidConstants::Mw;

// Shared constants for the comparisons and reciprocals below; tests are written as !(x > zero) and
// the like, so a NaN fails every range check.
const Precise zero(0.0), one(1.0);

// Molar density in mol/dm3 times Mw in g/mol gives the mass density in kg/m3.
Precise massDensityOf(const Precise& rhoMolar) { return rhoMolar * Precise(Mw); }

}  // namespace

// The precise state carries molar density, so rho and v are converted here, and dRhoDp times Mw is
// in (kg/m3)/kPa. Properties not set here, such as x, stay at ReferenceState's defaults.
ReferenceState referenceOfSinglePhase(const PreciseState<Precise>& st, const Precise& T,
                                      Phase phase) {
    ReferenceState r;
    r.phase = phase;
    const Precise rho = massDensityOf(st.rho);
    r[Property::T] = T;
    r[Property::p] = st.p;
    r[Property::rho] = rho;
    r[Property::v] = one / rho;
    r[Property::h] = st.h;
    r[Property::s] = st.s;
    r[Property::u] = st.u;
    r[Property::g] = st.g;
    r[Property::cp] = st.cp;
    r[Property::cv] = st.cv;
    r[Property::w] = st.w;
    r[Property::Z] = st.Z;
    r[Property::jouleThomson] = st.jouleThomson;
    // w^2 rho in Pa, p in kPa.
    r[Property::isentropicExponent] = st.w * st.w * rho / (Precise(1000.0) * st.p);
    r[Property::compressibility] = st.compressibility;
    r[Property::expansivity] = st.expansivity;
    r[Property::dRhoDp] = st.dRhoDp * Precise(Mw);
    return r;
}

ReferenceState referenceOfMixture(const PhaseEquilibrium<Precise>& eq, const Precise& x) {
    // A fraction at or outside 0 and 1 gives the saturated phase on that side, with x kept as
    // given; a NaN fraction takes the liquid side.
    if (!(x > zero) || !(x < one)) {
        const bool liquid = !(x > zero);
        ReferenceState r = referenceOfSinglePhase(liquid ? eq.liquid : eq.vapour, eq.T,
                                                  liquid ? Phase::liquid : Phase::vapour);
        r[Property::x] = x;
        // The saturated liquid at the vapour's pressure, as the engine reports
        // it (the liquid's own is a small difference of large terms at low T).
        const Precise ratio = eq.vapour.p / r[Property::p];
        r[Property::p] = eq.vapour.p;
        r[Property::Z] = r[Property::Z] * ratio;
        r[Property::isentropicExponent] = r[Property::isentropicExponent] / ratio;
        return r;
    }
    const ReferenceState L = referenceOfSinglePhase(eq.liquid, eq.T, Phase::liquid);
    const ReferenceState V = referenceOfSinglePhase(eq.vapour, eq.T, Phase::vapour);
    ReferenceState r;
    r.phase = Phase::twoPhase;
    // The lever rule L + x (V - L): at x = 0.25 a value is three quarters the liquid's plus a
    // quarter the vapour's. The density comes from the levered volume, not from levering rho,
    // because volumes add by mass.
    const auto lever = [&](Property p) { return L[p] + x * (V[p] - L[p]); };
    r[Property::T] = eq.T;
    r[Property::p] = eq.vapour.p;
    r[Property::v] = lever(Property::v);
    r[Property::rho] = one / r[Property::v];
    r[Property::h] = lever(Property::h);
    r[Property::s] = lever(Property::s);
    r[Property::u] = lever(Property::u);
    r[Property::g] = lever(Property::g);
    r[Property::x] = x;
    return r;
}

namespace {

// The quantities an input pair can fix, apart from the vapour fraction.
enum class Quantity { T, p, rho, v, h, s, u };

struct PairQuantities {
    Quantity a, b;
};

// TX and PX have no second quantity here and fall to {T, T}. The code that calls this sends
// neither pair through a solver.
PairQuantities quantitiesOf(InputPair pair) {
    switch (pair) {
        case InputPair::TP: return {Quantity::T, Quantity::p};
        case InputPair::TD: return {Quantity::T, Quantity::rho};
        case InputPair::TV: return {Quantity::T, Quantity::v};
        case InputPair::PH: return {Quantity::p, Quantity::h};
        case InputPair::PS: return {Quantity::p, Quantity::s};
        case InputPair::HS: return {Quantity::h, Quantity::s};
        case InputPair::TH:
        case InputPair::THdenser: return {Quantity::T, Quantity::h};
        case InputPair::TS: return {Quantity::T, Quantity::s};
        case InputPair::PD: return {Quantity::p, Quantity::rho};
        case InputPair::DU: return {Quantity::rho, Quantity::u};
        case InputPair::DH: return {Quantity::rho, Quantity::h};
        case InputPair::DS: return {Quantity::rho, Quantity::s};
        case InputPair::TX:
        case InputPair::PX: break;
    }
    return {Quantity::T, Quantity::T};
}

// A quantity with its partial derivatives in T (rho held) and in the molar
// density (T held), from the identities du = cv dT + (T (dp/dT)_v - p) dv and
// (ds/dv)_T = (dp/dT)_v, with dv = -d rho / (rho^2 Mw) per kg.
struct Partials {
    Precise value, dT, dRho;
};

// Columns of the Newton Jacobian for each quantity. T gives (1, 0), and the mass density's
// derivative in molar density is Mw. For h, dT is cv + v (dp/dT) because h = u + p v.
Partials partialsOf(Quantity q, const PreciseState<Precise>& st, const Precise& T) {
    const Precise rho2Mw = st.rho * st.rho * Precise(Mw);
    switch (q) {
        case Quantity::T: return {T, one, zero};
        case Quantity::p: return {st.p, st.dPdT, st.dPdRho};
        case Quantity::rho: return {massDensityOf(st.rho), zero, Precise(Mw)};
        case Quantity::v: return {one / massDensityOf(st.rho), zero, -(one / rho2Mw)};
        case Quantity::h:
            return {st.h, st.cv + st.dPdT / massDensityOf(st.rho),
                    (st.rho * st.dPdRho - T * st.dPdT) / rho2Mw};
        case Quantity::s: return {st.s, st.cv / T, -(st.dPdT / rho2Mw)};
        case Quantity::u: return {st.u, st.cv, (st.p - T * st.dPdT) / rho2Mw};
    }
    return {zero, zero, zero};
}

// The size of a step relative to the current value; a zero value gives infinity, which then fails
// any bound it is checked against.
double relativeChange(const Precise& step, const Precise& value) {
    return std::fabs((step / value).toDouble());
}

// Newton in (T, rho) on both quantities of the pair. The start lies within a
// rounding of the answer, so two steps reach 128 bits; close to the critical
// point the near-singular system stalls sooner, and 1e-27 is still far
// beyond a double.
std::optional<ReferenceState> singlePhaseAt(InputPair pair, const Precise& a, const Precise& b,
                                            Precise T, Precise rho, Phase phase) {
    const PairQuantities q = quantitiesOf(pair);
    PreciseState<Precise> st = preciseStateOf(rho, T);
    double smallest = 1.0;
    // The loop runs at most 40 steps and ends early once any step is below 1e-34 relative;
    // smallest holds the smallest relative step seen so far.
    for (int i = 0; i < 40 && smallest >= 1e-34; ++i) {
        const Partials A = partialsOf(q.a, st, T), B = partialsOf(q.b, st, T);
        const Precise Fa = A.value - a, Fb = B.value - b;
        const Precise det = A.dT * B.dRho - A.dRho * B.dT;
        // Cramer's rule on [A.dT A.dRho; B.dT B.dRho] (dT, dRho) = -(Fa, Fb).
        const Precise dT = (Fb * A.dRho - Fa * B.dRho) / det;
        const Precise dRho = (Fa * B.dT - Fb * A.dT) / det;
        const double change = std::fmax(relativeChange(dT, T), relativeChange(dRho, rho));
        // A relative step of 10% or more, or a NaN from a zero determinant, ends the search with
        // no state.
        if (!(change < 0.1)) {
            return std::nullopt;
        }
        smallest = std::fmin(smallest, change);
        T = T + dT;
        rho = rho + dRho;
        st = preciseStateOf(rho, T);
    }
    // Success needs some step below 1e-27; the state returned is the one reached after the last
    // step.
    if (!(smallest < 1e-27)) {
        return std::nullopt;
    }
    return referenceOfSinglePhase(st, T, phase);
}

// Zero at the liquid value and one at the vapour's. A value beyond the liquid gives a negative
// fraction and one beyond the vapour gives more than one, which besideSaturation reads as outside
// the dome.
Precise leverOf(const Precise& value, const Precise& liquid, const Precise& vapour) {
    return (value - liquid) / (vapour - liquid);
}

// The vapour fraction the lever rule gives a quantity's value at an
// equilibrium; the density by its volume.
Precise leverAt(Quantity q, const Precise& value, const PhaseEquilibrium<Precise>& eq) {
    // T and p are equal in both phases and fix no fraction, so they give NaN.
    switch (q) {
        case Quantity::rho:
        case Quantity::v:
            return leverOf(q == Quantity::rho ? one / value : value,
                           one / massDensityOf(eq.liquid.rho), one / massDensityOf(eq.vapour.rho));
        case Quantity::h: return leverOf(value, eq.liquid.h, eq.vapour.h);
        case Quantity::s: return leverOf(value, eq.liquid.s, eq.vapour.s);
        case Quantity::u: return leverOf(value, eq.liquid.u, eq.vapour.u);
        case Quantity::T:
        case Quantity::p: break;
    }
    return Precise(NAN);
}

// Two quantities neither of which fixes the equilibrium ((h, s), or the
// density with u, h or s) inside the dome: the temperature at which both
// lever rules give the same vapour fraction, by secant steps from the grid
// state's temperature.
std::optional<ReferenceState> mixtureOfTwo(InputPair pair, const Precise& a, const Precise& b,
                                           const PhaseEquilibrium<Precise>& near,
                                           const EquilibriumOffsets<Precise>& offsets) {
    const PairQuantities q = quantitiesOf(pair);
    // Zero at the equilibrium where both quantities put the same vapour fraction.
    const auto mismatchAt = [&](const PhaseEquilibrium<Precise>& eq) {
        return leverAt(q.a, a, eq) - leverAt(q.b, b, eq);
    };
    auto eqA = phaseEquilibriumNear(near.T, near, offsets);
    // A second start 1e-9 relative above the grid temperature gives the secant its first two
    // points.
    auto eqB = phaseEquilibriumNear(near.T * Precise(1.0 + 1e-9), near, offsets);
    if (!eqA || !eqB) {
        return std::nullopt;
    }
    Precise fA = mismatchAt(*eqA), fB = mismatchAt(*eqB);
    double smallest = 1.0;
    for (int i = 0; i < 30 && smallest >= 1e-34; ++i) {
        // Secant step from the last two equilibria. Each new equilibrium is sought from the latest
        // one, and the oldest one is dropped.
        const Precise step = fB * (eqB->T - eqA->T) / (fB - fA);
        const Precise T = eqB->T - step;
        smallest = std::fmin(smallest, relativeChange(step, T));
        auto eq = phaseEquilibriumNear(T, *eqB, offsets);
        if (!eq) {
            return std::nullopt;
        }
        eqA = std::move(eqB);
        fA = fB;
        eqB = std::move(eq);
        fB = mismatchAt(*eqB);
    }
    if (!(smallest < 1e-27)) {
        return std::nullopt;
    }
    // The fraction comes from the pair's second quantity at the final equilibrium. It may lie
    // outside 0 to 1, in which case referenceOfMixture gives a saturated phase and the caller
    // reads x to decide.
    return referenceOfMixture(*eqB, leverAt(q.b, b, *eqB));
}

// Inputs beside the saturation line: the mixture if the lever rule puts them
// inside the dome, else the saturated phase on their side, continued.
std::optional<ReferenceState> besideSaturation(InputPair pair, const Precise& a, const Precise& b,
                                               const PhaseEquilibrium<Precise>& eq,
                                               const Precise& x) {
    // Fractions of exactly 0 or 1 count as inside and give the saturated phase itself. Outside,
    // Newton starts from the equilibrium temperature and the density of the phase on that side.
    if (!(x < zero) && !(x > one)) {
        return referenceOfMixture(eq, x);
    }
    const PreciseState<Precise>& side = x < zero ? eq.liquid : eq.vapour;
    return singlePhaseAt(pair, a, b, eq.T, side.rho, x < zero ? Phase::liquid : Phase::vapour);
}

}  // namespace

// No state where densityOnBranch finds no root. Any branch other than liquid or vapour is labelled
// supercritical.
std::optional<PreciseGridState> singlePhaseGridState(double T_K, double p_kPa, Branch branch) {
    const auto rho = densityOnBranch<Precise>(T_K, p_kPa, branch);
    if (!rho) {
        return std::nullopt;
    }
    const Phase phase = branch == Branch::liquid   ? Phase::liquid
                        : branch == Branch::vapour ? Phase::vapour
                                                   : Phase::supercritical;
    PreciseGridState g;
    g.T = Precise(T_K);
    g.rho = *rho;
    g.reference = referenceOfSinglePhase(preciseStateOf(g.rho, g.T), g.T, phase);
    return g;
}

// No state where the precise model has no equilibrium at T, as above the critical point. The
// equilibrium is kept as the start for later solves.
std::optional<PreciseGridState> twoPhaseGridState(double T_K, double x) {
    auto eq = phaseEquilibriumOfT<Precise>(T_K);
    if (!eq) {
        return std::nullopt;
    }
    PreciseGridState g;
    g.twoPhase = true;
    g.T = Precise(T_K);
    g.reference = referenceOfMixture(*eq, Precise(x));
    g.equilibrium = std::move(eq);
    return g;
}

// Rounds the reference values of a pair to the doubles handed to the engine; for TX and PX the
// second input is the vapour fraction.
std::array<double, 2> inputsOf(InputPair pair, const ReferenceState& r) {
    const auto at = [&r](Property p) { return r[p].toDouble(); };
    switch (pair) {
        case InputPair::TP: return {at(Property::T), at(Property::p)};
        case InputPair::TD: return {at(Property::T), at(Property::rho)};
        case InputPair::TV: return {at(Property::T), at(Property::v)};
        case InputPair::PH: return {at(Property::p), at(Property::h)};
        case InputPair::PS: return {at(Property::p), at(Property::s)};
        case InputPair::TX: return {at(Property::T), at(Property::x)};
        case InputPair::PX: return {at(Property::p), at(Property::x)};
        case InputPair::HS: return {at(Property::h), at(Property::s)};
        case InputPair::TH:
        case InputPair::THdenser: return {at(Property::T), at(Property::h)};
        case InputPair::TS: return {at(Property::T), at(Property::s)};
        case InputPair::PD: return {at(Property::p), at(Property::rho)};
        case InputPair::DU: return {at(Property::rho), at(Property::u)};
        case InputPair::DH: return {at(Property::rho), at(Property::h)};
        case InputPair::DS: return {at(Property::rho), at(Property::s)};
    }
    return {NAN, NAN};
}

std::optional<ReferenceState> referenceAtInputs(InputPair pair, const Precise& a, const Precise& b,
                                                const PreciseGridState& near,
                                                const EquilibriumOffsets<Precise>& offsets) {
    // From a single-phase grid state, Newton starts at its own T and rho and keeps its phase; a
    // vapour fraction cannot be reached from there.
    if (!near.twoPhase) {
        if (pair == InputPair::TX || pair == InputPair::PX) {
            return std::nullopt;
        }
        return singlePhaseAt(pair, a, b, near.T, near.rho, near.reference.phase);
    }
    const PhaseEquilibrium<Precise>& nearEq = *near.equilibrium;
    switch (pair) {
        // Temperature and pressure together do not fix a state inside the dome.
        case InputPair::TP: return std::nullopt;
        case InputPair::TX:
        case InputPair::PX: {
            // For TX the first input is the temperature; for PX it is the pressure, solved through
            // phaseEquilibriumNearAtP.
            const auto eq = pair == InputPair::TX ? phaseEquilibriumNear(a, nearEq, offsets)
                                                  : phaseEquilibriumNearAtP(a, nearEq, offsets);
            if (!eq) {
                return std::nullopt;
            }
            return referenceOfMixture(*eq, b);
        }
        case InputPair::TD:
        case InputPair::TV: {
            const auto eq = phaseEquilibriumNear(a, nearEq, offsets);
            if (!eq) {
                return std::nullopt;
            }
            // For TD the density is turned into a volume, so both pairs use the lever rule on
            // volume.
            const Precise v = pair == InputPair::TV ? b : one / b;
            const Precise vL = one / massDensityOf(eq->liquid.rho);
            const Precise vV = one / massDensityOf(eq->vapour.rho);
            return besideSaturation(pair, a, b, *eq, leverOf(v, vL, vV));
        }
        case InputPair::PH:
        case InputPair::PS: {
            const auto eq = phaseEquilibriumNearAtP(a, nearEq, offsets);
            if (!eq) {
                return std::nullopt;
            }
            const Precise x = pair == InputPair::PH ? leverOf(b, eq->liquid.h, eq->vapour.h)
                                                    : leverOf(b, eq->liquid.s, eq->vapour.s);
            return besideSaturation(pair, a, b, *eq, x);
        }
        case InputPair::TH:
        case InputPair::THdenser:
        case InputPair::TS: {
            const auto eq = phaseEquilibriumNear(a, nearEq, offsets);
            if (!eq) {
                return std::nullopt;
            }
            // The denser (T, h) state lies on the liquid's rising stretch, even
            // where the mixture has the same h.
            if (pair == InputPair::THdenser) {
                return singlePhaseAt(pair, a, b, eq->T, eq->liquid.rho, Phase::liquid);
            }
            // For TH and TS the fraction comes from h or s at the equilibrium at the given
            // temperature.
            return besideSaturation(pair, a, b, *eq, leverAt(quantitiesOf(pair).b, b, *eq));
        }
        case InputPair::PD: {
            const auto eq = phaseEquilibriumNearAtP(a, nearEq, offsets);
            if (!eq) {
                return std::nullopt;
            }
            return besideSaturation(pair, a, b, *eq, leverAt(Quantity::rho, b, *eq));
        }
        case InputPair::DU:
        case InputPair::DH:
        case InputPair::DS:
        case InputPair::HS: {
            // These pairs fix the equilibrium only together, so the secant search runs first. A
            // fraction outside 0 to 1 then restarts Newton from the grid equilibrium's phase on
            // that side, not from the solved equilibrium.
            const auto mixture = mixtureOfTwo(pair, a, b, nearEq, offsets);
            if (!mixture) {
                return std::nullopt;
            }
            const Precise x = (*mixture)[Property::x];
            if (!(x < zero) && !(x > one)) {
                return mixture;
            }
            const PreciseState<Precise>& side = x < zero ? nearEq.liquid : nearEq.vapour;
            return singlePhaseAt(pair, a, b, nearEq.T, side.rho,
                                 x < zero ? Phase::liquid : Phase::vapour);
        }
    }
    return std::nullopt;
}

// Runs the engine function for each pair; THdenser goes to denserStateOfTH. A value outside the
// enumeration gives a default State.
State engineStateOf(InputPair pair, double a, double b) {
    switch (pair) {
        case InputPair::TP: return stateOfTP(a, b);
        case InputPair::TD: return stateOfTD(a, b);
        case InputPair::TV: return stateOfTV(a, b);
        case InputPair::PH: return stateOfPH(a, b);
        case InputPair::PS: return stateOfPS(a, b);
        case InputPair::TX: return stateOfTX(a, b);
        case InputPair::PX: return stateOfPX(a, b);
        case InputPair::HS: return stateOfHS(a, b);
        case InputPair::TH: return stateOfTH(a, b);
        case InputPair::THdenser: return denserStateOfTH(a, b);
        case InputPair::TS: return stateOfTS(a, b);
        case InputPair::PD: return stateOfPD(a, b);
        case InputPair::DU: return stateOfDU(a, b);
        case InputPair::DH: return stateOfDH(a, b);
        case InputPair::DS: return stateOfDS(a, b);
    }
    return State{};
}

// Reads from an engine State the field matching each Property, so engine and reference values can
// be compared one by one; an unknown property gives NaN.
double engineValueOf(const State& st, Property property) {
    switch (property) {
        case Property::T: return st.T;
        case Property::p: return st.p;
        case Property::rho: return st.rho;
        case Property::v: return st.v;
        case Property::h: return st.h;
        case Property::s: return st.s;
        case Property::u: return st.u;
        case Property::g: return st.g;
        case Property::x: return st.x;
        case Property::cp: return st.cp;
        case Property::cv: return st.cv;
        case Property::w: return st.w;
        case Property::Z: return st.Z;
        case Property::jouleThomson: return st.jouleThomson;
        case Property::isentropicExponent: return st.isentropicExponent;
        case Property::compressibility: return st.compressibility;
        case Property::expansivity: return st.expansivity;
        case Property::dRhoDp: return st.dRhoDp;
    }
    return NAN;
}

}  // namespace korva
