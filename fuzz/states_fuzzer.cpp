// Fuzz target: the converged engine (states/state.h): every input pair, the
// phase equilibrium from T and from p, and the single-phase evaluation.
//
// Input bytes: [0] the function (its low seven bits, modulo the number of
// functions) and how the two doubles are read (its high bit); [1..8] and
// [9..16] the doubles, each in the machine's byte order; missing bytes are
// zero. With the high bit clear each double is taken as it is, so any bit
// pattern reaches every function (NaN payloads, infinities, negative zero,
// denormals, the values next to each limit). With it set each is read as a
// fraction that places the argument in a span a little wider than its range,
// so that the solvers' inner paths are reached as often as their edges.
//
// What every call must give:
// - a status that says what the inputs are: notFinite exactly when an input
//   is NaN or infinite; outsideRange when a finite T lies outside 165-1000 K,
//   a p outside 0 < p <= 50 MPa or an x outside 0-1;
// - with ok or extrapolated: a phase, finite T, p, rho, v, h, s, u and g,
//   T and p inside that range, rho > 0, x NaN or in 0-1; two phases exactly
//   when 0 < x < 1, and then Z and the derivative properties NaN; liquid at x = 0,
//   vapour at x = 1; a phase equilibrium below Tc with the denser phase as
//   liquid (x = 0), the other as vapour (x = 1);
// - with any other status: no phase and NaN throughout;
// - the same bits when called again with the same inputs;
// - at most its fixed bound of C library calls (pow, exp, log), counted by
//   the work meter: a loop that would not end is stopped at its first call
//   past the bound, on any machine, without a timer.
// singlePhaseOfTD promises no status, so only the last two hold it.
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "fluid/constants.h"
#include "fuzz/work_meter.h"
#include "states/critical_point.h"
#include "states/state.h"
#include "transport/transport.h"
#include "tests/state_fields.h"

using namespace korva;

