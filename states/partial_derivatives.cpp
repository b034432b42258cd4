#include "states/partial_derivatives.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "fluid/constants.h"
#include "states/reduced_helmholtz.h"
#include "states/single_phase.h"
#include "states/third_derivatives.h"
#include "states/two_phase_derivatives.h"

namespace korva {

using namespace FluidConstants;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double specificR = Rgas / Mw;  // kJ/(kg K)

constexpr std::size_t at(StateVariable variable) { return static_cast<std::size_t>(variable); }

bool hasSinglePhaseNumbers(const State& state) {
    return (state.status == Status::ok || state.status == Status::extrapolated) &&
           state.phase != Phase::twoPhase && state.phase != Phase::none;
}

}  // namespace

StateSlopes stateSlopesOf(double T, double rho) {
    return stateSlopesOf(temperatureTermsOf(T), densityTermsOf(rho / Mw / Dc), rho);
}

namespace {

// The table of a phase's slopes in (T, rho) from the six the equation of
// state gives (SinglePhase::slopesInTRho), cv and s; rho in kg/m3.
StateSlopes slopesFrom(double T, double rho, double cv, double s,
                       const SinglePhase::SlopesInTRho& six) {
    StateSlopes slopes;
    auto set = [&slopes](StateVariable variable, double alongT, double alongRho) {
        slopes.alongT[at(variable)] = alongT;
        slopes.alongSecond[at(variable)] = alongRho;
    };
    set(StateVariable::T, 1.0, 0.0);
    set(StateVariable::p, six.pT, six.pRho);
    set(StateVariable::rho, 0.0, 1.0);
    set(StateVariable::v, 0.0, -1.0 / (rho * rho));
    set(StateVariable::h, six.hT, six.hRho);
    set(StateVariable::s, cv / T, six.sRho);
    set(StateVariable::u, cv, six.uRho);
    // dg = -s dT + v dp.
    set(StateVariable::g, six.pT / rho - s, six.pRho / rho);
    set(StateVariable::x, notANumber, notANumber);
    return slopes;
}

}  // namespace

StateSlopes stateSlopesOf(const TemperatureTerms& tt, const DensityTerms& dt, double rho) {
    using namespace SinglePhase;
    const ReducedHelmholtz r = reducedHelmholtzOf(tt, dt);
    return slopesFrom(tt.T, rho, isochoricHeatCapacity(r), entropy(r),
                      slopesInTRho(tt.T, rho / Mw, r));
}

bool fixEachOther(StateVariable one, StateVariable other) {
    const auto densities = [](StateVariable first, StateVariable second) {
        return first == StateVariable::rho && second == StateVariable::v;
    };
    return one == other || densities(one, other) || densities(other, one);
}

double partialDerivative(const StateSlopes& slopes, StateVariable of, StateVariable withRespectTo,
                         StateVariable heldConstant) {
    if (fixEachOther(withRespectTo, heldConstant)) {
        return notANumber;
    }
    const auto& dT = slopes.alongT;
    const auto& dSecond = slopes.alongSecond;
    const std::size_t a = at(of), b = at(withRespectTo), c = at(heldConstant);
    double numerator = dT[a] * dSecond[c] - dSecond[a] * dT[c];
    // rho = 1/v: what holds one holds the other. In one phase the slopes in
    // (T, rho) make this Jacobian exactly zero; in two phases rho's slopes are
    // v's through a rounded quotient, and its residue is no derivative.
    if (fixEachOther(of, heldConstant) && numerator != 0.0) {
        numerator = 0.0;
    }
    const double denominator = dT[b] * dSecond[c] - dSecond[b] * dT[c];
    const double derivative = numerator / denominator;
    return std::isfinite(derivative) ? derivative : notANumber;
}

namespace {

bool hasNumbers(const State& state) {
    return (state.status == Status::ok || state.status == Status::extrapolated) && state.phase != Phase::none;
}

StateSlopes withoutNumbers() {
    StateSlopes slopes;
    slopes.alongT.fill(notANumber);
    slopes.alongSecond.fill(notANumber);
    return slopes;
}

StateSlopes lineSlopesOf(const State& state) {
    return lineUnresolvedAt(state.T) ? withoutNumbers() : mixtureSlopesOfT(state.T, state.x);
}

}  // namespace

