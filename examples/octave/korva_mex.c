/* korva: libkorva's property functions for Octave and MATLAB, as one MEX file.
 *
 *   [values, outcomes] = korva(property, pair, a, b, units)            e.g. korva('Cp', 'PH', 10, 250, 1)
 *   [values, outcomes] = korva(property, pair, a, b, units, threads)   threads: 0 every core (default 1)
 *   text = korva('outcome', code)    why an outcome's value is NaN
 *   text = korva('version')
 *   names = korva('properties')      the property names, a cell array
 *
 * a and b are arrays of one size (or one of them a scalar); values has their
 * shape, outcomes too (int32: 0 and 1 come with a number). The same bits as
 * the spreadsheet add-ins for every element and any thread count.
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
    const mxArray* shape;
    size_t na, nb, n, i;
    const double *a, *b;
    double *values, *spread = NULL;
    int* outcomes;
    int units, threads = 1, status;
    if (nrhs != 5 && nrhs != 6) {
        fail("korva:usage", "use korva(property, pair, a, b, units) or korva(property, pair, a, b, units, threads)");
    }
    if (!isText(prhs[0]) || !isText(prhs[1])) {
        fail("korva:usage", "the property and the pair are texts: korva('Cp', 'PH', p, h, units)");
    }
    a = doublesOf(prhs[2], "a");
    b = doublesOf(prhs[3], "b");
    units = intOf(prhs[4], "units");
    if (nrhs == 6) threads = intOf(prhs[5], "threads");
    na = mxGetNumberOfElements(prhs[2]);
    nb = mxGetNumberOfElements(prhs[3]);
    if (na != nb && na != 1 && nb != 1) {
        fail("korva:input", "a and b must have the same number of elements, or one of them be a scalar");
    }
    shape = na >= nb && na != 1 ? prhs[2] : prhs[3];
    n = na > nb ? na : nb;
    if (na == 0 || nb == 0) {
        n = 0;
        shape = na == 0 ? prhs[2] : prhs[3];
    }
    /* A scalar meets the array's length as a constant array. */
    if (n > 1 && (na == 1 || nb == 1)) {
        spread = (double*)mxMalloc(n * sizeof(double));
        for (i = 0; i < n; ++i) spread[i] = na == 1 ? a[0] : b[0];
        if (na == 1) a = spread; else b = spread;
    }
    plhs[0] = mxCreateNumericArray(mxGetNumberOfDimensions(shape), mxGetDimensions(shape), mxDOUBLE_CLASS, mxREAL);
    values = mxGetPr(plhs[0]);
    outcomes = (int*)mxMalloc((n == 0 ? 1 : n) * sizeof(int));
    property = mxArrayToString(prhs[0]);
    pair = mxArrayToString(prhs[1]);
    status = korva_property_array_by_name(property, KORVA_NUL_TERMINATED, pair, KORVA_NUL_TERMINATED, n, a, b, units,
                                          values, outcomes, threads);
    mxFree(property);
    mxFree(pair);
    if (spread != NULL) mxFree(spread);
    /* An unknown name answers every element (NaN and why); a wrong call is an error. */
    if (status == KORVA_NULL_POINTER || status == KORVA_BAD_ARGUMENT) {
        mxFree(outcomes);
        mexErrMsgIdAndTxt("korva:call", "%s", korva_outcome_text(status));
    }
    if (nlhs > 1) {
        int32_T* shown;
        plhs[1] = mxCreateNumericArray(mxGetNumberOfDimensions(shape), mxGetDimensions(shape), mxINT32_CLASS, mxREAL);
        shown = (int32_T*)mxGetData(plhs[1]);
        for (i = 0; i < n; ++i) shown[i] = (int32_T)outcomes[i];
    }
    mxFree(outcomes);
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
    } else {
        propertyArrays(nlhs, plhs, nrhs, prhs);
    }
}
