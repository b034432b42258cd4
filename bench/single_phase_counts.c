/* korva_property over a fixed spread of one-phase states, for instruction
 * counts under callgrind (which do not depend on the machine's load):
 *
 *   valgrind --tool=callgrind --toggle-collect=measured_tp single_phase_counts tp
 *   valgrind --tool=callgrind --toggle-collect=measured_ph single_phase_counts ph
 *   valgrind --tool=callgrind --toggle-collect=measured_tp_array single_phase_counts tp array
 *
 * (the last: the same states as one korva_property_array call on one thread,
 * as a binding makes them) *
 * or, with "time" after the mode, the fastest of 15 passes over the states in
 * ns per call (the rounds of scripts/count-single-phase.sh alternate the two
 * trees' programs and take the median); or, as `single_phase_counts states`,
 * the states themselves, "T p h" a line, for bench/python_element_counts.py.
 *
 * Compiled against each tree's korva.h and libkorva by
 * scripts/count-single-phase.sh, so both run the same states. The states:
 * compressed liquid 170-420 K from twice the vapour pressure to 50 MPa,
 * vapour 200-430 K at 0.1-0.9 of it, supercritical 460-990 K at 0.1-50 MPa,
 * 64 of each; for (p, h) their enthalpies as the tree answers them, found
 * (with one warm-up call each, which builds any table) before counting starts.
 * Prints the states' count and a checksum of the answers' bits. */
/* clock_gettime under -std=c11 */
#define _POSIX_C_SOURCE 199309L

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "korva.h"

enum { PER_REGION = 64, STATES = 3 * PER_REGION };

static double T_[STATES], p_[STATES], h_[STATES], out_[STATES];

static void fail(const char* what, int outcome, double a, double b) {
    fprintf(stderr, "single_phase_counts: %s at (%.17g, %.17g) answered outcome %d (%s)\n", what, a, b,
            outcome, korva_outcome_text(outcome));
    exit(1);
}

static double vapourPressure(double T) {
    double p;
    const int outcome = korva_property(KORVA_PROPERTY_P, KORVA_PAIR_TX, T, 0.0, 7, &p);
    if (outcome != KORVA_OK) {
        fail("P from (T, x)", outcome, T, 0.0);
    }
    return p;
}

static void makeStates(void) {
    for (int k = 0; k < PER_REGION; ++k) {
        const double t = (k % 8) / 7.0, u = (k / 8) / 7.0;
        /* liquid */
        double T = 170.0 + 250.0 * t, ps = vapourPressure(T);
        T_[k] = T;
        p_[k] = 2.0 * ps * pow(50000.0 / (2.0 * ps), u);
        /* vapour */
        T = 200.0 + 230.0 * t;
        T_[PER_REGION + k] = T;
        p_[PER_REGION + k] = vapourPressure(T) * (0.1 + 0.8 * u);
        /* supercritical */
        T_[2 * PER_REGION + k] = 460.0 + 530.0 * t;
        p_[2 * PER_REGION + k] = 0.1 * pow(500000.0, u);
    }
    for (int k = 0; k < STATES; ++k) {
        const int outcome = korva_property(KORVA_PROPERTY_H, KORVA_PAIR_TP, T_[k], p_[k], 7, &h_[k]);
        if (outcome != KORVA_OK && outcome != KORVA_EXTRAPOLATED) {
            fail("H from (T, p)", outcome, T_[k], p_[k]);
        }
    }
}

__attribute__((noinline)) void measured_tp(void) {
    for (int k = 0; k < STATES; ++k) {
        korva_property(KORVA_PROPERTY_H, KORVA_PAIR_TP, T_[k], p_[k], 7, &out_[k]);
    }
}

__attribute__((noinline)) void measured_ph(void) {
    for (int k = 0; k < STATES; ++k) {
        korva_property(KORVA_PROPERTY_T, KORVA_PAIR_PH, p_[k], h_[k], 7, &out_[k]);
    }
}

/* The same calls as one array call on one thread, as a binding makes them. */
__attribute__((noinline)) void measured_tp_array(void) {
    korva_property_array(KORVA_PROPERTY_H, KORVA_PAIR_TP, STATES, T_, p_, 7, out_, NULL, 1);
}

__attribute__((noinline)) void measured_ph_array(void) {
    korva_property_array(KORVA_PROPERTY_T, KORVA_PAIR_PH, STATES, p_, h_, 7, out_, NULL, 1);
}

static double seconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + 1e-9 * (double)now.tv_nsec;
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "states") == 0) {
        makeStates();
        for (int k = 0; k < STATES; ++k) {
            printf("%.17g %.17g %.17g\n", T_[k], p_[k], h_[k]);
        }
        return 0;
    }
    const int timed = argc == 3 && strcmp(argv[2], "time") == 0;
    const int array = argc == 3 && strcmp(argv[2], "array") == 0;
    if ((argc != 2 && !timed && !array) || (strcmp(argv[1], "tp") != 0 && strcmp(argv[1], "ph") != 0)) {
        fprintf(stderr, "usage: single_phase_counts tp|ph [time|array], or single_phase_counts states\n");
        return 2;
    }
    makeStates();
    const int tp = strcmp(argv[1], "tp") == 0;
    double warm;
    korva_property(KORVA_PROPERTY_T, KORVA_PAIR_PH, p_[0], h_[0], 7, &warm);
    double fastest = 1e300;
    for (int pass = 0; pass < (timed ? 15 : 1); ++pass) {
        const double started = seconds();
        for (int sweep = 0; sweep < (timed ? 20 : 1); ++sweep) {
            if (array) {
                (tp ? measured_tp_array : measured_ph_array)();
            } else if (tp) {
                measured_tp();
            } else {
                measured_ph();
            }
        }
        const double took = (seconds() - started) / (20.0 * STATES);
        fastest = took < fastest ? took : fastest;
    }
    uint64_t hash = 14695981039346656037ull;
    const unsigned char* bytes = (const unsigned char*)out_;
    for (size_t i = 0; i < sizeof out_; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    for (int k = 0; k < STATES; ++k) {
        if (!isfinite(out_[k])) {
            fail(tp ? "H from (T, p)" : "T from (p, h)", -1, T_[k], p_[k]);
        }
    }
    if (timed) {
        printf("%.1f ns per call\n", 1e9 * fastest);
    } else {
        printf("%d states, checksum %016llx\n", STATES, (unsigned long long)hash);
    }
    return 0;
}
