/* Saturated liquid and vapour from -20 to 100 degC: one array call per
 * property over every temperature, on every core, then a single call and
 * what an outcome without a number says.
 *
 *   saturation_table [POINTS]    (default 9)
 */
#include <stdio.h>
#include <stdlib.h>

#include "korva.h"

enum { maxPoints = 1000, degcBarKj = 1 };

int main(int argc, char** argv) {
    static double T[maxPoints], liquid[maxPoints], vapour[maxPoints], p[maxPoints], h[maxPoints];
    static int outcomes[maxPoints];
    const int points = argc > 1 ? atoi(argv[1]) : 9;
    int i, outcome;
    double cp;

    if (points < 2 || points > maxPoints) {
        fprintf(stderr, "saturation_table: POINTS must be 2 to %d, not %s\n", maxPoints, argv[1]);
        return 2;
    }
    for (i = 0; i < points; ++i) {
        T[i] = -20.0 + 120.0 * i / (points - 1);
        liquid[i] = 0.0;
        vapour[i] = 1.0;
    }
    /* x = 0 is the saturated liquid, x = 1 the vapour; 0 threads: every core. */
    if (korva_property_array(KORVA_PROPERTY_P, KORVA_PAIR_TX, (size_t)points, T, liquid, degcBarKj, p, outcomes, 0) != KORVA_OK ||
        korva_property_array(KORVA_PROPERTY_H, KORVA_PAIR_TX, (size_t)points, T, liquid, degcBarKj, h, NULL, 0) != KORVA_OK) {
        fprintf(stderr, "saturation_table: an array call was refused\n");
        return 1;
    }
    printf("libkorva %s, units %s\n", korva_version(), korva_unit_system_name(degcBarKj));
    printf("%8s %12s %12s %12s\n", "T degC", "p bar", "h' kJ/kg", "h'' kJ/kg");
    for (i = 0; i < points; ++i) {
        double hVapour;
        korva_property_by_name("H", KORVA_NUL_TERMINATED, "TX", KORVA_NUL_TERMINATED, T[i], vapour[i], degcBarKj, &hVapour);
        if (outcomes[i] != KORVA_OK) {
            printf("%8.2f %s\n", T[i], korva_outcome_text(outcomes[i]));
            continue;
        }
        printf("%8.2f %12.6f %12.4f %12.4f\n", T[i], p[i], h[i], hVapour);
    }

    outcome = korva_property_by_name("Cp", KORVA_NUL_TERMINATED, "PH", KORVA_NUL_TERMINATED, 10.0, 250.0, degcBarKj, &cp);
    printf("cp at 10 bar, 250 kJ/kg: %.6f %s (%s)\n", cp, korva_property_unit(KORVA_PROPERTY_Cp, degcBarKj),
           korva_outcome_text(outcome));
    outcome = korva_property(KORVA_PROPERTY_Cp, KORVA_PAIR_TX, 25.0, 0.5, degcBarKj, &cp);
    printf("cp of a mixture: %g, because %s\n", cp, korva_outcome_text(outcome));
    return 0;
}
