#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/state.h"
#include "tests/accuracy/evaluation_rounding.h"
#include "tests/accuracy/precise_critical_coexistence.h"

using namespace korva;

// Every input pair at and around the equation's own critical point, both
// sides of it and of the published Tc: 101 x 101 (T, rho) states within
// 0.01 K and 0.5 % in density of it, and rows closer in. Each state, made by
// (T, rho), is asked for again through every pair that can name it. The
// answer must
// - be the state's phase: two-phase inside the equation's dome, one-phase
//   with a rising isotherm outside;
// - give back its own inputs to the rounding of evaluating them;
// - lie within the problem's conditioning of the state it was made from:
//   16 unit roundoffs of each input's terms (evaluation_rounding.h: what one
//   rounding in a double evaluation of p, h or s amounts to there) times the
//   derivative of T or rho with respect to that input, plus 4 roundoffs of
//   the value itself.

namespace {

using FluidConstants::Mw;
constexpr double u = std::numeric_limits<double>::epsilon() / 2;
constexpr double roundings = 16.0;

// What one rounding in evaluating p (kPa), h (kJ/kg) and s (kJ/(kg K)) at a
// state amounts to.
struct Noise {
    double p, h, s;
};

Noise noiseAt(double T, double rhoMass) {
    const Precise rho = Precise(rhoMass) / Precise(Mw);
    const Precise t(T);
    return Noise{u * pressureTermsOf(rho, t).toDouble(), u * enthalpyTermsOf(rho, t).toDouble(),
                 u * entropyTermsOf(rho, t).toDouble()};
}

// The terms change by under a percent across half a percent in density: one
// isotherm's largest, from its two ends, serves all its states.
Noise noiseOnIsotherm(double T, double rhoLow, double rhoHigh) {
    const Noise a = noiseAt(T, rhoLow), b = noiseAt(T, rhoHigh);
    return Noise{std::fmax(a.p, b.p), std::fmax(a.h, b.h), std::fmax(a.s, b.s)};
}

struct Sensitivity {
    double T, rho;  // per unit of the input
};

// How far the answer may lie from the state it was made from, given the
// derivatives of T and rho with respect to each input and each input's
// rounding.
struct Allowed {
    double T, rho;
};

Allowed allowedOf(const State& s, std::initializer_list<std::pair<Sensitivity, double>> inputs) {
    Allowed a{4 * u * s.T, 4 * u * s.rho};
    for (const auto& [d, noise] : inputs) {
        a.T += roundings * std::fabs(d.T) * noise;
        a.rho += roundings * std::fabs(d.rho) * noise;
    }
    return a;
}

// (dT, drho) per unit of one input with the other held, in a single phase,
// from the state's own properties. Units: kPa, kJ/kg, kJ/(kg K), kg/m3,
// m3/kg; (d rho/d p)_s = 1000/w^2.
struct OnePhase {
    Sensitivity pAtH, hAtP, pAtS, sAtP, pAtT;
};

OnePhase derivativesOf(const State& s) {
    const double alpha = s.expansivity;
    const double dRhoDT_p = -s.rho * alpha;
    OnePhase d;
    d.pAtH = {s.jouleThomson, s.dRhoDp + dRhoDT_p * s.jouleThomson};
    d.hAtP = {1.0 / s.cp, dRhoDT_p / s.cp};
    d.pAtS = {s.T * s.v * alpha / s.cp, 1000.0 / (s.w * s.w)};
    d.sAtP = {s.T / s.cp, dRhoDT_p * s.T / s.cp};
    d.pAtT = {0.0, s.dRhoDp};
    return d;
}

struct Case {
    const char* pair;
    State answer;
    bool ownInputsBack;
    Allowed allowed;
};

std::string show(const State& made, const Case& c) {
    char text[600];
    std::snprintf(text, sizeof text,
                  "%s from (T %.17g K, rho %.17g kg/m3; %s, x %.17g, p %.17g, h %.17g, s %.17g): "
                  "%s %s, T %.17g, rho %.17g, x %.17g, p %.17g, h %.17g, s %.17g; allowed dT "
                  "%.3g, drho %.3g",
                  c.pair, made.T, made.rho, phaseText(made.phase), made.x, made.p, made.h, made.s,
                  statusText(c.answer.status), phaseText(c.answer.phase), c.answer.T,
                  c.answer.rho, c.answer.x, c.answer.p, c.answer.h, c.answer.s, c.allowed.T,
                  c.allowed.rho);
    return text;
}

bool near(double a, double b, double allowed) { return std::fabs(a - b) <= allowed; }

// At the critical point the isotherm is flat to third order, p - pc =
// C (rho - rhoc)^3: where a state's slope rounds to zero, a pressure known to
// dp fixes its density to (dp / C)^(1/3) only. C in kPa/(kg/m3)^3, by a
// central difference of (d2p/drho2)_T at 256 bits.
double criticalCubic() {
    const PreciseCriticalPoint<Fine> c = criticalPointOf<Fine>();
    const Fine step = c.rho * Fine(1e-20);
    const Fine third = (precise_detail::curvatureOfDensity(c.rho + step, c.T) -
                        precise_detail::curvatureOfDensity(c.rho - step, c.T)) /
                       (step + step);
    return std::fabs((third / Fine(6.0)).toDouble()) / (Mw * Mw * Mw);
}

std::vector<double> gridTemperatures() {
    const double Tc = EquationCriticalPoint::T_K;
    std::vector<double> T;
    for (int i = -50; i <= 50; ++i) {
        T.push_back(Tc + 0.01 * i / 50.0);
    }
    // The published Tc, and the last microkelvin on either side, down to the
    // ulps just above the critical temperature where the isotherm's slope
    // rounds to zero.
    for (double d : {-3e-7, -1e-9, 1e-13, 3e-13, 1e-9, 3e-7, 1e-6}) {
        T.push_back(Tc + d);
    }
    T.push_back(FluidConstants::Tc);
    return T;
}

TEST(CriticalRoundTrips, EveryPairGivesBackTheStableStateAroundTheCriticalPoint) {
    const double rhoC = EquationCriticalPoint::rho_kgPerM3;
    const double cubic = criticalCubic();
    int states = 0, twoPhase = 0;
    // Per pair, the largest deviations over what is allowed (T, rho), and in
    // K and relative.
    struct Worst {
        double T = 0.0, rho = 0.0, kelvin = 0.0, relative = 0.0;
    };
    std::map<std::string, Worst> worst;
    for (double T : gridTemperatures()) {
        const Noise n = noiseOnIsotherm(T, rhoC * 0.995, rhoC * 1.005);
        for (int j = -50; j <= 50; ++j) {
            const double rho = rhoC * (1.0 + 0.005 * j / 50.0);
            const State made = stateOfTD(T, rho);
            ASSERT_EQ(made.status, Status::ok) << "TD(" << T << ", " << rho << ")";
            ++states;
            const bool mixture = made.phase == Phase::twoPhase;
            twoPhase += mixture;
            std::vector<Case> cases;
            const auto add = [&](const char* pair, const State& answer, bool inputsBack,
                                 Allowed allowed) {
                cases.push_back(Case{pair, answer, inputsBack, allowed});
            };
            const State tv = stateOfTV(T, 1.0 / rho);
            add("TV", tv, tv.T == T, Allowed{0.0, 4 * u * rho});
            const State ph = stateOfPH(made.p, made.h);
            const State ps = stateOfPS(made.p, made.s);
            const State hs = stateOfHS(made.h, made.s);
            const bool phBack = near(ph.p, made.p, 0.0) && near(ph.h, made.h, roundings * n.h);
            const bool psBack = near(ps.p, made.p, 0.0) && near(ps.s, made.s, roundings * n.s);
            const bool hsBack =
                near(hs.h, made.h, roundings * n.h) && near(hs.s, made.s, roundings * n.s);
            if (mixture) {
                // In the dome T follows p alone, by the vapour pressure's slope
                // (35.5 kPa/K at the critical point, more further from it).
                // The saturated densities move with T by about half the
                // width over twice the distance to the critical temperature
                // (the classical curve, width^2 = 5.6 (mol/dm3)^2/K times
                // that distance), the fraction at a given h or s as much
                // again; at a given p, rho moves with h by rho^2 / (T dp/dT)
                // and with s by rho^2 / (dp/dT) (Clapeyron).
                const double TofP = 1.0 / 35.0;
                const double below = EquationCriticalPoint::T_K - made.T + 1e-14;
                const double edges = Mw * std::sqrt(5.6 * below) / (4.0 * below) + Mw;
                const double rhoOfH = made.rho * made.rho / (35.0 * made.T);
                const double rhoOfS = made.rho * made.rho / 35.0;
                const Sensitivity byP{TofP, 2.0 * edges * TofP};
                const Allowed alongX = allowedOf(made, {{byP, n.p}});
                const Allowed ofPH = allowedOf(made, {{byP, n.p}, {{0.0, rhoOfH}, n.h}});
                const Allowed ofPS = allowedOf(made, {{byP, n.p}, {{0.0, rhoOfS}, n.s}});
                // Through p: (dp/dh)_s = rho, (dp/ds)_h = -rho T.
                const Allowed ofHS =
                    allowedOf(made, {{{TofP * made.rho, byP.rho * made.rho}, n.h},
                                     {{TofP * made.rho * made.T,
                                       byP.rho * made.rho * made.T + rhoOfS},
                                      n.s}});
                const State tx = stateOfTX(T, made.x);
                const State px = stateOfPX(made.p, made.x);
                add("TX", tx, tx.T == T && near(tx.h, made.h, roundings * n.h),
                    Allowed{0.0, 4 * u * rho});
                // Rounding may put the top of the dome above the critical
                // pressure, where no saturation is, and (p, x) says so.
                if (made.p < EquationCriticalPoint::p_kPa) {
                    add("PX", px, px.p == made.p, alongX);
                } else {
                    EXPECT_EQ(px.status, Status::outsideRange);
                }
                add("PH", ph, phBack, ofPH);
                add("PS", ps, psBack, ofPS);
                add("HS", hs, hsBack, ofHS);
            } else if (std::isnan(made.dRhoDp)) {
                // At the critical point within rounding: T follows p by the
                // critical isochore's slope, rho only by the cube root.
                const double dp = roundings * (n.p + made.rho * n.h + made.rho * made.T * n.s);
                const Allowed cube{dp / 35.0 + 4 * u * made.T,
                                   std::cbrt(dp / cubic) + 4 * u * made.rho};
                const State tp = stateOfTP(T, made.p);
                add("TP", tp, tp.T == T && tp.p == made.p, cube);
                add("PH", ph, phBack, cube);
                add("PS", ps, psBack, cube);
                add("HS", hs, hsBack, cube);
            } else {
                const OnePhase d = derivativesOf(made);
                const State tp = stateOfTP(T, made.p);
                add("TP", tp, tp.T == T && tp.p == made.p, allowedOf(made, {{d.pAtT, n.p}}));
                add("PH", ph, phBack, allowedOf(made, {{d.pAtH, n.p}, {d.hAtP, n.h}}));
                add("PS", ps, psBack, allowedOf(made, {{d.pAtS, n.p}, {d.sAtP, n.s}}));
                // Through p: (dp/dh)_s = rho, (dp/ds)_h = -rho T.
                const Sensitivity byH{d.pAtS.T * made.rho, d.pAtS.rho * made.rho};
                const Sensitivity byS{d.sAtP.T - d.pAtS.T * made.rho * made.T,
                                      d.sAtP.rho - d.pAtS.rho * made.rho * made.T};
                add("HS", hs, hsBack, allowedOf(made, {{byH, n.h}, {byS, n.s}}));
            }
            for (const Case& c : cases) {
                // Within rounding of the critical pressure a state at the top
                // of the dome may come back as either.
                const bool phaseAgrees =
                    (c.answer.phase == Phase::twoPhase) == mixture ||
                    std::fabs(made.p - EquationCriticalPoint::p_kPa) <= roundings * n.p;
                // Above the critical temperature a slope rounded to zero or
                // below leaves what divides by it NaN.
                const bool stable = c.answer.phase == Phase::twoPhase || c.answer.dRhoDp > 0.0 ||
                                    (std::isnan(c.answer.dRhoDp) &&
                                     c.answer.T > EquationCriticalPoint::T_K);
                const double dT = std::fabs(c.answer.T - made.T);
                const double dRho = std::fabs(c.answer.rho - made.rho);
                EXPECT_TRUE(c.answer.status == Status::ok && phaseAgrees && stable &&
                            c.ownInputsBack && dT <= c.allowed.T && dRho <= c.allowed.rho)
                    << show(made, c);
                Worst& w = worst[c.pair];
                w.T = std::fmax(w.T, c.allowed.T > 0.0 ? dT / c.allowed.T : 0.0);
                w.rho = std::fmax(w.rho, dRho / c.allowed.rho);
                w.kelvin = std::fmax(w.kelvin, dT);
                w.relative = std::fmax(w.relative, dRho / made.rho);
            }
        }
    }
    std::printf("%d states, %d two-phase; the largest deviation over its allowance:\n", states,
                twoPhase);
    for (const auto& [pair, w] : worst) {
        std::printf("  %s: T %.3g (%.3g K), rho %.3g (%.3g relative)\n", pair.c_str(), w.T,
                    w.kelvin, w.rho, w.relative);
    }
    EXPECT_GE(states, 10000);
    EXPECT_GT(twoPhase, 1000);
}

}  // namespace

