/* korva: libkorva's property functions for Octave and MATLAB, as one MEX file.
 *
 *   [values, outcomes] = korva(property, pair, a, b, units)            e.g. korva('Cp', 'PH', 10, 250, 1)
 *   [values, outcomes] = korva(property, pair, a, b, units, threads)   threads: 0 every core (default 1)
 *   [values, outcomes, reasons] = korva('derivative', pair, a, b, derivative, units)
 *                                    e.g. korva('derivative', 'PH', 10, 250, 'DPH', 1): (dD/dP) at constant H
 *   text = korva('outcome', code)    why an outcome's value is NaN
 *   text = korva('version')
 *   names = korva('properties')      the property names, a cell array
 *
 * a and b are arrays of one size (or one of them a scalar); values has their
 * shape, outcomes too (int32: 0 and 1 come with a number). The same bits as
 * the spreadsheet add-ins for every element and any thread count. A
 * derivative's reasons, a cell array of the same shape, say why each element
 * answers what it does ("ok" with a number), in the caller's units. An
 * unknown property, pair or derivative is an error (korva:unknownProperty,
 * korva:unknownInputPair), its text the reason C's korva_reason gives.
 *
 * Octave:  mkoctfile --mex -o korva korva_mex.c -I<include> -L<lib> -lkorva
 * MATLAB:  mex -output korva korva_mex.c -I<include> -L<lib> -lkorva
 */
#include <string.h>

#include "mex.h"
#include "korva.h"

static int isText(const mxArray* x) { return mxIsChar(x) && mxGetM(x) <= 1; }

/* Octave puts "korva: " before an error's text and MATLAB says "Error using
 * korva", so the texts below do not name the function again. */
static void fail(const char* id, const char* text) { mexErrMsgIdAndTxt(id, "%s", text); }

static double* doublesOf(const mxArray* x, const char* name) {
    if (!mxIsDouble(x) || mxIsComplex(x) || mxIsSparse(x)) {
        mexErrMsgIdAndTxt("korva:input", "%s must be a real double array (not %s)", name, mxGetClassName(x));
    }
    return mxGetPr(x);
}

static int intOf(const mxArray* x, const char* name) {
    if (!mxIsNumeric(x) || mxGetNumberOfElements(x) != 1) {
        mexErrMsgIdAndTxt("korva:input", "%s must be one number, a code", name);
    }
    return (int)mxGetScalar(x);
}

/* The two input arrays, a scalar among them spread to the other's length;
 * the answers take the shape of the longer. */
typedef struct {
    const double* a;
    const double* b;
    size_t n;
    const mxArray* shape;
    double* spread;
} Operands;

static Operands operandsOf(const mxArray* first, const mxArray* second) {
    Operands o;
    size_t na, nb, i;
    o.a = doublesOf(first, "a");
    o.b = doublesOf(second, "b");
    o.spread = NULL;
    na = mxGetNumberOfElements(first);
    nb = mxGetNumberOfElements(second);
    if (na != nb && na != 1 && nb != 1) {
        fail("korva:input", "a and b must have the same number of elements, or one of them be a scalar");
    }
    o.shape = na >= nb && na != 1 ? first : second;
    o.n = na > nb ? na : nb;
    if (na == 0 || nb == 0) {
        o.n = 0;
        o.shape = na == 0 ? first : second;
    }
    /* A scalar meets the array's length as a constant array. */
    if (o.n > 1 && (na == 1 || nb == 1)) {
        o.spread = (double*)mxMalloc(o.n * sizeof(double));
        for (i = 0; i < o.n; ++i) o.spread[i] = na == 1 ? o.a[0] : o.b[0];
        if (na == 1) o.a = o.spread; else o.b = o.spread;
    }
    return o;
}

/* An unknown name is a mistake in the call rather than a state without a
 * number: an error, with the sentence the C interface gives every language.
 * `reason` writes that sentence as korva_reason does. */
static void failOnUnknownName(int outcome, size_t (*reason)(const void* call, char* buffer, size_t size),
                              const void* call) {
    const char* id = outcome == KORVA_UNKNOWN_PROPERTY     ? "korva:unknownProperty"
                     : outcome == KORVA_UNKNOWN_INPUT_PAIR ? "korva:unknownInputPair"
                                                           : NULL;
    char* text;
    size_t length;
    if (id == NULL) return;
    length = reason(call, NULL, 0);
    text = (char*)mxMalloc(length + 1);
    reason(call, text, length + 1);
    fail(id, text);
}

typedef struct {
    const char* property;
    const char* pair;
    const char* letters;
    int units;
} NamedCall;

static size_t propertyReason(const void* call, char* buffer, size_t size) {
    const NamedCall* c = (const NamedCall*)call;
    return korva_reason(c->property, KORVA_NUL_TERMINATED, c->pair, KORVA_NUL_TERMINATED, 0, 0, c->units, buffer,
                        size);
}

static size_t derivativeReason(const void* call, char* buffer, size_t size) {
    const NamedCall* c = (const NamedCall*)call;
    return korva_derivative_reason(c->pair, KORVA_NUL_TERMINATED, 0, 0, c->letters, KORVA_NUL_TERMINATED, c->units,
                                   buffer, size);
}

static mxArray* shapedLike(const mxArray* shape, mxClassID type) {
    return mxCreateNumericArray(mxGetNumberOfDimensions(shape), mxGetDimensions(shape), type, mxREAL);
}

static void properties(int nlhs, mxArray** plhs) {
    const int count = korva_property_count();
    int k;
    (void)nlhs;
    plhs[0] = mxCreateCellMatrix(1, (mwSize)count);
    for (k = 0; k < count; ++k) {
        mxSetCell(plhs[0], (mwIndex)k, mxCreateString(korva_property_name(k)));
    }
}