namespace {

// What an argument is: its range, and the span the high bit reads it into.
enum class Argument { T, p, rho, v, h, s, x, u };

struct Span {
    double lo;
    double hi;
    bool logarithmic;
};

// A little wider than each range; pressures and densities over their decades.
constexpr Span spanOf(Argument argument) {
    switch (argument) {
        case Argument::T: return {150.0, 1050.0, false};
        case Argument::p: return {1e-7, 60000.0, true};
        case Argument::rho: return {1e-8, 2500.0, true};
        case Argument::v: return {4e-4, 1e8, true};
        case Argument::h: return {-300.0, 1800.0, false};
        case Argument::s: return {-1.5, 6.0, false};
        case Argument::x: return {-0.1, 1.1, false};
        case Argument::u: return {-300.0, 1800.0, false};
    }
    return {0.0, 1.0, false};
}

// A finite argument outside the range every function answers outsideRange to.
bool outsideRange(Argument argument, double value) {
    switch (argument) {
        case Argument::T: return value < 165.0 || value > 1000.0;
        case Argument::p: return !(value > 0.0) || value > 50000.0;
        case Argument::x: return value < 0.0 || value > 1.0;
        default: return false;
    }
}

enum class Kind { pair, saturation, singlePhase };

// The bound of a function's work is in evaluations: C library calls of one
// singlePhaseOfTD, measured at start. Each bound is about four times the most
// a function was seen to make in the fuzz runs and sweeps of the engine
// (docs/hardening.md gives the figures).
struct EngineFunction {
    const char* name;
    Kind kind;
    State (*pair)(double, double);
    Saturation (*saturation)(double);
    Argument first;
    Argument second;
    std::uint64_t evaluations;
};

// One row per function; fuzz/make_seeds.py reads the names and arguments.
// New rows go last: a checked-in input names its function by its index.
// clang-format off
constexpr EngineFunction functions[] = {
    {"stateOfTP", Kind::pair, stateOfTP, nullptr, Argument::T, Argument::p, 140},
    {"stateOfTD", Kind::pair, stateOfTD, nullptr, Argument::T, Argument::rho, 125},
    {"stateOfTV", Kind::pair, stateOfTV, nullptr, Argument::T, Argument::v, 125},
    {"stateOfPH", Kind::pair, stateOfPH, nullptr, Argument::p, Argument::h, 620},
    {"stateOfPS", Kind::pair, stateOfPS, nullptr, Argument::p, Argument::s, 510},
    {"stateOfTX", Kind::pair, stateOfTX, nullptr, Argument::T, Argument::x, 120},
    {"stateOfPX", Kind::pair, stateOfPX, nullptr, Argument::p, Argument::x, 370},
    {"stateOfHS", Kind::pair, stateOfHS, nullptr, Argument::h, Argument::s, 5200},
    {"saturationOfT", Kind::saturation, nullptr, saturationOfT, Argument::T, Argument::T, 120},
    {"saturationOfP", Kind::saturation, nullptr, saturationOfP, Argument::p, Argument::p, 370},
    {"singlePhaseOfTD", Kind::singlePhase, singlePhaseOfTD, nullptr, Argument::T, Argument::rho, 4},
    {"stateOfTH", Kind::pair, stateOfTH, nullptr, Argument::T, Argument::h, 200},
    {"denserStateOfTH", Kind::pair, denserStateOfTH, nullptr, Argument::T, Argument::h, 200},
    {"stateOfTS", Kind::pair, stateOfTS, nullptr, Argument::T, Argument::s, 150},
    {"stateOfPD", Kind::pair, stateOfPD, nullptr, Argument::p, Argument::rho, 1400},
    {"stateOfDU", Kind::pair, stateOfDU, nullptr, Argument::rho, Argument::u, 1600},
    {"stateOfDH", Kind::pair, stateOfDH, nullptr, Argument::rho, Argument::h, 2400},
    {"stateOfDS", Kind::pair, stateOfDS, nullptr, Argument::rho, Argument::s, 1900},
};
// clang-format on
constexpr std::size_t functionCount = std::size(functions);

std::uint64_t evaluationCost = 0;

// The run's record: calls of each function, how many gave a state, and the
// most C library calls one call made.
struct Record {
    std::uint64_t calls;
    std::uint64_t stated;
    std::uint64_t mostWork;
};
Record records[functionCount] = {};

void report() {
    std::uint64_t total = 0;
    for (const Record& r : records) {
        total += r.calls;
    }
    std::fprintf(stderr,
                 "states fuzz: %" PRIu64 " engine calls; per function: calls, with a state, most "
                 "C library calls in one call (bound); one evaluation is %" PRIu64 " calls\n",
                 total, evaluationCost);
    for (std::size_t i = 0; i < functionCount; ++i) {
        std::fprintf(stderr,
                     "states fuzz:   %s %" PRIu64 " %" PRIu64 " %" PRIu64 " (%" PRIu64 ")\n",
                     functions[i].name, records[i].calls, records[i].stated, records[i].mostWork,
                     functions[i].evaluations * evaluationCost);
    }
}

struct Call {
    std::size_t function;
    double a;
    double b;
};
Call current{};

[[noreturn]] void fail(const char* finding, const char* detail = "") {
    const EngineFunction& f = functions[current.function];
    if (f.kind == Kind::saturation) {
        std::fprintf(stderr, "states fuzz: %s%s in %s(%.17g [%016" PRIx64 "])\n", finding, detail,
                     f.name, current.a, std::bit_cast<std::uint64_t>(current.a));
    } else {
        std::fprintf(stderr,
                     "states fuzz: %s%s in %s(%.17g [%016" PRIx64 "], %.17g [%016" PRIx64 "])\n",
                     finding, detail, f.name, current.a, std::bit_cast<std::uint64_t>(current.a), current.b,
                     std::bit_cast<std::uint64_t>(current.b));
    }
    std::abort();
}

void overBudget() { fail("more work than the function's fixed bound"); }
void transportOverBudget() { fail("more work than the transport properties' fixed bound"); }

// transportOf: the conductivity's enhancement evaluates the equation once
// more, at 1.5 Tc; the correlations themselves take a few calls.
constexpr std::uint64_t transportEvaluations = 6;

void printState(const char* label, const State& s) {
    std::fprintf(stderr, "states fuzz: %s: status %d, phase %d", label, static_cast<int>(s.status),
                 static_cast<int>(s.phase));
    for (const StateField& field : stateFields) {
        std::fprintf(stderr, ", %s %.17g", field.name, s.*field.member);
    }
    std::fprintf(stderr, "\n");
}

[[noreturn]] void failOn(const State& s, const char* finding) {
    printState("the state", s);
    fail(finding);
}

bool stated(Status status) { return status == Status::ok || status == Status::extrapolated; }

bool statusKnown(Status status) {
    return static_cast<int>(status) <= static_cast<int>(Status::noSolution);
}

// The transport properties at every state, in a bounded number of
// evaluations: numbers in one phase and on the saturation line, only the
// surface tension inside the two-phase region (and on the line), nothing
// without a state.
void checkTransport(const State& s) {
    WorkMeter::reset();
    WorkMeter::limitTo(transportEvaluations * evaluationCost, transportOverBudget);
    const Transport t = transportOf(s);
    WorkMeter::unlimit();
    const double bulk[] = {t.eta, t.kinematicViscosity, t.lambda, t.prandtl, t.thermalDiffusivity};
    const bool stateGiven = stated(s.status);
    const bool mixture = s.x > 0.0 && s.x < 1.0;
    for (std::size_t k = 0; k < std::size(bulk); ++k) {
        const double value = bulk[k];
        // Where (dp/drho)_T rounds to zero, a few ulps above the critical
        // point, cp is NaN, and so are lambda's critical enhancement and
        // what is formed from lambda.
        const bool needsCp = k >= 2;
        const bool expected = stateGiven && !mixture && !(needsCp && std::isnan(s.cp));
        if (expected ? !(std::isfinite(value) && value > 0.0) : !std::isnan(value)) {
            failOn(s, expected ? "a transport property not finite and positive at a state"
                               : "a transport property where the state has none");
        }
    }
    const bool onTheLine = stateGiven && !std::isnan(s.x);
    if (onTheLine ? !(std::isfinite(t.sigma) && t.sigma >= 0.0) : !std::isnan(t.sigma)) {
        failOn(s, onTheLine ? "no surface tension on the saturation line"
                            : "a surface tension off the saturation line");
    }
}

void checkState(const State& s) {
    checkTransport(s);
    using namespace FluidConstants;
    if (!statusKnown(s.status) || static_cast<int>(s.phase) > static_cast<int>(Phase::twoPhase)) {
        failOn(s, "a status or phase outside its enum");
    }
    if (!stated(s.status)) {
        if (s.phase != Phase::none) {
            failOn(s, "a phase without a state");
        }
        for (const StateField& field : stateFields) {
            if (!std::isnan(s.*field.member)) {
                failOn(s, "a number without a state");
            }
        }
        return;
    }
    if (s.phase == Phase::none) {
        failOn(s, "a state without a phase");
    }
    for (const double value : {s.T, s.p, s.rho, s.v, s.h, s.s, s.u, s.g}) {
        if (!std::isfinite(value)) {
            failOn(s, "a state with T, p, rho, v, h, s, u or g not finite");
        }
    }
    // A solved temperature may miss a limit by its last ulps, as the engine allows.
    if (s.T < 165.0 * (1.0 - 1e-12) || s.T > 1000.0 * (1.0 + 1e-12) || !(s.p > 0.0) ||
        s.p > 50000.0 || !(s.rho > 0.0)) {
        failOn(s, "a state outside 165-1000 K, 0-50 MPa, or without a positive density");
    }
    if (!std::isnan(s.x) && !(s.x >= 0.0 && s.x <= 1.0)) {
        failOn(s, "a vapour fraction outside 0-1");
    }
    const bool mixture = s.x > 0.0 && s.x < 1.0;
    if (mixture != (s.phase == Phase::twoPhase)) {
        failOn(s, "a two-phase state without 0 < x < 1, or 0 < x < 1 in one phase");
    }
    if ((s.x == 0.0 && s.phase != Phase::liquid) || (s.x == 1.0 && s.phase != Phase::vapour)) {
        failOn(s, "a saturated phase (x = 0 or 1) that is not liquid at 0 and vapour at 1");
    }
    if (mixture) {
        for (const double derived : {s.Z, s.cp, s.cv, s.w, s.jouleThomson, s.isentropicExponent,
                                     s.compressibility, s.expansivity, s.dRhoDp}) {
            if (!std::isnan(derived)) {
                failOn(s, "Z or a derivative property of a two-phase mixture not NaN");
            }
        }
    }
}

void checkSaturation(const Saturation& sat) {
    using namespace FluidConstants;
    if (!statusKnown(sat.status)) {
        fail("a phase equilibrium's status outside its enum");
    }
    checkState(sat.liquid);
    checkState(sat.vapour);
    if (!stated(sat.status)) {
        if (!std::isnan(sat.T) || !std::isnan(sat.p) || !std::isnan(sat.latentHeat) ||
            stated(sat.liquid.status) || stated(sat.vapour.status)) {
            printState("liquid", sat.liquid);
            printState("vapour", sat.vapour);
            fail("a number or a phase without a phase equilibrium");
        }
        return;
    }
    // Saturation reaches the equation's own critical point, a little above Tc.
    const bool holds = sat.T >= 165.0 * (1.0 - 1e-12) && sat.T <= EquationCriticalPoint::T_K &&
                       sat.p > 0.0 && std::isfinite(sat.p) &&
                       std::isfinite(sat.latentHeat) && sat.latentHeat >= 0.0 &&
                       stated(sat.liquid.status) && stated(sat.vapour.status) &&
                       sat.liquid.x == 0.0 && sat.vapour.x == 1.0 &&
                       sat.liquid.phase == Phase::liquid && sat.vapour.phase == Phase::vapour &&
                       sat.liquid.rho > sat.vapour.rho;
    if (!holds) {
        std::fprintf(stderr, "states fuzz: T %.17g, p %.17g, latent heat %.17g\n", sat.T, sat.p,
                     sat.latentHeat);
        printState("liquid", sat.liquid);
        printState("vapour", sat.vapour);
        fail("a phase equilibrium outside 165 K to the critical point, or without a denser liquid at x = 0 and "
             "a vapour at x = 1");
    }
}

// notFinite exactly for a NaN or infinite input; outsideRange for a finite
// input outside its range.
void checkStatusOfInputs(const EngineFunction& f, Status status) {
    const bool twoInputs = f.kind != Kind::saturation;
    const bool finite = std::isfinite(current.a) && (!twoInputs || std::isfinite(current.b));
    if (!finite) {
        if (status != Status::notFinite) {
            fail("an input NaN or infinite without the status notFinite");
        }
        return;
    }
    if (status == Status::notFinite) {
        fail("finite inputs answered notFinite");
    }
    if ((outsideRange(f.first, current.a) || (twoInputs && outsideRange(f.second, current.b))) &&
        status != Status::outsideRange) {
        fail("an input outside its range without the status outsideRange");
    }
}

template <class Result, class Evaluate>
Result metered(Evaluate evaluate) {
    const EngineFunction& f = functions[current.function];
    WorkMeter::reset();
    WorkMeter::limitTo(f.evaluations * evaluationCost, overBudget);
    const Result result = evaluate();
    WorkMeter::unlimit();
    Record& r = records[current.function];
    if (WorkMeter::calls() > r.mostWork) {
        r.mostWork = WorkMeter::calls();
    }
    return result;
}

void callOnce() {
    const EngineFunction& f = functions[current.function];
    Record& r = records[current.function];
    ++r.calls;
    if (f.kind == Kind::saturation) {
        const auto evaluate = [&f] { return f.saturation(current.a); };
        const Saturation sat = metered<Saturation>(evaluate);
        const Saturation again = metered<Saturation>(evaluate);
        const char* differs = firstDifference(sat.liquid, again.liquid);
        differs = differs != nullptr ? differs : firstDifference(sat.vapour, again.vapour);
        if (sat.status != again.status || !sameDouble(sat.T, again.T) ||
            !sameDouble(sat.p, again.p) || !sameDouble(sat.latentHeat, again.latentHeat)) {
            differs = "the status, T, p or latent heat";
        }
        if (differs != nullptr) {
            fail("a second call answering other bits: ", differs);
        }
        checkStatusOfInputs(f, sat.status);
        checkSaturation(sat);
        r.stated += stated(sat.status) ? 1 : 0;
        return;
    }
    const auto evaluate = [&f] { return f.pair(current.a, current.b); };
    const State state = metered<State>(evaluate);
    const State again = metered<State>(evaluate);
    if (const char* differs = firstDifference(state, again)) {
        printState("first", state);
        printState("second", again);
        fail("a second call answering other bits: ", differs);
    }
    r.stated += stated(state.status) ? 1 : 0;
    if (f.kind == Kind::pair) {
        checkStatusOfInputs(f, state.status);
        checkState(state);
    }
}

double fromBytes(const std::uint8_t* bytes, bool inSpan, Argument argument) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    if (!inSpan) {
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    const double fraction = static_cast<double>(bits >> 11) * 0x1p-53;
    const Span span = spanOf(argument);
    if (span.logarithmic) {
        return span.lo * std::pow(span.hi / span.lo, fraction);
    }
    return span.lo + fraction * (span.hi - span.lo);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The (p, h) and (p, s) flash builds its start table, from some ten
    // thousand states, on its first call in a process: once, here, and never
    // inside a metered call.
    volatile double built = stateOfPH(100.0, 300.0).T;
    (void)built;
    WorkMeter::reset();
    volatile double sink = singlePhaseOfTD(300.0, 1400.0).h;
    (void)sink;
    evaluationCost = WorkMeter::calls();
    if (evaluationCost == 0) {
        std::fprintf(stderr, "states fuzz: the work meter counted nothing; link the target with"
                             " the --wrap options of fuzz/CMakeLists.txt\n");
        std::exit(1);
    }
    std::atexit(report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[17] = {};
    if (size > 0) {
        std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    }
    current.function = (bytes[0] & 0x7Fu) % functionCount;
    const bool inSpan = (bytes[0] & 0x80u) != 0;
    const EngineFunction& f = functions[current.function];
    current.a = fromBytes(&bytes[1], inSpan, f.first);
    current.b = f.kind == Kind::saturation ? 0.0 : fromBytes(&bytes[9], inSpan, f.second);
    callOnce();
    return 0;
}
