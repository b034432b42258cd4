// The fluid's constants and the engine's range as a table, so that a caller
// in any language can list them.
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include "capi/bounded_text.h"
#include "fluid/constants.h"
#include "korva.h"
#include "states/critical_point.h"
#include "states/range.h"

namespace {

// One row of the table; the C functions below return its name, help and value separately, each
// looked up by the row's position.
struct Constant {
    const char* name;  // ends in its unit
    const char* help;
    double value;
};

namespace fc = korva::FluidConstants;
namespace range = korva::EngineRange;

// A row's index is its code: korva_constant_code returns it and the other functions take it, so
// reordering the rows changes what every code means.
constexpr Constant constants[] = {
    {"Tc_K", "critical temperature (published)", fc::Tc},
    {"Pc_kPa", "critical pressure (published)", fc::Pc},
    {"Dc_mol_dm3", "critical density (published), mol/dm3", fc::Dc},
    {"Rgas_J_molK", "molar gas constant, J/(mol K)", fc::Rgas},
    {"Mw_g_mol", "molar mass, g/mol", fc::Mw},
    {"Ttp_K", "triple-point temperature", fc::Ttp},
    {"Ptp_kPa", "triple-point pressure", fc::Ptp},
    {"Tmin_K", "lowest temperature of any state", range::Tmin_K},
    {"TmaxPublished_K", "highest temperature of the equation's published range; above it answers are extrapolated",
     range::TmaxPublished_K},
    {"Tmax_K", "highest temperature of any state", range::Tmax_K},
    {"pmin_kPa", "lowest pressure of any state", range::pmin_kPa},
    {"pmax_kPa", "highest pressure of any state", range::pmax_kPa},
    {"DmaxPublished_mol_dm3", "highest density of the published range, mol/dm3; denser states are extrapolated",
     range::rhoMaxPublished_molPerDm3},
    {"TcEquation_K", "the equation of state's own critical temperature, about 15 uK above the published one",
     korva::EquationCriticalPoint::T_K},
    {"PcEquation_kPa", "the equation of state's own critical pressure", korva::EquationCriticalPoint::p_kPa},
    {"DcEquation_kg_m3", "the equation of state's own critical density, kg/m3", korva::EquationCriticalPoint::rho_kgPerM3},
};
// The count is taken from the array at compile time, so adding a row moves the bounds check with
// it.
constexpr int constantCount = static_cast<int>(std::size(constants));

// Guards every lookup: negative codes and codes at or past the count are refused, including the -1
// that korva_constant_code returns for an unknown name.
bool inside(int code) { return code >= 0 && code < constantCount; }

}  // namespace

extern "C" {

int korva_constant_count(void) { return constantCount; }

const char* korva_constant_name(int constant) { return inside(constant) ? constants[constant].name : nullptr; }

const char* korva_constant_help(int constant) { return inside(constant) ? constants[constant].help : nullptr; }

// An unknown name flows through to NaN: korva_constant_value(korva_constant_code("x", n)) gets
// code -1, fails inside, and returns quiet NaN.
double korva_constant_value(int constant) {
    return inside(constant) ? constants[constant].value : std::numeric_limits<double>::quiet_NaN();
}

// A linear, exact and case-sensitive comparison of the bounded text against each row's name; the
// first match wins.
int korva_constant_code(const char* name, size_t length) {
    // A null name is refused before boundedText reads it.
    if (name == nullptr) {
        return -1;
    }
    const std::string_view text = korva::capi::boundedText(name, length);
    for (int k = 0; k < constantCount; ++k) {
        if (text == constants[k].name) {
            return k;
        }
    }
    return -1;
}

}  // extern "C"
