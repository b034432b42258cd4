/* The companion's checked calls through the C interface, every way it
 * offers: one call at a time by names and by codes, property arrays and
 * full-state arrays on 1, 2 and 8 threads. Each way writes its answers to
 * OUTDIR/c-WAY.txt, a line per call: the value's bits in hex, the outcome.
 *
 * With a third argument, the derivatives' table beside it, korva_derivative
 * answers each of its calls in OUTDIR/c-derivatives.txt.
 *
 *   companion_calls TABLE OUTDIR [DERIVATIVE_TABLE]    (both: tests/clib/companion_calls.py table)
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "korva.h"

/* maxCalls bounds every table, and callAt exits with status 2 rather than pass it; maxText bounds
   each text field including its terminator, so field rejects a field of 64 or more bytes. */
enum { maxCalls = 10000, maxText = 64 };

/* One table row, and the codes looked up for it once while reading; when korva_input_pair_code
   sets reversed to nonzero, first and second hand b before a to the code-based calls. */
typedef struct {
    char property[maxText];
    char pair[maxText];
    double a, b;
    int units;
    int propertyCode, pairCode, reversed;
} Call;

/* Shared by every way: each way overwrites values and outcomes for rows 0 to n-1, and writeAnswers
   reads them, so a way must finish before its file is written. */
static Call calls[maxCalls];
static double values[maxCalls];
static int outcomes[maxCalls];

/* Takes the double's exact bits from hex, with no decimal rounding: "3ff0000000000000" gives 1.0. */
static double doubleOfHex(const char* text) {
    uint64_t bits = strtoull(text, NULL, 16);
    double x;
    memcpy(&x, &bits, sizeof x);
    return x;
}

/* Copies the field up to the next tab or line end; answers what follows it. */
static char* field(char* at, char* out, size_t size) {
    /* strcspn stops at a tab, CR, LF or the string's end; n equal to size would leave no room for
       the terminator. */
    size_t n = strcspn(at, "\t\r\n");
    if (n >= size) {
        fprintf(stderr, "companion_calls: a field of %u bytes is longer than %u\n", (unsigned)n, (unsigned)size - 1);
        exit(2);
    }
    memcpy(out, at, n);
    out[n] = '\0';
    /* Only a tab is stepped over, so after the line's end every further field reads as empty text. */
    return at[n] == '\t' ? at + n + 1 : at + n;
}

/* A table companion_calls.py wrote, and the room for its n-th call. */
static FILE* openTable(const char* path) {
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        fprintf(stderr, "companion_calls: cannot open %s; write it with tests/clib/companion_calls.py table\n", path);
        exit(2);
    }
    return file;
}

/* n is the index the next row would take, so reaching maxCalls means the row has no room. */
static Call* callAt(int n, const char* path) {
    if (n == maxCalls) {
        fprintf(stderr, "companion_calls: %s holds more than %d calls\n", path, maxCalls);
        exit(2);
    }
    return &calls[n];
}

static int readTable(const char* path) {
    FILE* file = openTable(path);
    char line[512], text[maxText];
    int n = 0;
    while (fgets(line, sizeof line, file) != NULL) {
        Call* c = callAt(n, path);
        char* at = line;
        at = field(at, c->property, sizeof c->property);
        at = field(at, c->pair, sizeof c->pair);
        at = field(at, text, sizeof text);
        c->a = doubleOfHex(text);
        at = field(at, text, sizeof text);
        c->b = doubleOfHex(text);
        /* The last field's rest is ignored; strtol gives 0 units for text that is not a number. */
        field(at, text, sizeof text);
        c->units = (int)strtol(text, NULL, 10);
        /* Computed here once so the by-code and array ways reuse them; stateArrays treats a
           negative property code as unknown. */
        c->propertyCode = korva_property_code(c->property, KORVA_NUL_TERMINATED);
        c->pairCode = korva_input_pair_code(c->pair, KORVA_NUL_TERMINATED, &c->reversed);
        ++n;
    }
    fclose(file);
    return n;
}