StateSlopes slopesOf(const State& state) {
    if (!hasNumbers(state)) {
        return withoutNumbers();
    }
    if (state.phase == Phase::twoPhase) {
        return lineSlopesOf(state);
    }
    // The slopes the state was evaluated with, or, for a state that does not
    // carry them, the equation of state's at its (T, rho).
    StateSlopes slopes =
        std::isnan(state.dPdRhoAtT)
            ? stateSlopesOf(state.T, state.rho)
            : slopesFrom(state.T, state.rho, state.cv, state.s,
                         {state.dPdTAtRho, state.dPdRhoAtT, state.dHdTAtRho, state.dHdRhoAtT, state.dSdRhoAtT,
                          state.dUdRhoAtT});
    // At the critical point the engine's (dp/drho)_T is a rounding residue
    // of either sign (the state leaves cp and its kin without a number): it
    // is 0 there, and what divides by it has no finite value.
    if (!(state.dRhoDp > 0.0)) {
        slopes.alongSecond[at(StateVariable::p)] = 0.0;
    }
    return slopes;
}

double partialDerivativeOf(const State& state, StateVariable of, StateVariable withRespectTo,
                           StateVariable heldConstant) {
    const bool alongTheLine = of == StateVariable::x || withRespectTo == StateVariable::x ||
                              heldConstant == StateVariable::x;
    const bool onTheLine = state.x >= 0.0 && state.x <= 1.0;
    const StateSlopes slopes = hasNumbers(state) && alongTheLine && onTheLine ? lineSlopesOf(state) : slopesOf(state);
    return partialDerivative(slopes, of, withRespectTo, heldConstant);
}

PressureCurvature pressureCurvatureOf(double T, double rho) {
    using namespace SinglePhase;
    const TemperatureTerms tt = temperatureTermsOf(T);
    const DensityTerms dt = densityTermsOf(rho / Mw / Dc);
    const ReducedHelmholtz r = reducedHelmholtzOf(tt, dt);
    const ReducedThirdDerivatives q = reducedThirdDerivativesOf(tt, dt);
    const double molar = rho / Mw;
    const double pT = pressureSlopeT(molar, r);
    const double pRho = pressureSlopeRho(T, r) / Mw;
    PressureCurvature c;
    // p = rho R T (1 + delta alphaR_d): rho d/drho is delta d/d delta, and
    // T d/dT is -tau d/d tau.
    c.d2PdRho2AtT = specificR * T *
                    (2.0 * r.deltaAlphaR_d + 4.0 * r.delta2AlphaR_dd + q.delta3AlphaR_ddd) / rho;
    c.d2PdT2AtRho = molar * Rgas * q.deltaTau2AlphaR_dtt / T;
    c.d2PdTdRho = specificR * (1.0 + 2.0 * r.deltaAlphaR_d + r.delta2AlphaR_dd -
                               2.0 * r.deltaTauAlphaR_dt - q.delta2TauAlphaR_ddt);
    const double cv = isochoricHeatCapacity(r);
    const double cvT = specificR * (2.0 * tau2Alpha_tt(r) + (q.tau3Alpha0_ttt + q.tau3AlphaR_ttt)) / T;
    const double cvRho = -T * c.d2PdT2AtRho / (rho * rho);  // a Maxwell relation
    // (dT/drho)_s, and w^2 = (dp/drho)_s = (dp/drho)_T + K (dp/dT)_rho in kJ/kg.
    const double K = T * pT / (rho * rho * cv);
    const double w2 = pRho + K * pT;
    const double w2Rho = c.d2PdRho2AtT + K * (2.0 * c.d2PdTdRho - 2.0 * pT / rho - pT * cvRho / cv);
    const double w2T = c.d2PdTdRho + K * (pT / T + 2.0 * c.d2PdT2AtRho - pT * cvT / cv);
    // Gamma = 1 + (rho / 2 w^2) (d w^2/d rho)_s.
    c.fundamentalDerivative = 1.0 + rho * (w2Rho + K * w2T) / (2.0 * w2);
    return c;
}

PressureCurvature pressureCurvatureOf(const State& state) {
    if (!hasSinglePhaseNumbers(state)) {
        return {notANumber, notANumber, notANumber, notANumber};
    }
    return pressureCurvatureOf(state.T, state.rho);
}

double fundamentalDerivativeOf(const State& state) { return pressureCurvatureOf(state).fundamentalDerivative; }

double pressureDensityCurvatureOf(const State& state) { return pressureCurvatureOf(state).d2PdRho2AtT; }

double pressureTemperatureCurvatureOf(const State& state) { return pressureCurvatureOf(state).d2PdT2AtRho; }

}  // namespace korva