namespace {

// The pairs a user starts from with T, and a closed volume's, over the same
// grid: each answer is the state's phase (either side within rounding of the
// dome's edge or the critical pressure), stable, ok, and gives back its own
// inputs: the one it holds exactly (T or rho, p for (p, rho)) as given, the
// other to 16 roundings of evaluating it (u's terms are among h's).
TEST(CriticalRoundTrips, TheUsersAndTheClosedVolumesPairsAroundTheCriticalPoint) {
    const double rhoC = EquationCriticalPoint::rho_kgPerM3;
    int answers = 0;
    for (double T : gridTemperatures()) {
        const Noise n = noiseOnIsotherm(T, rhoC * 0.995, rhoC * 1.005);
        for (int j = -50; j <= 50; ++j) {
            const double rho = rhoC * (1.0 + 0.005 * j / 50.0);
            const State made = stateOfTD(T, rho);
            ASSERT_EQ(made.status, Status::ok) << "TD(" << T << ", " << rho << ")";
            const bool mixture = made.phase == Phase::twoPhase;
            // (T, h) answers the less dense state where h falls with density.
            const bool lessDense = mixture || made.jouleThomson > 0.0 || std::isnan(made.jouleThomson);
            const struct {
                const char* pair;
                State answer;
            } cases[] = {
                {"TS", stateOfTS(T, made.s)},
                {"TH", lessDense ? stateOfTH(T, made.h) : denserStateOfTH(T, made.h)},
                {"PD", stateOfPD(made.p, rho)},
                {"DU", stateOfDU(rho, made.u)},
                {"DH", stateOfDH(rho, made.h)},
                {"DS", stateOfDS(rho, made.s)},
            };
            for (const auto& c : cases) {
                const State& a = c.answer;
                const bool back =
                    c.pair[0] == 'T'   ? a.T == T && (c.pair[1] == 'S' ? near(a.s, made.s, roundings * n.s)
                                                                       : near(a.h, made.h, roundings * n.h))
                    : c.pair[0] == 'P' ? a.p == made.p && near(a.rho, rho, 4 * u * rho)
                                       : near(a.rho, rho, 4 * u * rho) &&
                                       (c.pair[1] == 'S'   ? near(a.s, made.s, roundings * n.s)
                                        : c.pair[1] == 'H' ? near(a.h, made.h, roundings * n.h)
                                                           : near(a.u, made.u, roundings * n.h));
                const bool atTheEdge = std::fmin(made.x, 1.0 - made.x) <= 1e-6 ||
                                       std::fmin(a.x, 1.0 - a.x) <= 1e-6 ||
                                       std::fabs(made.p - EquationCriticalPoint::p_kPa) <= roundings * n.p;
                const bool phaseAgrees = (a.phase == Phase::twoPhase) == mixture || atTheEdge;
                const bool stable = a.phase == Phase::twoPhase || a.dRhoDp > 0.0 ||
                                    (std::isnan(a.dRhoDp) && a.T > EquationCriticalPoint::T_K);
                ++answers;
                EXPECT_TRUE(a.status == Status::ok && phaseAgrees && stable && back)
                    << show(made, Case{c.pair, a, back, Allowed{0.0, 0.0}});
            }
        }
    }
    EXPECT_GE(answers, 60000);
}

}  // namespace