static void writeAnswers(const char* dir, const char* way, int n) {
    char path[1024];
    FILE* file;
    int i;
    snprintf(path, sizeof path, "%s/c-%s.txt", dir, way);
    file = fopen(path, "w");
    if (file == NULL) {
        fprintf(stderr, "companion_calls: cannot write %s\n", path);
        exit(2);
    }
    for (i = 0; i < n; ++i) {
        uint64_t bits;
        memcpy(&bits, &values[i], sizeof bits);
        /* Printed as two 32-bit halves so a 32-bit unsigned long still prints all 16 hex digits:
           1.0 with outcome 0 prints "3ff0000000000000 0". */
        fprintf(file, "%08lx%08lx %d\n", (unsigned long)(bits >> 32), (unsigned long)(bits & 0xffffffffu), outcomes[i]);
    }
    fclose(file);
}

static double first(const Call* c) { return c->reversed ? c->b : c->a; }
static double second(const Call* c) { return c->reversed ? c->a : c->b; }

/* Calls that share property, pair and units go in one array call, in order. */
static int sameGroup(const Call* x, const Call* y) {
    return x->propertyCode == y->propertyCode && x->pairCode == y->pairCode && x->units == y->units;
}

static void propertyArrays(int n, int threads) {
    /* Static to keep these maxCalls-sized buffers off the stack; done is cleared on each call
       because main runs this once per thread count. */
    static int done[maxCalls], members[maxCalls];
    static double a[maxCalls], b[maxCalls], groupValues[maxCalls];
    static int groupOutcomes[maxCalls];
    int i, j, k;
    memset(done, 0, sizeof done);
    for (i = 0; i < n; ++i) {
        int m = 0;
        if (done[i]) continue;
        /* A group forms at its first unassigned row and scans forward, so members keep table
           order: rows 0, 2 and 5 alike make one call with m of 3, and groupValues[1] goes back to
           values[2]. */
        for (j = i; j < n; ++j) {
            if (!done[j] && sameGroup(&calls[i], &calls[j])) {
                done[j] = 1;
                members[m] = j;
                a[m] = first(&calls[j]);
                b[m] = second(&calls[j]);
                ++m;
            }
        }
        korva_property_array(calls[i].propertyCode, calls[i].pairCode, (size_t)m, a, b, calls[i].units, groupValues,
                             groupOutcomes, threads);
        for (k = 0; k < m; ++k) {
            values[members[k]] = groupValues[k];
            outcomes[members[k]] = groupOutcomes[k];
        }
    }
}

/* Full states of every call with a known property, grouped by pair and units. */
static void stateArrays(int n, int threads) {
    static int done[maxCalls], members[maxCalls];
    /* all holds KORVA_PROPERTY_COUNT results per state, row k starting at k times that count. */
    static double a[maxCalls], b[maxCalls], all[maxCalls * KORVA_PROPERTY_COUNT];
    static int allOutcomes[maxCalls * KORVA_PROPERTY_COUNT];
    int i, j, k;
    memset(done, 0, sizeof done);
    for (i = 0; i < n; ++i) {
        int m = 0;
        if (done[i]) continue;
        /* An unknown property has no column in a state, so that row alone is answered by name. */
        if (calls[i].propertyCode < 0) {
            outcomes[i] = korva_property_by_name(calls[i].property, KORVA_NUL_TERMINATED, calls[i].pair,
                                                 KORVA_NUL_TERMINATED, calls[i].a, calls[i].b, calls[i].units, &values[i]);
            continue;
        }
        for (j = i; j < n; ++j) {
            /* Unlike propertyArrays, the property is left out of the match: every known-property
               row with this pair and units joins, and each picks its own column afterwards. */
            if (!done[j] && calls[j].propertyCode >= 0 && calls[j].pairCode == calls[i].pairCode &&
                calls[j].units == calls[i].units) {
                done[j] = 1;
                members[m] = j;
                a[m] = first(&calls[j]);
                b[m] = second(&calls[j]);
                ++m;
            }
        }
        korva_state_array(calls[i].pairCode, (size_t)m, a, b, calls[i].units, all, allOutcomes, KORVA_PROPERTY_COUNT,
                          threads);
        for (k = 0; k < m; ++k) {
            /* Row k's own property column: for k of 2 and property code 5, the index is 2 times
               KORVA_PROPERTY_COUNT plus 5. */
            const size_t at = (size_t)k * KORVA_PROPERTY_COUNT + (size_t)calls[members[k]].propertyCode;
            values[members[k]] = all[at];
            outcomes[members[k]] = allOutcomes[at];
        }
    }
}

