#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "fluid/constants.h"
#include "states/near_critical.h"
#include "states/partial_derivatives.h"
#include "states/state.h"
#include "tests/accuracy/accuracy_regions.h"
#include "tests/accuracy/evaluation_rounding.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_model.h"
#include "tests/accuracy/precise_roots.h"
#include "properties/property_functions.h"

using namespace korva;

// The engine's partial derivatives at exactly its double (T, rho) against the
// same derivatives in 128 bits, whose slopes in (T, rho) are central
// differences of the precise model's state functions: an independent route to
// every slope. Held to 64 unit roundoffs times the problem's conditioning: how
// much the ratio of Jacobians amplifies a rounding of a slope, times how much
// the pressure's slope along the isotherm amplifies the rounding of its terms
// (large only next to the critical point). A wrong term in any slope misses
// by many orders more. Run alone, the test prints the worst deviation per
// derivative and region (docs/derivatives.md).

namespace {

using FluidConstants::Mw;
using V = StateVariable;
constexpr double eps = std::numeric_limits<double>::epsilon();
constexpr char letters[] = "TPDVHSUG";
// The variables of a single phase: all but x.
constexpr int variables = 8;

struct PreciseSlopes {
    std::array<Precise, variables> alongT;
    std::array<Precise, variables> alongSecond;
};

// In the engine's mass units: rho in kg/m3, so d/drho is d/d(molar rho) / Mw.
PreciseSlopes preciseSlopesAt(const Precise& T, const Precise& molar) {
    const Precise dT = T * Precise(1e-12), dRho = molar * Precise(1e-12);
    const auto tPlus = preciseStateOf(molar, T + dT), tMinus = preciseStateOf(molar, T - dT);
    const auto rPlus = preciseStateOf(molar + dRho, T), rMinus = preciseStateOf(molar - dRho, T);
    const Precise twoDT = Precise(2.0) * dT, twoDRho = Precise(2.0) * dRho * Precise(Mw);
    const auto slope = [](const Precise& plus, const Precise& minus, const Precise& step) {
        return (plus - minus) / step;
    };
    const Precise rho = molar * Precise(Mw);
    PreciseSlopes s;
    s.alongT = {Precise(1.0),
                slope(tPlus.p, tMinus.p, twoDT),
                Precise(0.0),
                Precise(0.0),
                slope(tPlus.h, tMinus.h, twoDT),
                slope(tPlus.s, tMinus.s, twoDT),
                slope(tPlus.u, tMinus.u, twoDT),
                slope(tPlus.g, tMinus.g, twoDT)};
    s.alongSecond = {Precise(0.0),
                  slope(rPlus.p, rMinus.p, twoDRho),
                  Precise(1.0),
                  -(Precise(1.0) / (rho * rho)),
                  slope(rPlus.h, rMinus.h, twoDRho),
                  slope(rPlus.s, rMinus.s, twoDRho),
                  slope(rPlus.u, rMinus.u, twoDRho),
                  slope(rPlus.g, rMinus.g, twoDRho)};
    return s;
}

PreciseSlopes preciseSlopesOf(double T_K, double rho_kgm3) {
    return preciseSlopesAt(Precise(T_K), Precise(rho_kgm3) / Precise(Mw));
}

Precise jacobian(const PreciseSlopes& s, int x, int c) {
    return s.alongT[x] * s.alongSecond[c] - s.alongSecond[x] * s.alongT[c];
}

Precise conditionOf(const PreciseSlopes& s, int x, int c) {
    const Precise sum = fabs(s.alongT[x] * s.alongSecond[c]) + fabs(s.alongSecond[x] * s.alongT[c]);
    return sum / fabs(jacobian(s, x, c));
}

enum class Place { wholeRange, nextToSaturation, critical };
constexpr std::array<const char*, 3> placeNames = {"whole range", "next to saturation",
                                                   "critical region"};

struct Point {
    double T;    // K
    double rho;  // kg/m3
    Place place;
    State state;
};

bool hasNumbers(const State& s) { return s.status == Status::ok || s.status == Status::extrapolated; }

// One-phase states over the range from (T, p), both saturated phases along
// the line up to next to the critical point, and the box around it.
std::vector<Point> points() {
    std::vector<Point> list;
    const auto add = [&list](const State& s, Place place) {
        if (hasNumbers(s) && s.phase != Phase::twoPhase) {
            list.push_back({s.T, s.rho, place, s});
        }
    };
    for (const double T : {170.0, 220.0, 300.0, 380.0, 430.0, 480.0, 650.0, 1000.0}) {
        for (const double p : {1e-3, 1.0, 100.0, 1000.0, 5000.0, 20000.0, 50000.0}) {
            add(stateOfTP(T, p), Place::wholeRange);
        }
    }
    for (const double T : {170.0, 250.0, 330.0, 400.0, 430.0, 438.0, 441.0, 441.7}) {
        const Saturation sat = saturationOfT(T);
        add(sat.liquid, T > 435.0 ? Place::critical : Place::nextToSaturation);
        add(sat.vapour, T > 435.0 ? Place::critical : Place::nextToSaturation);
    }
    for (const double T : {436.0, 441.9, 442.5, 445.0, 454.0}) {
        for (const double p : {1600.0, 1870.0, 1900.0, 2100.0, 2500.0}) {
            add(stateOfTP(T, p), Place::critical);
        }
    }
    return list;
}

struct Worst {
    double deviation = 0.0;
    double allowed = 0.0;
};

TEST(PartialDerivativesAccuracy, EveryFirstDerivativeAgreesWithTheReference) {
    const std::vector<Point> list = points();
    ASSERT_GT(list.size(), 60u);
    std::array<std::array<Worst, 3>, variables * variables * variables> worst{};
    for (const Point& at : list) {
        // The slopes the state carries from its own evaluation, as the
        // engine answers its derivatives.
        const StateSlopes slopes = slopesOf(at.state);
        const PreciseSlopes precise = preciseSlopesOf(at.T, at.rho);
        // How much (dp/drho)_T's cancellation amplifies its terms' rounding.
        const Precise molar = Precise(at.rho) / Precise(Mw);
        const double pressureCondition =
            (pressureTermsOf(molar, Precise(at.T)) /
             fabs(Precise(at.rho) * precise.alongSecond[static_cast<int>(V::p)]))
                .toDouble();
        for (int a = 0; a < variables; ++a) {
            for (int b = 0; b < variables; ++b) {
                for (int c = 0; c < variables; ++c) {
                    // rho and v fix each other: one held, the other is too.
                    const auto densities = [](int x, int y) { return x + y == 5 && x * y == 6; };
                    if (a == c || b == c || densities(a, c) || densities(b, c)) {
                        continue;
                    }
                    const Precise reference = jacobian(precise, a, c) / jacobian(precise, b, c);
                    const double engine =
                        partialDerivative(slopes, static_cast<V>(a), static_cast<V>(b), static_cast<V>(c));
                    const double deviation = fabs((Precise(engine) - reference) / reference).toDouble();
                    const double condition =
                        1.0 + (conditionOf(precise, a, c) + conditionOf(precise, b, c)).toDouble();
                    const double allowed = 64.0 * eps * condition * std::max(1.0, pressureCondition);
                    EXPECT_LE(deviation, allowed)
                        << "(d" << letters[a] << "/d" << letters[b] << ")_" << letters[c] << " at T "
                        << std::to_string(at.T) << " K, rho " << at.rho << " kg/m3 ("
                        << placeNames[static_cast<int>(at.place)] << "): engine " << engine
                        << ", reference " << reference.toDouble();
                    Worst& w = worst[(a * variables + b) * variables + c]
                                    [static_cast<int>(at.place)];
                    if (deviation > w.deviation) {
                        w = {deviation, allowed};
                    }
                }
            }
        }
    }
    // The table in docs/derivatives.md: a few derivatives hosts are asked for most.
    const int shown[][3] = {{2, 1, 4}, {2, 4, 1}, {4, 0, 1}, {0, 1, 5}, {0, 1, 4}, {1, 2, 5},
                            {6, 3, 0}, {5, 1, 0}, {2, 0, 1}, {4, 1, 0}};
    std::printf("| derivative | whole range | next to saturation | critical region |\n");
    std::printf("|---|---|---|---|\n");
    for (const auto& row : shown) {
        const auto& w = worst[(row[0] * variables + row[1]) * variables + row[2]];
        std::printf("| (d%c/d%c)_%c | %.2g | %.2g | %.2g |\n", letters[row[0]], letters[row[1]],
                    letters[row[2]], w[0].deviation, w[1].deviation, w[2].deviation);
    }
    // The worst of all, where the derivative itself nearly vanishes and the
    // bound allows for it, with the derivative it is.
    std::array<double, 3> all{};
    std::array<std::size_t, 3> which{};
    for (std::size_t k = 0; k < worst.size(); ++k) {
        for (int place = 0; place < 3; ++place) {
            if (worst[k][place].deviation > all[place]) {
                all[place] = worst[k][place].deviation;
                which[place] = k;
            }
        }
    }
    const auto nameOf = [](std::size_t k) {
        return std::string("(d") + letters[k / (variables * variables)] + "/d" + letters[k / variables % variables] +
               ")_" + letters[k % variables];
    };
    std::printf("| every (da/db)_c | %.2g %s | %.2g %s | %.2g %s |\n", all[0], nameOf(which[0]).c_str(), all[1],
                nameOf(which[1]).c_str(), all[2], nameOf(which[2]).c_str());
    std::printf("(allowed there: %.2g | %.2g | %.2g)\n", worst[which[0]][0].allowed, worst[which[1]][1].allowed,
                worst[which[2]][2].allowed);
}

// The curvature of the pressure surface at (T, rho) from central differences
// (relative step 1e-12) of the precise model's own slopes of the pressure,
// with the bounds the engine's values are held to.
struct PreciseCurvature {
    Precise pRR, pTT, pTR;      // kPa/(kg/m3)^2, kPa/K^2, kPa/(K kg/m3)
    double allowed;             // relative, for pTT and pTR
    double pRRAllowed;          // absolute: pRR passes through zero
};

PreciseCurvature preciseCurvatureOf(double T_K, double rho_kgm3) {
    const Precise T(T_K), rho(rho_kgm3), M(Mw);
    const Precise molar = rho / M;
    const auto state = [&](const Precise& t, const Precise& r) { return preciseStateOf(r / M, t); };
    const Precise dT = T * Precise(1e-12), dR = rho * Precise(1e-12);
    const auto tPlus = state(T + dT, rho), tMinus = state(T - dT, rho);
    const auto rPlus = state(T, rho + dR), rMinus = state(T, rho - dR);
    PreciseCurvature c;
    // The precise model's (dp/drho)_T is per mol/dm3.
    c.pRR = (rPlus.dPdRho - rMinus.dPdRho) / (Precise(2.0) * dR * M);
    c.pTT = (tPlus.dPdT - tMinus.dPdT) / (Precise(2.0) * dT);
    c.pTR = (rPlus.dPdT - rMinus.dPdT) / (Precise(2.0) * dR);
    const double pressureCondition =
        (pressureTermsOf(molar, T) / fabs(rho * state(T, rho).dPdRho / M)).toDouble();
    // Third derivatives: a few more sums, each amplified like (dp/drho)_T's.
    c.allowed = 1024.0 * eps * pressureCondition * pressureCondition;
    c.pRRAllowed = c.allowed * (pressureTermsOf(molar, T) / (rho * rho)).toDouble();
    return c;
}

double deviationOf(double value, const Precise& reference) {
    return fabs((Precise(value) - reference) / reference).toDouble();
}

// Gamma = 1 + (rho / w)(dw/drho)_s and the curvature against the precise
// model's differences.
TEST(PartialDerivativesAccuracy, CurvatureAndFundamentalDerivativeAgreeWithTheReference) {
    std::array<double, 3> worstGamma{}, worstPRR{}, worstPTT{};
    for (const Point& at : points()) {
        const PressureCurvature engine = pressureCurvatureOf(at.T, at.rho);
        const PreciseCurvature reference = preciseCurvatureOf(at.T, at.rho);
        const Precise T(at.T), rho(at.rho), M(Mw);
        const auto state = [&](const Precise& t, const Precise& r) { return preciseStateOf(r / M, t); };
        const Precise dT = T * Precise(1e-12), dR = rho * Precise(1e-12);
        const auto tPlus = state(T + dT, rho), tMinus = state(T - dT, rho);
        const auto rPlus = state(T, rho + dR), rMinus = state(T, rho - dR);
        const Precise wT = (tPlus.w - tMinus.w) / (Precise(2.0) * dT);
        const Precise wR = (rPlus.w - rMinus.w) / (Precise(2.0) * dR);
        const Precise sT = (tPlus.s - tMinus.s) / (Precise(2.0) * dT);
        const Precise sR = (rPlus.s - rMinus.s) / (Precise(2.0) * dR);
        const Precise gamma = Precise(1.0) + rho / state(T, rho).w * (wR - wT * sR / sT);
        const double allowed = reference.allowed;
        const std::string where = "T " + std::to_string(at.T) + " K, rho " + std::to_string(at.rho) + " kg/m3";
        EXPECT_LE(std::fabs(engine.d2PdRho2AtT - reference.pRR.toDouble()), reference.pRRAllowed)
            << "d2p/drho2, " << where;
        EXPECT_LE(deviationOf(engine.d2PdT2AtRho, reference.pTT), allowed) << "d2p/dT2, " << where;
        EXPECT_LE(deviationOf(engine.d2PdTdRho, reference.pTR), allowed) << "d2p/dT drho, " << where;
        const double gammaDeviation = deviationOf(engine.fundamentalDerivative, gamma);
        EXPECT_LE(gammaDeviation, allowed) << "Gamma, " << where << ": engine "
                                            << engine.fundamentalDerivative << ", reference "
                                            << gamma.toDouble();
        const int place = static_cast<int>(at.place);
        worstGamma[place] = std::max(worstGamma[place], gammaDeviation);
        worstPRR[place] = std::max(worstPRR[place], deviationOf(engine.d2PdRho2AtT, reference.pRR));
        worstPTT[place] = std::max(worstPTT[place], deviationOf(engine.d2PdT2AtRho, reference.pTT));
    }
    std::printf("| Gamma | %.2g | %.2g | %.2g |\n", worstGamma[0], worstGamma[1], worstGamma[2]);
    std::printf("| d2p/drho2 at T | %.2g | %.2g | %.2g |\n", worstPRR[0], worstPRR[1], worstPRR[2]);
    std::printf("| d2p/dT2 at rho | %.2g | %.2g | %.2g |\n", worstPTT[0], worstPTT[1], worstPTT[2]);
}

// The two curvatures as every host asks for them, PressureDensityCurvatureOf
// and PressureTemperatureCurvatureOf in K and kPa: single phases from (T, p)
// and the saturated phases from (T, x), against the precise model at the
// state's own T and rho. A mixture has neither.
TEST(PartialDerivativesAccuracy, CurvaturePropertiesAgreeWithTheReference) {
    constexpr UnitSystem kelvinKPa = 7;
    struct Call {
        const char* pair;
        double a, b;
    };
    const Call calls[] = {{"TP", 170.0, 50000.0}, {"TP", 300.0, 1.0},     {"TP", 380.0, 5000.0},
                          {"TP", 442.5, 1900.0},  {"TP", 650.0, 20000.0}, {"TP", 1000.0, 100.0},
                          {"TX", 250.0, 0.0},     {"TX", 250.0, 1.0},     {"TX", 430.0, 0.0},
                          {"TX", 430.0, 1.0}};
    for (const Call& call : calls) {
        const std::string where = std::string(call.pair) + " " + std::to_string(call.a) + ", " +
                                  std::to_string(call.b);
        const PropertyResult T = propertyOf(Property::T, call.pair, call.a, call.b, kelvinKPa);
        const PropertyResult rho = propertyOf(Property::D, call.pair, call.a, call.b, kelvinKPa);
        const PropertyResult pRR = propertyOf(Property::PressureDensityCurvature, call.pair, call.a, call.b, kelvinKPa);
        const PropertyResult pTT =
            propertyOf(Property::PressureTemperatureCurvature, call.pair, call.a, call.b, kelvinKPa);
        ASSERT_TRUE(hasNumber(T.outcome) && hasNumber(rho.outcome)) << where;
        ASSERT_TRUE(hasNumber(pRR.outcome) && hasNumber(pTT.outcome)) << where;
        const PreciseCurvature reference = preciseCurvatureOf(T.value, rho.value);
        EXPECT_LE(std::fabs(pRR.value - reference.pRR.toDouble()), reference.pRRAllowed)
            << "PressureDensityCurvatureOf(" << where << "): " << pRR.value << ", reference "
            << reference.pRR.toDouble();
        EXPECT_LE(deviationOf(pTT.value, reference.pTT), reference.allowed)
            << "PressureTemperatureCurvatureOf(" << where << "): " << pTT.value << ", reference "
            << reference.pTT.toDouble();
    }
    for (const Property property : {Property::PressureDensityCurvature, Property::PressureTemperatureCurvature}) {
        const PropertyResult mixture = propertyOf(property, "TX", 300.0, 0.5, kelvinKPa);
        EXPECT_EQ(mixture.outcome, Outcome::notDefined);
        EXPECT_TRUE(std::isnan(mixture.value));
    }
}

// A mixture's derivatives in (T, x) against the same built in 128 bits: the
// equilibrium solved at T, each phase's slopes in (T, rho) as above at its
// precise density, moved along the line by Clapeyron's dp/dT, and the lever
// rule in x. The engine takes the phases' densities, enthalpies and entropies
// from the saturation line's series (within 2 ulp of the equilibrium), so
// its derivatives also carry the line's own conditioning, which grows towards
// the critical point: held to 64 unit roundoffs times the Jacobians'
// conditioning plus the documented 5e-12 K / (Tc - T).
constexpr int mixtureVariables = 9;  // T, p, rho, v, h, s, u, g, x
constexpr char mixtureLetters[] = "TPDVHSUGX";

struct PreciseMixtureSlopes {
    std::array<Precise, mixtureVariables> alongT;
    std::array<Precise, mixtureVariables> alongX;
};

PreciseMixtureSlopes preciseMixtureSlopesOf(double T_K, double x_) {
    const Precise T(T_K), x(x_);
    const auto eq = phaseEquilibriumAtT(T);
    EXPECT_TRUE(eq.has_value()) << "no precise equilibrium at " << T_K << " K";
    if (!eq) {
        return {};
    }
    const auto& L = eq->liquid;
    const auto& Vp = eq->vapour;
    const Precise one(1.0), mw(Mw);
    const Precise vL = one / (L.rho * mw), vV = one / (Vp.rho * mw);
    const Precise dPdT = (Vp.s - L.s) / (vV - vL);
    // A phase's slopes along the line: T, p, rho, v, h, s, u, g.
    const auto alongLine = [&](const Precise& molar) {
        const PreciseSlopes s = preciseSlopesAt(T, molar);
        const Precise dRhodT = (dPdT - s.alongT[1]) / s.alongSecond[1];
        std::array<Precise, variables> line;
        for (int k = 0; k < variables; ++k) {
            line[k] = s.alongT[k] + s.alongSecond[k] * dRhodT;
        }
        return line;
    };
    const auto lineL = alongLine(L.rho), lineV = alongLine(Vp.rho);
    const auto lever = [&x](const Precise& liquid, const Precise& vapour) {
        return liquid + x * (vapour - liquid);
    };
    PreciseMixtureSlopes m;
    for (int k = 0; k < variables; ++k) {
        m.alongT[k] = lever(lineL[k], lineV[k]);
    }
    const Precise v = lever(vL, vV);
    m.alongX = {Precise(0.0), Precise(0.0),    Precise(0.0), vV - vL, Vp.h - L.h,
                Vp.s - L.s,   Vp.u - L.u,      Precise(0.0), one};
    // rho = 1 / v of the mixture, not the lever of the phases' densities.
    m.alongT[2] = -(m.alongT[3] / (v * v));
    m.alongX[2] = -(m.alongX[3] / (v * v));
    m.alongT[8] = Precise(0.0);
    return m;
}

TEST(PartialDerivativesAccuracy, MixtureDerivativesAgreeWithTheReference) {
    double worst = 0.0;
    std::string worstAt;
    for (const double T : {170.0, 220.0, 270.0, 320.0, 370.0, 420.0, 435.0, 440.0, 441.5, 441.8, 441.809, 441.80999}) {
        for (const double x : {0.05, 0.5, 0.95}) {
            const State mixture = stateOfTX(T, x);
            ASSERT_EQ(mixture.phase, Phase::twoPhase);
            const StateSlopes slopes = slopesOf(mixture);
            const PreciseMixtureSlopes precise = preciseMixtureSlopesOf(T, x);
            const auto jacobianOf = [&precise](int a, int c) {
                return precise.alongT[a] * precise.alongX[c] - precise.alongX[a] * precise.alongT[c];
            };
            const auto conditionOfPair = [&precise, &jacobianOf](int a, int c) {
                return (fabs(precise.alongT[a] * precise.alongX[c]) +
                        fabs(precise.alongX[a] * precise.alongT[c])) /
                       fabs(jacobianOf(a, c));
            };
            const double line = 5e-12 / belowCriticalPoint(T);
            for (int a = 0; a < mixtureVariables; ++a) {
                for (int b = 0; b < mixtureVariables; ++b) {
                    for (int c = 0; c < mixtureVariables; ++c) {
                        const auto densities = [](int i, int j) { return i + j == 5 && i * j == 6; };
                        if (a == c || b == c || densities(a, c) || densities(b, c)) {
                            continue;
                        }
                        const Precise numerator = jacobianOf(a, c), denominator = jacobianOf(b, c);
                        const double engine = partialDerivative(slopes, static_cast<V>(a), static_cast<V>(b),
                                                                static_cast<V>(c));
                        const std::string at = std::string("(d") + mixtureLetters[a] + "/d" +
                                               mixtureLetters[b] + ")_" + mixtureLetters[c] + " at T " +
                                               std::to_string(T) + " K, x " + std::to_string(x);
                        if (denominator.toDouble() == 0.0) {
                            // T, p and g move together: no derivative.
                            EXPECT_TRUE(std::isnan(engine)) << at << ": engine " << engine;
                            continue;
                        }
                        if (numerator.toDouble() == 0.0) {
                            EXPECT_EQ(engine, 0.0) << at;
                            continue;
                        }
                        const Precise reference = numerator / denominator;
                        const double deviation = fabs((Precise(engine) - reference) / reference).toDouble();
                        const double condition =
                            1.0 + (conditionOfPair(a, c) + conditionOfPair(b, c)).toDouble();
                        const double allowed = 64.0 * eps * condition + line;
                        EXPECT_LE(deviation, allowed)
                            << at << ": engine " << engine << ", reference " << reference.toDouble();
                        if (deviation > worst) {
                            worst = deviation;
                            worstAt = at;
                        }
                    }
                }
            }
        }
    }
    std::printf("mixtures: worst relative deviation %.2g, %s\n", worst, worstAt.c_str());
}


}  // namespace
