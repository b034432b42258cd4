/*
 * Reads the engine through its C interface at a temperature and pressure, converting its kPa and
 * kJ units to the SI units the CFD files use. engineAt asks for every property at once; pointOf
 * copies the needed ones and marks the point unusable at the first needed property whose outcome
 * is not KORVA_OK. A second call, korva_reason, then replaces that outcome's text with the
 * engine's own explanation. saturationTemperature and saturatedAt ask korva_saturation at the
 * pressure.
 */
#include "cfd/engine_isobar.h"

#include <array>
#include <cmath>
#include <limits>

#include "korva.h"

namespace korva::cfd {

namespace {
constexpr int siUnits = 7;  // K, kPa, kg/m3, kJ/kg
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::string reasonOf(const char* property, double T_K, double p_kPa) {
    // The buffer is zero-filled, so the text is empty if nothing is written into it.
    std::array<char, 512> text{};
    korva_reason(property, KORVA_NUL_TERMINATED, "TP", KORVA_NUL_TERMINATED, T_K, p_kPa, siUnits, text.data(),
                 text.size());
    return text.data();
}

// kJ values are multiplied by 1000 (cp 4.18 kJ/(kg K) becomes 4180) and Kappa is divided by 1000,
// from 1/kPa to 1/Pa. T and Kappa are not among the checked outcomes. Extrapolated answers also
// make the point unusable, since only KORVA_OK passes.
EnginePoint pointOf(const std::array<double, KORVA_PROPERTY_COUNT>& values,
                    const std::array<int, KORVA_PROPERTY_COUNT>& outcomes, int phase) {
    EnginePoint point;
    point.T = values[KORVA_PROPERTY_T];
    point.rho = values[KORVA_PROPERTY_D];
    point.cp = values[KORVA_PROPERTY_Cp] * 1000;
    point.mu = values[KORVA_PROPERTY_Mu];
    point.kappa = values[KORVA_PROPERTY_Lambda];
    point.h = values[KORVA_PROPERTY_H] * 1000;
    point.s = values[KORVA_PROPERTY_S] * 1000;
    point.compressibility = values[KORVA_PROPERTY_Kappa] / 1000;
    point.phase = phase;
    point.usable = true;
    for (const int property : {KORVA_PROPERTY_D, KORVA_PROPERTY_Cp, KORVA_PROPERTY_Mu, KORVA_PROPERTY_Lambda,
                               KORVA_PROPERTY_H, KORVA_PROPERTY_S}) {
        if (outcomes[property] != KORVA_OK) {
            point.usable = false;
            point.reason = std::string(korva_property_name(property)) + ": " + korva_outcome_text(outcomes[property]);
            break;
        }
    }
    return point;
}
}  // namespace

EnginePoint engineAt(double T_K, double p_Pa) {
    const double p_kPa = p_Pa / 1000;
    std::array<double, KORVA_PROPERTY_COUNT> values{};
    std::array<int, KORVA_PROPERTY_COUNT> outcomes{};
    int phase = KORVA_PHASE_NONE;
    korva_state_reasons(KORVA_PAIR_TP, T_K, p_kPa, siUnits, values.data(), outcomes.data(), values.size(), &phase,
                        nullptr, 0, nullptr);
    EnginePoint point = pointOf(values, outcomes, phase);
    // The asked temperature replaces the engine's, so each point carries its T even where the
    // engine gave no number.
    point.T = T_K;
    if (!point.usable) {
        // The reason in the engine's own words, naming the input or limit at fault.
        const std::string property = point.reason.substr(0, point.reason.find(':'));
        point.reason = property + ": " + reasonOf(property.c_str(), T_K, p_kPa);
    }
    return point;
}

double saturationTemperature(double p_Pa) {
    std::array<double, KORVA_PROPERTY_COUNT> liquid{}, vapour{};
    // "P" is passed with length 1. The outcome must be OK or extrapolated, else NaN.
    const int outcome = korva_saturation("P", 1, p_Pa / 1000, siUnits, liquid.data(), vapour.data(), nullptr,
                                         nullptr, liquid.size());
    return outcome == KORVA_OK || outcome == KORVA_EXTRAPOLATED ? liquid[KORVA_PROPERTY_T] : nan;
}

// An unknown name gives code -1 and so NaN.
double engineConstant(const char* name) {
    return korva_constant_value(korva_constant_code(name, KORVA_NUL_TERMINATED));
}

std::string phaseName(int phase) {
    const char* name = korva_phase_text(phase);
    return name != nullptr ? name : "unknown";
}

SaturatedPhases saturatedAt(double p_Pa) {
    std::array<double, KORVA_PROPERTY_COUNT> liquid{}, vapour{};
    std::array<int, KORVA_PROPERTY_COUNT> liquidOutcomes{}, vapourOutcomes{};
    // The outcomes are not checked here; pointOf marks each phase usable or not.
    korva_saturation("P", 1, p_Pa / 1000, siUnits, liquid.data(), vapour.data(), liquidOutcomes.data(),
                     vapourOutcomes.data(), liquid.size());
    return {pointOf(liquid, liquidOutcomes, KORVA_PHASE_LIQUID), pointOf(vapour, vapourOutcomes, KORVA_PHASE_VAPOUR)};
}

}  // namespace korva::cfd
