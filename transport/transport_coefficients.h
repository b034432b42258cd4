#pragma once

#include <array>

namespace korva {

// Coefficient tables of the transport correlations, one array per column,
// with the names the correlations give them and in the units they are
// published in (eta in micro-Pa s, lambda in W/(m K), sigma in N/m).

// Dilute-gas viscosity: eta0 = prefactor sqrt(Mw T) / (sigma^2 Omega(T*)) Fc,
// Mw in g/mol, T in K, sigma in nm, eta0 in micro-Pa s; T* = T / epsilonOverK.
namespace DiluteGasViscosityCoefficients {
inline constexpr double prefactor = 0.0266958;
inline constexpr double sigma = 0.6509;         // nm
inline constexpr double epsilonOverK = 350.84;  // K
inline constexpr double omega = 0.471;          // acentric factor
// Fc = 1 - FcOmega omega, as published: without the dipole term of the usual
// factor, below 1e-5 for this fluid.
inline constexpr double FcOmega = 0.2756;
}  // namespace DiluteGasViscosityCoefficients

// The reduced collision integral:
// Omega(T*) = A/T*^B + C/exp(D T*) + E/exp(F T*) + R 1e-4 T*^B sin(S T*^W - P).
namespace CollisionIntegralCoefficients {
inline constexpr double A = 1.16145;
inline constexpr double B = 0.14874;
inline constexpr double C = 0.52487;
inline constexpr double D = 0.77320;
inline constexpr double E = 2.16178;
inline constexpr double F = 2.43787;
inline constexpr double R = -6.435;
inline constexpr double S = 18.0323;
inline constexpr double W = -0.76830;
inline constexpr double P = 7.27371;
}  // namespace CollisionIntegralCoefficients

// Initial density dependence: eta1 = eta0 NA sigma^3 sum_i b_i T*^t_i, with
// sigma in m and the molar density in mol/m3.
namespace InitialDensityViscosityCoefficients {
inline constexpr double NA = 6.02214076e23;  // 1/mol
inline constexpr std::array<double, 9> b = {-19.572881, 219.73999,  -1015.3226,
                                            2471.01251, -3375.1717, 2491.6597,
                                            -787.26086, 14.085455,  -0.34664158};
inline constexpr std::array<double, 9> t = {0.0, -0.25, -0.5, -0.75, -1.0, -1.25, -1.5, -2.5, -5.5};
}  // namespace InitialDensityViscosityCoefficients

// Residual viscosity, micro-Pa s, with Tr = T/Tc and delta = rho/rhoc:
// Delta eta = Tr^0.5 delta^(2/3) (e0 + e1 / (f0 + f1 delta + f2 Tr + f3 Tr delta + f4 Tr delta^2)).
namespace ResidualViscosityCoefficients {
inline constexpr double e0 = 22.0057;
inline constexpr double e1 = 231.063;
inline constexpr std::array<double, 5> f = {0.423359, -0.122057, 18.4610, -11.1393, 1.67777};
}  // namespace ResidualViscosityCoefficients

// Dilute-gas thermal conductivity: lambda0 = sum_i A_i Tr^i / sum_i B_i Tr^i.
// Residual part: lambdar = sum_{i=1..5} (B1_i + B2_i Tr) delta^i, held from
// i = 1 at index 0.
namespace ThermalConductivityCoefficients {
inline constexpr std::array<double, 6> A = {1.54022e-3,  -15.0745e-3, 49.0451e-3,
                                            -60.7192e-3, 46.2647e-3,  -3.16935e-3};
inline constexpr std::array<double, 4> B = {-0.211741, 1.16696, -1.15574, 1.0};
inline constexpr std::array<double, 5> B1 = {-0.0234542, 0.0418017, -0.0274745, 0.00932188,
                                             -0.00111766};
inline constexpr std::array<double, 5> B2 = {0.0158544, -0.0334181, 0.0282766, -0.0103009,
                                             0.00147852};
}  // namespace ThermalConductivityCoefficients

// The critical enhancement of the thermal conductivity (simplified crossover
// model), SI units throughout.
namespace CriticalEnhancementCoefficients {
inline constexpr double kB = 1.380649e-23;  // J/K
inline constexpr double RD = 1.02;
inline constexpr double nu = 0.63;
inline constexpr double gamma = 1.239;
inline constexpr double xi0 = 2.51e-10;  // m
inline constexpr double Gamma = 0.061;
inline constexpr double qD = 1.0 / 0.334e-9;  // 1/m
inline constexpr double TrefOverTc = 1.5;
inline constexpr double pc = 1.869e6;  // Pa
}  // namespace CriticalEnhancementCoefficients

// Surface tension, N/m: sigma = sigma0 (1 - T/Tc)^n.
namespace SurfaceTensionCoefficients {
inline constexpr double sigma0 = 0.043655;
inline constexpr double n = 1.2556;
}  // namespace SurfaceTensionCoefficients

}  // namespace korva