static void propertyArrays(int nlhs, mxArray** plhs, int nrhs, const mxArray** prhs) {
    char* property;
    char* pair;
    Operands o;
    size_t i;
    double* values;
    int* outcomes;
    int units, threads = 1, status;
    if (nrhs != 5 && nrhs != 6) {
        fail("korva:usage", "use korva(property, pair, a, b, units) or korva(property, pair, a, b, units, threads)");
    }
    if (!isText(prhs[0]) || !isText(prhs[1])) {
        fail("korva:usage", "the property and the pair are texts: korva('Cp', 'PH', p, h, units)");
    }
    o = operandsOf(prhs[2], prhs[3]);
    units = intOf(prhs[4], "units");
    if (nrhs == 6) threads = intOf(prhs[5], "threads");
    plhs[0] = shapedLike(o.shape, mxDOUBLE_CLASS);
    values = mxGetPr(plhs[0]);
    outcomes = (int*)mxMalloc((o.n == 0 ? 1 : o.n) * sizeof(int));
    property = mxArrayToString(prhs[0]);
    pair = mxArrayToString(prhs[1]);
    status = korva_property_array_by_name(property, KORVA_NUL_TERMINATED, pair, KORVA_NUL_TERMINATED, o.n, o.a, o.b,
                                          units, values, outcomes, threads);
    {
        const NamedCall call = {property, pair, NULL, units};
        failOnUnknownName(status, propertyReason, &call);
    }
    mxFree(property);
    mxFree(pair);
    if (o.spread != NULL) mxFree(o.spread);
    /* A count or pointer no call can serve is an error too. */
    if (status == KORVA_NULL_POINTER || status == KORVA_BAD_ARGUMENT) {
        mxFree(outcomes);
        mexErrMsgIdAndTxt("korva:call", "%s", korva_outcome_text(status));
    }
    if (nlhs > 1) {
        int32_T* shown;
        plhs[1] = shapedLike(o.shape, mxINT32_CLASS);
        shown = (int32_T*)mxGetData(plhs[1]);
        for (i = 0; i < o.n; ++i) shown[i] = (int32_T)outcomes[i];
    }
    mxFree(outcomes);
}

/* korva('derivative', pair, a, b, derivative, units): korva_derivative for
 * each element, on the calling thread. An unknown pair or letter is an
 * error, as an unknown property name is. */
static void derivativeArrays(int nlhs, mxArray** plhs, int nrhs, const mxArray** prhs) {
    char* pair;
    char* letters;
    Operands o;
    size_t i;
    double* values;
    int32_T* outcomes;
    int units;
    if (nrhs != 6) {
        fail("korva:usage", "use korva('derivative', pair, a, b, derivative, units)");
    }
    if (!isText(prhs[1]) || !isText(prhs[4])) {
        fail("korva:usage", "the pair and the derivative are texts: korva('derivative', 'PH', p, h, 'DPH', units)");
    }
    o = operandsOf(prhs[2], prhs[3]);
    units = intOf(prhs[5], "units");
    plhs[0] = shapedLike(o.shape, mxDOUBLE_CLASS);
    values = mxGetPr(plhs[0]);
    plhs[1] = shapedLike(o.shape, mxINT32_CLASS);
    outcomes = (int32_T*)mxGetData(plhs[1]);
    pair = mxArrayToString(prhs[1]);
    letters = mxArrayToString(prhs[4]);
    {
        /* The names are known or not whatever the inputs: asked once. */
        const NamedCall call = {NULL, pair, letters, units};
        double unused;
        failOnUnknownName(korva_derivative(pair, KORVA_NUL_TERMINATED, 0, 0, letters, KORVA_NUL_TERMINATED, units,
                                           &unused),
                          derivativeReason, &call);
    }
    for (i = 0; i < o.n; ++i) {
        outcomes[i] = (int32_T)korva_derivative(pair, KORVA_NUL_TERMINATED, o.a[i], o.b[i], letters,
                                                KORVA_NUL_TERMINATED, units, &values[i]);
    }
    if (nlhs > 2) {
        plhs[2] = mxCreateCellArray(mxGetNumberOfDimensions(o.shape), mxGetDimensions(o.shape));
        for (i = 0; i < o.n; ++i) {
            const size_t length = korva_derivative_reason(pair, KORVA_NUL_TERMINATED, o.a[i], o.b[i], letters,
                                                          KORVA_NUL_TERMINATED, units, NULL, 0);
            char* reason = (char*)mxMalloc(length + 1);
            korva_derivative_reason(pair, KORVA_NUL_TERMINATED, o.a[i], o.b[i], letters, KORVA_NUL_TERMINATED, units,
                                    reason, length + 1);
            mxSetCell(plhs[2], (mwIndex)i, mxCreateString(reason));
            mxFree(reason);
        }
    }
    mxFree(pair);
    mxFree(letters);
    if (o.spread != NULL) mxFree(o.spread);
}

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    char word[16] = "";
    if (nrhs >= 1 && isText(prhs[0]) && mxGetNumberOfElements(prhs[0]) < sizeof word) {
        mxGetString(prhs[0], word, sizeof word);
    }
    if (nrhs == 1 && strcmp(word, "version") == 0) {
        plhs[0] = mxCreateString(korva_version());
    } else if (nrhs == 1 && strcmp(word, "properties") == 0) {
        properties(nlhs, plhs);
    } else if (nrhs == 2 && strcmp(word, "outcome") == 0) {
        plhs[0] = mxCreateString(korva_outcome_text(intOf(prhs[1], "the outcome")));
    } else if (strcmp(word, "derivative") == 0) {
        derivativeArrays(nlhs, plhs, nrhs, prhs);
    } else {
        propertyArrays(nlhs, plhs, nrhs, prhs);
    }
}
