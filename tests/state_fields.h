#pragma once

#include <array>

#include "states/state.h"
#include "tests/same_double.h"

namespace korva {

// Every number of a State with its name, so that a check runs over all of
// them and a failure can name the one that differs.
struct StateField {
    const char* name;
    double State::*member;
};

inline constexpr std::array<StateField, 24> stateFields = {{
    {"T", &State::T},
    {"p", &State::p},
    {"rho", &State::rho},
    {"v", &State::v},
    {"h", &State::h},
    {"s", &State::s},
    {"u", &State::u},
    {"g", &State::g},
    {"cp", &State::cp},
    {"cv", &State::cv},
    {"w", &State::w},
    {"Z", &State::Z},
    {"x", &State::x},
    {"jouleThomson", &State::jouleThomson},
    {"isentropicExponent", &State::isentropicExponent},
    {"compressibility", &State::compressibility},
    {"expansivity", &State::expansivity},
    {"dRhoDp", &State::dRhoDp},
    {"dPdTAtRho", &State::dPdTAtRho},
    {"dPdRhoAtT", &State::dPdRhoAtT},
    {"dHdTAtRho", &State::dHdTAtRho},
    {"dHdRhoAtT", &State::dHdRhoAtT},
    {"dSdRhoAtT", &State::dSdRhoAtT},
    {"dUdRhoAtT", &State::dUdRhoAtT},
}};

// The State holds nothing but its status, its phase and the numbers above;
// a member added to it without a row here fails to compile.
static_assert(sizeof(State) == 8 * (stateFields.size() + 1),
              "a State member has no row in stateFields");

// The first field in which two states are not the same double (see
// sameDouble), or nullptr when status, phase and every number agree; the
// status and the phase are named "status" and "phase".
inline const char* firstDifference(const State& a, const State& b) {
    if (a.status != b.status) {
        return "status";
    }
    if (a.phase != b.phase) {
        return "phase";
    }
    for (const StateField& field : stateFields) {
        if (!sameDouble(a.*field.member, b.*field.member)) {
            return field.name;
        }
    }
    return nullptr;
}

}  // namespace korva
