/* korva_derivative against korva_property of the same state, for instruction
 * counts under callgrind (which do not depend on the machine's load):
 *
 *   valgrind --tool=callgrind --toggle-collect=measured derivative_counts SET WHAT
 *
 * SET is one of ph-liquid, ph-vapour, ph-supercritical, ph-two-phase,
 * tx-two-phase, tp-liquid, tp-vapour; WHAT is "D" (the state's density through
 * korva_property) or a derivative's three letters ("DPH", "DHP") through
 * korva_derivative, in unit system 7. A derivative's cost against the state's
 * is the ratio of the two counts on one set. scripts/count-derivatives.sh
 * runs every set and prints the table.
 *
 * The states: compressed liquid 170-420 K from twice the vapour pressure to
 * 50 MPa, vapour 200-430 K at 0.1-0.9 of it, supercritical 460-990 K at
 * 0.1 kPa-50 MPa, 64 of each, as (T, p) or as (p, h) with the tree's own
 * enthalpies; mixtures of x = 0.05, 0.5 and 0.95 at 16 pressures from 1 to
 * 1800 kPa as (p, h), or at 16 temperatures from 170 to 440 K as (T, x).
 * Every input is called once before counting starts (which builds any
 * table). Prints the count of states and a checksum of the answers' bits. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "korva.h"

enum { PER_REGION = 64, MIXTURES = 48 };

static double a_[PER_REGION], b_[PER_REGION], out_[PER_REGION];
static int count_, pair_;
static const char* what_;

static void fail(const char* what, int outcome, double a, double b) {
    fprintf(stderr, "derivative_counts: %s at (%.17g, %.17g) answered outcome %d (%s)\n", what, a, b, outcome,
            korva_outcome_text(outcome));
    exit(1);
}

static double property(int code, int pair, double a, double b) {
    double value;
    const int outcome = korva_property(code, pair, a, b, 7, &value);
    if (outcome != KORVA_OK && outcome != KORVA_EXTRAPOLATED) {
        fail("a property", outcome, a, b);
    }
    return value;
}

/* One-phase states as (T, p); region 0 liquid, 1 vapour, 2 supercritical. */
static void onePhase(int region, double* T, double* p) {
    for (int k = 0; k < PER_REGION; ++k) {
        const double t = (k % 8) / 7.0, u = (k / 8) / 7.0;
        if (region == 0) {
            T[k] = 170.0 + 250.0 * t;
            const double ps = property(KORVA_PROPERTY_P, KORVA_PAIR_TX, T[k], 0.0);
            p[k] = 2.0 * ps * pow(50000.0 / (2.0 * ps), u);
        } else if (region == 1) {
            T[k] = 200.0 + 230.0 * t;
            p[k] = property(KORVA_PROPERTY_P, KORVA_PAIR_TX, T[k], 0.0) * (0.1 + 0.8 * u);
        } else {
            T[k] = 460.0 + 530.0 * t;
            p[k] = 0.1 * pow(500000.0, u);
        }
    }
}

static int makeStates(const char* set) {
    static const double fractions[3] = {0.05, 0.5, 0.95};
    double T[PER_REGION], p[PER_REGION];
    const char* regions[3] = {"liquid", "vapour", "supercritical"};
    for (int region = 0; region < 3; ++region) {
        if (strncmp(set, "ph-", 3) == 0 && strcmp(set + 3, regions[region]) == 0) {
            onePhase(region, T, p);
            for (int k = 0; k < PER_REGION; ++k) {
                a_[k] = p[k];
                b_[k] = property(KORVA_PROPERTY_H, KORVA_PAIR_TP, T[k], p[k]);
            }
            count_ = PER_REGION;
            pair_ = KORVA_PAIR_PH;
            return 1;
        }
        if (strncmp(set, "tp-", 3) == 0 && strcmp(set + 3, regions[region]) == 0) {
            onePhase(region, a_, b_);
            count_ = PER_REGION;
            pair_ = KORVA_PAIR_TP;
            return 1;
        }
    }
    if (strcmp(set, "ph-two-phase") == 0 || strcmp(set, "tx-two-phase") == 0) {
        const int ph = set[0] == 'p';
        for (int k = 0; k < MIXTURES; ++k) {
            const double t = (k / 3) / 15.0, x = fractions[k % 3];
            if (ph) {
                a_[k] = pow(1800.0, t);
                b_[k] = property(KORVA_PROPERTY_H, KORVA_PAIR_PX, a_[k], x);
            } else {
                a_[k] = 170.0 + 270.0 * t;
                b_[k] = x;
            }
        }
        count_ = MIXTURES;
        pair_ = ph ? KORVA_PAIR_PH : KORVA_PAIR_TX;
        return 1;
    }
    return 0;
}

static const char* pairCode(void) {
    return pair_ == KORVA_PAIR_PH ? "PH" : pair_ == KORVA_PAIR_TX ? "TX" : "TP";
}

static int call(int k) {
    if (strcmp(what_, "D") == 0) {
        return korva_property(KORVA_PROPERTY_D, pair_, a_[k], b_[k], 7, &out_[k]);
    }
    return korva_derivative(pairCode(), 2, a_[k], b_[k], what_, strlen(what_), 7, &out_[k]);
}

__attribute__((noinline)) void measured(void) {
    for (int k = 0; k < count_; ++k) {
        call(k);
    }
}

int main(int argc, char** argv) {
    if (argc != 3 || !makeStates(argv[1]) || strlen(argv[2]) < 1 || strlen(argv[2]) > 3) {
        fprintf(stderr,
                "usage: derivative_counts ph-liquid|ph-vapour|ph-supercritical|ph-two-phase|tx-two-phase|"
                "tp-liquid|tp-vapour|tp-supercritical D|DPH|DHP|...\n");
        return 2;
    }
    what_ = argv[2];
    for (int k = 0; k < count_; ++k) {
        const int outcome = call(k);
        if ((outcome != KORVA_OK && outcome != KORVA_EXTRAPOLATED) || !isfinite(out_[k])) {
            fail(what_, outcome, a_[k], b_[k]);
        }
    }
    measured();
    uint64_t hash = 14695981039346656037ull;
    const unsigned char* bytes = (const unsigned char*)out_;
    for (size_t i = 0; i < (size_t)count_ * sizeof out_[0]; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    printf("%d states, checksum %016llx\n", count_, (unsigned long long)hash);
    return 0;
}
