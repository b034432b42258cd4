#include <gtest/gtest.h>

#include "fluid/constants.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_model.h"
#include "tests/accuracy/shipped_values.h"
#include "tests/check_values.h"

using namespace korva;

// The equation of state's published check values: temperature and molar
// density in, pressure out, printed to eight significant digits. Both the
// shipped model (through PofTV) and the precise one must give every digit.
TEST(PublishedCheckValues, PressureFromTemperatureAndDensity) {
    struct Row {
        double T_K;
        double rho_molPerDm3;
        double p_MPa;
    };
    const Row rows[] = {
        {250.0, 5.6, 11.459869},  {400.0, 4.0, 2.9272365},    {442.0, 1.92, 1.8757729},
        {250.0, 0.001, 0.0020718017}, {450.0, 4.6, 42.305705},
    };
    for (const Row& row : rows) {
        const double v_m3PerKg = 1.0 / (FluidConstants::Mw * row.rho_molPerDm3);
        const double shippedMPa = shipped::PofTV(row.T_K, v_m3PerKg) / 1000.0;
        const double preciseMPa =
            preciseStateOf(Precise(row.rho_molPerDm3), Precise(row.T_K)).p.toDouble() / 1000.0;
        EXPECT_TRUE(agreesToDigits(shippedMPa, row.p_MPa, 8))
            << "shipped, T " << show(row.T_K) << " K, rho " << show(row.rho_molPerDm3);
        EXPECT_TRUE(agreesToDigits(preciseMPa, row.p_MPa, 8))
            << "precise, T " << show(row.T_K) << " K, rho " << show(row.rho_molPerDm3);
    }
}
