#include "tests/accuracy/shipped_values.h"

#include "worksheet/worksheet_functions.h"

namespace {
// Unit code 7: K, kPa, m3/kg, kJ/kg, kJ/(kg K).
constexpr std::int32_t si = 7;
}  // namespace

namespace shipped {
double Psat(double T) { return ::Psat(T, si)->val.num; }
double Tsat(double p) { return ::Tsat(p, si)->val.num; }
double Vf(double T) { return ::Vf(T, si)->val.num; }
double Vg(double T) { return ::Vg(T, si)->val.num; }
double Hf(double T) { return ::Hf(T, si)->val.num; }
double Hg(double T) { return ::Hg(T, si)->val.num; }
double Sf(double T) { return ::Sf(T, si)->val.num; }
double Sg(double T) { return ::Sg(T, si)->val.num; }
double PofTV(double T, double v) { return ::PofTV(T, v, si)->val.num; }
double HofTV(double T, double v) { return ::HofTV(T, v, si)->val.num; }
double SofTV(double T, double v) { return ::SofTV(T, v, si)->val.num; }
double ZofTV(double T, double v) { return ::ZofTV(T, v, si)->val.num; }
double VofTP(double T, double p) { return ::VofTP(T, p, si)->val.num; }
double HofTP(double T, double p) { return ::HofTP(T, p, si)->val.num; }
double SofTP(double T, double p) { return ::SofTP(T, p, si)->val.num; }
double ZofTP(double T, double p) { return ::ZofTP(T, p, si)->val.num; }
double TofPH(double p, double h) { return ::TofPH(p, h, si)->val.num; }
double TofPS(double p, double s) { return ::TofPS(p, s, si)->val.num; }
double HofPS(double p, double s) { return ::HofPS(p, s, si)->val.num; }
}  // namespace shipped