namespace {

// The saturated densities and pressure against the equation's equilibrium
// solved at 256 bits, from a picokelvin to 20 mK below the critical point
// (the series of saturation_series.h): to a few roundings.
TEST(CriticalRoundTrips, SaturationIsTheEquilibriumUpToTheCriticalPoint) {
    const PreciseCriticalPoint<Fine> critical = criticalPointOf<Fine>();
    for (double d : {1e-12, 1e-9, 1e-7, 1e-5, 1e-3, 5e-3, 0.0124, 0.0126, 0.02}) {
        const double T = EquationCriticalPoint::T_K - d;
        // The temperature the engine is given, exactly, and its distance.
        const auto eq = equilibriumBelowCriticalPoint(critical, critical.T - Fine(T));
        const Saturation sat = saturationOfT(T);
        ASSERT_TRUE(eq && sat.status == Status::ok) << "T " << T;
        const double rhoL = (eq->liquid.rho * Fine(Mw)).toDouble();
        const double rhoV = (eq->vapour.rho * Fine(Mw)).toDouble();
        const double psat = eq->vapour.p.toDouble();
        const double allowed = 8 * u;
        char row[300];
        std::snprintf(row, sizeof row,
                      "%.3g K below: liquid %.17g (%.17g), vapour %.17g (%.17g), p %.17g (%.17g)",
                      d, sat.liquid.rho, rhoL, sat.vapour.rho, rhoV, sat.p, psat);
        EXPECT_LE(std::fabs(sat.liquid.rho - rhoL), allowed * rhoL) << row;
        EXPECT_LE(std::fabs(sat.vapour.rho - rhoV), allowed * rhoV) << row;
        EXPECT_LE(std::fabs(sat.p - psat), 1e-12 * psat) << row;
        // From that pressure the same temperature, within what its error
        // moves it along the vapour pressure (35.5 kPa/K or more).
        const Saturation fromP = saturationOfP(sat.p);
        const double byPressure = (std::fabs(sat.p - psat) + 8 * u * psat) / 35.0;
        EXPECT_LE(std::fabs(fromP.T - T), byPressure + 8 * u * T) << row;
    }
}

}  // namespace

