/* libkorva per call, compiled by scripts/bench-bindings.sh against each
 * tree's korva.h and libkorva, so that the same timing code runs on both:
 *
 *   bindings_c_bench [PASSES]
 *
 * Prints one line per case: its name, the fastest pass in ns per call (per
 * element for the array call; on a shared machine the fastest pass is the
 * least disturbed, and the script takes the median over its rounds), and a
 * checksum of the answers' bits, by which the script sees whether both
 * libraries gave the same numbers. Exits 1 when a call answers no number: the
 * time of a refusal would mean nothing. */
/* clock_gettime under -std=c11 */
#define _POSIX_C_SOURCE 199309L

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "korva.h"

enum { STATES = 1024, SWEEPS = 16, ARRAY_COPIES = 16 };

static double a_tp[STATES], b_tp[STATES], a_ph[STATES], b_ph[STATES];

/* Liquid, vapour and supercritical states on a 32 x 32 grid in unit system 7
 * (K, kPa, kJ/kg): 200-480 K at 10 kPa to 5 MPa for (T, p); at the same
 * pressures, enthalpies from the liquid through the two-phase region to the
 * vapour for (p, h). */
static void make_states(void) {
    for (int k = 0; k < STATES; ++k) {
        const double t = (k % 32) / 31.0, u = (k / 32) / 31.0;
        const double p = 10.0 * pow(500.0, u);
        a_tp[k] = 200.0 + 280.0 * t;
        b_tp[k] = p;
        a_ph[k] = p;
        b_ph[k] = 150.0 + 300.0 * t;
    }
}

static double seconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + 1e-9 * (double)now.tv_nsec;
}

static double fastest(const double* xs, int n) {
    double least = xs[0];
    for (int k = 1; k < n; ++k) {
        least = xs[k] < least ? xs[k] : least;
    }
    return least;
}

/* FNV-1a over the doubles' bytes. */
static uint64_t checksum(const double* values, size_t n) {
    uint64_t hash = 14695981039346656037ull;
    const unsigned char* bytes = (const unsigned char*)values;
    for (size_t i = 0; i < n * sizeof *values; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

static void refuse(const char* what, int outcome, double a, double b) {
    fprintf(stderr, "bindings_c_bench: %s at (%g, %g) answered outcome %d (%s); the states must all have numbers\n",
            what, a, b, outcome, korva_outcome_text(outcome));
    exit(1);
}

static void single_calls(const char* name, int property, int pair, const double* a, const double* b, int passes) {
    static double values[STATES];
    double* times = malloc(sizeof(double) * (size_t)passes);
    for (int pass = -1; pass < passes; ++pass) {
        const double started = seconds();
        for (int sweep = 0; sweep < SWEEPS; ++sweep) {
            for (int k = 0; k < STATES; ++k) {
                const int outcome = korva_property(property, pair, a[k], b[k], 7, &values[k]);
                if (outcome != KORVA_OK && outcome != KORVA_EXTRAPOLATED) {
                    refuse(name, outcome, a[k], b[k]);
                }
            }
        }
        if (pass >= 0) { /* the first pass warms the caches */
            times[pass] = (seconds() - started) * 1e9 / (SWEEPS * STATES);
        }
    }
    printf("%s\t%.1f\t%016llx\n", name, fastest(times, passes), (unsigned long long)checksum(values, STATES));
    free(times);
}

static void array_calls(const char* name, int property, int pair, const double* a, const double* b, int passes) {
    const size_t n = (size_t)STATES * ARRAY_COPIES;
    double* as = malloc(sizeof(double) * n);
    double* bs = malloc(sizeof(double) * n);
    double* values = malloc(sizeof(double) * n);
    int* outcomes = malloc(sizeof(int) * n);
    double* times = malloc(sizeof(double) * (size_t)passes);
    for (size_t i = 0; i < n; ++i) {
        as[i] = a[i % STATES];
        bs[i] = b[i % STATES];
    }
    for (int pass = -1; pass < passes; ++pass) {
        const double started = seconds();
        const int called = korva_property_array(property, pair, n, as, bs, 7, values, outcomes, 1);
        const double elapsed = seconds() - started;
        if (called != KORVA_OK) {
            refuse(name, called, as[0], bs[0]);
        }
        for (size_t i = 0; i < n; ++i) {
            if (outcomes[i] != KORVA_OK && outcomes[i] != KORVA_EXTRAPOLATED) {
                refuse(name, outcomes[i], as[i], bs[i]);
            }
        }
        if (pass >= 0) {
            times[pass] = elapsed * 1e9 / (double)n;
        }
    }
    printf("%s\t%.1f\t%016llx\n", name, fastest(times, passes), (unsigned long long)checksum(values, STATES));
    free(as);
    free(bs);
    free(values);
    free(outcomes);
    free(times);
}

static void worksheet_calls(const char* name, double (*function)(double, double, int), const double* a,
                            const double* b, int passes) {
    static double values[STATES];
    double* times = malloc(sizeof(double) * (size_t)passes);
    for (int pass = -1; pass < passes; ++pass) {
        const double started = seconds();
        for (int k = 0; k < STATES; ++k) {
            values[k] = function(a[k], b[k], 7);
        }
        if (pass >= 0) {
            times[pass] = (seconds() - started) * 1e9 / STATES;
        }
    }
    printf("%s\t%.1f\t%016llx\n", name, fastest(times, passes), (unsigned long long)checksum(values, STATES));
    free(times);
}

int main(int argc, char** argv) {
    const int passes = argc > 1 ? atoi(argv[1]) : 5;
    if (passes < 1) {
        fprintf(stderr, "usage: bindings_c_bench [PASSES] (a whole number from 1; default 5)\n");
        return 2;
    }
    make_states();
    single_calls("korva_property H, TP", KORVA_PROPERTY_H, KORVA_PAIR_TP, a_tp, b_tp, passes);
    single_calls("korva_property T, PH", KORVA_PROPERTY_T, KORVA_PAIR_PH, a_ph, b_ph, passes);
    array_calls("korva_property_array H, TP, 1 thread", KORVA_PROPERTY_H, KORVA_PAIR_TP, a_tp, b_tp, passes);
    array_calls("korva_property_array T, PH, 1 thread", KORVA_PROPERTY_T, KORVA_PAIR_PH, a_ph, b_ph, passes);
    worksheet_calls("korva_HofTP", korva_HofTP, a_tp, b_tp, passes);
    return 0;
}