/* Each row of the derivatives' table: the pair, a and b, the letters, the
 * unit code; answered one call at a time. */
static int derivativeCalls(const char* path, const char* outdir) {
    /* Fields come in another order than the main table's, with the pair first and the letters
       fourth; no codes are looked up, so a and b pass as read. */
    FILE* file = openTable(path);
    char line[512], text[maxText];
    int n = 0;
    while (fgets(line, sizeof line, file) != NULL) {
        Call* c = callAt(n, path);
        char* at = line;
        at = field(at, c->pair, sizeof c->pair);
        at = field(at, text, sizeof text);
        c->a = doubleOfHex(text);
        at = field(at, text, sizeof text);
        c->b = doubleOfHex(text);
        at = field(at, c->property, sizeof c->property);
        field(at, text, sizeof text);
        c->units = (int)strtol(text, NULL, 10);
        /* Reuses calls, values and outcomes, overwriting the main table's rows, which is why main
           calls this only after all its own files are written. */
        outcomes[n] = korva_derivative(c->pair, KORVA_NUL_TERMINATED, c->a, c->b, c->property, KORVA_NUL_TERMINATED,
                                       c->units, &values[n]);
        ++n;
    }
    fclose(file);
    writeAnswers(outdir, "derivatives", n);
    return n;
}

int main(int argc, char** argv) {
    /* Three thread counts, each giving an arrays file and a states file; with the two single ways
       that makes the eight files the summary counts. */
    static const int threadCounts[] = {1, 2, 8};
    char way[32];
    int n, i, t;
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: companion_calls TABLE OUTDIR [DERIVATIVE_TABLE]\n");
        return 2;
    }
    n = readTable(argv[1]);

    /* By name, a and b go as read; the by-code way next passes them through first and second
       instead. */
    for (i = 0; i < n; ++i) {
        outcomes[i] = korva_property_by_name(calls[i].property, KORVA_NUL_TERMINATED, calls[i].pair, KORVA_NUL_TERMINATED,
                                             calls[i].a, calls[i].b, calls[i].units, &values[i]);
    }
    writeAnswers(argv[2], "single-names", n);
    for (i = 0; i < n; ++i) {
        outcomes[i] = korva_property(calls[i].propertyCode, calls[i].pairCode, first(&calls[i]), second(&calls[i]),
                                     calls[i].units, &values[i]);
    }
    writeAnswers(argv[2], "single-codes", n);
    /* Each way overwrites every row before writeAnswers runs, so no file carries answers left from
       an earlier way. */
    for (t = 0; t < 3; ++t) {
        propertyArrays(n, threadCounts[t]);
        snprintf(way, sizeof way, "arrays-%d-threads", threadCounts[t]);
        writeAnswers(argv[2], way, n);
        stateArrays(n, threadCounts[t]);
        snprintf(way, sizeof way, "states-%d-threads", threadCounts[t]);
        writeAnswers(argv[2], way, n);
    }
    printf("companion_calls: %d calls, 8 ways, answers in %s/c-*.txt (libkorva %s)\n", n, argv[2], korva_version());
    /* Derivatives come last because derivativeCalls overwrites the shared arrays. */
    if (argc == 4) {
        printf("companion_calls: %d derivatives in %s/c-derivatives.txt\n", derivativeCalls(argv[3], argv[2]), argv[2]);
    }
    return 0;
}
