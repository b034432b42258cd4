#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "states/state.h"
#include "tests/state_fields.h"

using namespace korva;

// The engine keeps no state between calls: every answer has the same bits
// whether one thread makes all the calls or several make them at once, each
// in an order of its own. Run also under ThreadSanitizer by the test command
// (scripts/test.sh).
namespace {

// One call of the engine: an input pair, or the phase equilibrium at T or p.
struct Call {
    const char* name;
    State (*pair)(double, double);
    Saturation (*saturation)(double);
    double a;
    double b;
};

struct Answer {
    State state{};
    Saturation saturation{};
};

Answer answerOf(const Call& c) {
    Answer answer;
    if (c.pair != nullptr) {
        answer.state = c.pair(c.a, c.b);
    } else {
        answer.saturation = c.saturation(c.a);
    }
    return answer;
}

// The first difference between two answers, or an empty text.
std::string differenceOf(const Answer& x, const Answer& y) {
    if (const char* field = firstDifference(x.state, y.state)) {
        return field;
    }
    if (const char* field = firstDifference(x.saturation.liquid, y.saturation.liquid)) {
        return std::string("liquid ") + field;
    }
    if (const char* field = firstDifference(x.saturation.vapour, y.saturation.vapour)) {
        return std::string("vapour ") + field;
    }
    const Saturation& s = x.saturation;
    const Saturation& t = y.saturation;
    if (s.status != t.status || !sameDouble(s.T, t.T) || !sameDouble(s.p, t.p) ||
        !sameDouble(s.latentHeat, t.latentHeat)) {
        return "saturation status, T, p or latent heat";
    }
    return "";
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string describe(const State& s) {
    std::string text = "status " + std::to_string(static_cast<int>(s.status)) + ", phase " +
                       std::to_string(static_cast<int>(s.phase));
    for (const StateField& field : stateFields) {
        text += std::string(", ") + field.name + " " + number(s.*field.member);
    }
    return text;
}

// The whole answer, every number to 17 digits.
std::string describe(const Answer& answer) {
    const Saturation& sat = answer.saturation;
    return "state: " + describe(answer.state) + "\n    saturation: status " +
           std::to_string(static_cast<int>(sat.status)) + ", T " + number(sat.T) + ", p " +
           number(sat.p) + ", latent heat " + number(sat.latentHeat) +
           "\n    liquid: " + describe(sat.liquid) + "\n    vapour: " + describe(sat.vapour);
}

// Every input pair over liquid, vapour, supercritical, near-critical,
// extrapolated and two-phase states, the phase equilibrium over its range,
// and inputs each function refuses. The inputs of the other pairs are those
// of the (T, p) states and of mixtures on the saturation line.
std::vector<Call> callsOfEveryPair() {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::initializer_list<double> temperatures = {165.0, 200.0, 300.0, 400.0, 440.0,
                                                        441.81, 445.0, 500.0, 700.0, 1000.0};
    const std::initializer_list<double> pressures = {0.01, 10.0, 500.0, 1869.0, 2000.0,
                                                     20000.0, 50000.0};
    const std::initializer_list<double> densities = {0.01, 1.0, 100.0, 606.805248, 1000.0,
                                                     1500.0, 1900.0};
    const std::initializer_list<double> fractions = {0.0, 0.3, 1.0};

    std::vector<Call> calls;
    const auto addStates = [&calls](const State& s) {
        calls.push_back({"stateOfPH", stateOfPH, nullptr, s.p, s.h});
        calls.push_back({"stateOfPS", stateOfPS, nullptr, s.p, s.s});
        calls.push_back({"stateOfHS", stateOfHS, nullptr, s.h, s.s});
        calls.push_back({"stateOfTH", stateOfTH, nullptr, s.T, s.h});
        calls.push_back({"denserStateOfTH", denserStateOfTH, nullptr, s.T, s.h});
        calls.push_back({"stateOfTS", stateOfTS, nullptr, s.T, s.s});
        calls.push_back({"stateOfPD", stateOfPD, nullptr, s.p, s.rho});
        calls.push_back({"stateOfDU", stateOfDU, nullptr, s.rho, s.u});
        calls.push_back({"stateOfDH", stateOfDH, nullptr, s.rho, s.h});
        calls.push_back({"stateOfDS", stateOfDS, nullptr, s.rho, s.s});
    };
    for (const double T : temperatures) {
        for (const double p : pressures) {
            calls.push_back({"stateOfTP", stateOfTP, nullptr, T, p});
            addStates(stateOfTP(T, p));
        }
        for (const double rho : densities) {
            calls.push_back({"stateOfTD", stateOfTD, nullptr, T, rho});
            calls.push_back({"stateOfTV", stateOfTV, nullptr, T, 1.0 / rho});
        }
        calls.push_back({"saturationOfT", nullptr, saturationOfT, T, 0.0});
        for (const double x : fractions) {
            calls.push_back({"stateOfTX", stateOfTX, nullptr, T, x});
            addStates(stateOfTX(T, x));
        }
    }
    for (const double p : pressures) {
        calls.push_back({"saturationOfP", nullptr, saturationOfP, p, 0.0});
        for (const double x : fractions) {
            calls.push_back({"stateOfPX", stateOfPX, nullptr, p, x});
        }
    }
    for (const double refused : {nan, -1.0, 1e300}) {
        calls.push_back({"stateOfTP", stateOfTP, nullptr, refused, 500.0});
        calls.push_back({"stateOfPH", stateOfPH, nullptr, 500.0, refused});
        calls.push_back({"stateOfTX", stateOfTX, nullptr, 300.0, refused});
        calls.push_back({"saturationOfP", nullptr, saturationOfP, refused, 0.0});
    }
    return calls;
}

class StatesThreads : public testing::TestWithParam<int> {};

TEST_P(StatesThreads, EveryPairAnswersTheBitsOfOneThreadAlone) {
    const std::vector<Call> calls = callsOfEveryPair();
    std::vector<Answer> alone(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        alone[i] = answerOf(calls[i]);
    }

    // Each thread makes every call, from its own starting point, so that
    // different pairs and regions run side by side.
    const int threads = GetParam();
    std::vector<std::vector<Answer>> together(static_cast<std::size_t>(threads),
                                              std::vector<Answer>(calls.size()));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&calls, &together, t, threads] {
            const std::size_t start =
                calls.size() * static_cast<std::size_t>(t) / static_cast<std::size_t>(threads);
            for (std::size_t k = 0; k < calls.size(); ++k) {
                const std::size_t i = (start + k) % calls.size();
                together[static_cast<std::size_t>(t)][i] = answerOf(calls[i]);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    for (int t = 0; t < threads; ++t) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Call& c = calls[i];
            const Answer& answer = together[static_cast<std::size_t>(t)][i];
            const std::string difference = differenceOf(answer, alone[i]);
            ASSERT_EQ(difference, "")
                << "thread " << t << " of " << threads << ": " << c.name << "(" << number(c.a)
                << ", " << number(c.b) << ") differs in " << difference
                << "\n  in the thread: " << describe(answer) << "\n  alone: " << describe(alone[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneTwoAndEightThreads, StatesThreads, testing::Values(1, 2, 8));

}  // namespace
