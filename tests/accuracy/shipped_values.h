#pragma once

// The shipped functions' answers in K, kPa, m3/kg, kJ/kg and kJ/(kg K): the
// one place where the accuracy tool and its tests reach the product.
namespace korva::shipped {
double Psat(double T);
double Tsat(double p);
double Vf(double T);
double Vg(double T);
double Hf(double T);
double Hg(double T);
double Sf(double T);
double Sg(double T);
double PofTV(double T, double v);
double HofTV(double T, double v);
double SofTV(double T, double v);
double ZofTV(double T, double v);
double VofTP(double T, double p);
double HofTP(double T, double p);
double SofTP(double T, double p);
double ZofTP(double T, double p);
double TofPH(double p, double h);
double TofPS(double p, double s);
double HofPS(double p, double s);
}  // namespace korva::shipped