namespace {

// The cases reported against the engine, each against the 256-bit critical
// point or phase equilibrium: (p, h) and (p, s) just below the critical
// pressure at the critical enthalpy and entropy, (h, s) there, (T, rho) and
// (T, x) in the dome between Tc and the critical point, (h, s) of a state
// 0.2 uK above it.
TEST(CriticalRoundTrips, TheReportedCasesAnswerTheEquationsState) {
    const PreciseCriticalPoint<Fine> c = criticalPointOf<Fine>();
    const PreciseState<Fine> at = preciseStateOf(c.rho, c.T);
    const double Tc = c.T.toDouble(), rhoC = (c.rho * Fine(Mw)).toDouble();
    const double hC = at.h.toDouble(), sC = at.s.toDouble();
    const State ph = stateOfPH(1869.027111819495, 414.10111192695234);
    const State ps = stateOfPS(1869.027111819495, sC);
    const State hs = stateOfHS(hC, sC);
    for (const State* s : {&ph, &ps, &hs}) {
        EXPECT_EQ(s->status, Status::ok);
        EXPECT_NEAR(s->T, Tc, 1e-9);
        EXPECT_NEAR(s->rho, rhoC, 0.01);
    }
    EXPECT_NEAR(ph.h, 414.10111192695234, 1e-9);
    EXPECT_NEAR(hs.h, hC, 1e-9);
    EXPECT_NEAR(hs.s, sC, 1e-12);

    // At 441.81 K, 15 uK below the critical point.
    const auto eq = equilibriumBelowCriticalPoint(c, c.T - Fine(441.81));
    ASSERT_TRUE(eq);
    const Fine vL = Fine(1.0) / (eq->liquid.rho * Fine(Mw));
    const Fine vV = Fine(1.0) / (eq->vapour.rho * Fine(Mw));
    const double x = ((Fine(1.0) / Fine(607.743) - vL) / (vV - vL)).toDouble();
    const State td = stateOfTD(441.81, 607.743);
    EXPECT_EQ(td.phase, Phase::twoPhase);
    EXPECT_NEAR(td.x, x, 1e-9);
    EXPECT_NEAR(td.p, eq->vapour.p.toDouble(), 1e-9);
    const State tx = stateOfTX(441.81, 0.5);
    EXPECT_EQ(tx.phase, Phase::twoPhase);
    EXPECT_NEAR(tx.h, ((eq->liquid.h + eq->vapour.h) / Fine(2.0)).toDouble(), 1e-9);

    // 0.2 uK above it, 0.1 kg/m3 below its density: one phase.
    const double T = EquationCriticalPoint::T_K + 2e-7;
    const PreciseState<Fine> above =
        preciseStateOf(Fine(rhoC - 0.1) / Fine(Mw), Fine(T));
    const State back = stateOfHS(above.h.toDouble(), above.s.toDouble());
    EXPECT_EQ(back.status, Status::ok);
    EXPECT_NE(back.phase, Phase::twoPhase);
    EXPECT_NEAR(back.T, T, 1e-9);
}

}  // namespace
