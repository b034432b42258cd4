/*
 * Forwards each shipped worksheet function with its unit code fixed to `si`, so the accuracy tool
 * and its tests pass and read plain K, kPa, m3/kg, kJ/kg and kJ/(kg K) values and never choose a
 * unit code themselves.
 */
#include "tests/accuracy/shipped_values.h"

#include "worksheet/core_functions.h"

namespace korva {

namespace {
// Unit code 7: K, kPa, m3/kg, kJ/kg, kJ/(kg K).
constexpr std::int32_t si = 7;
}  // namespace

namespace shipped {
// Every wrapper below passes `si` as the last argument, so changing that constant changes the
// units of every answer the accuracy checks compare.
double Psat(double T) { return korva::Psat(T, si); }
double Tsat(double p) { return korva::Tsat(p, si); }
double Vf(double T) { return korva::Vf(T, si); }
double Vg(double T) { return korva::Vg(T, si); }
double Hf(double T) { return korva::Hf(T, si); }
double Hg(double T) { return korva::Hg(T, si); }
double Sf(double T) { return korva::Sf(T, si); }
double Sg(double T) { return korva::Sg(T, si); }
double PofTV(double T, double v) { return korva::PofTV(T, v, si); }
double HofTV(double T, double v) { return korva::HofTV(T, v, si); }
double SofTV(double T, double v) { return korva::SofTV(T, v, si); }
double ZofTV(double T, double v) { return korva::ZofTV(T, v, si); }
double VofTP(double T, double p) { return korva::VofTP(T, p, si); }
double HofTP(double T, double p) { return korva::HofTP(T, p, si); }
double SofTP(double T, double p) { return korva::SofTP(T, p, si); }
double ZofTP(double T, double p) { return korva::ZofTP(T, p, si); }
// The pressure comes first here, in the same order as the shipped functions take it.
double TofPH(double p, double h) { return korva::TofPH(p, h, si); }
double TofPS(double p, double s) { return korva::TofPS(p, s, si); }
double HofPS(double p, double s) { return korva::HofPS(p, s, si); }
}  // namespace shipped

}  // namespace korva
