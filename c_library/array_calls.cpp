// n states per call, on as many threads as the caller asks for.
#include <cmath>
#include <cstdint>

#include "c_library/answered_value.h"
#include "c_library/outcome_codes.h"
#include "c_library/request.h"
#include "c_library/worker_threads.h"
#include "korva.h"

namespace {

using korva::c_interface::notANumber;
using korva::c_interface::Request;

// No array of doubles can hold more elements than this.
constexpr size_t largestArray = SIZE_MAX / sizeof(double);

// Zero asks for one thread per core as coreCount reports; any other count passes through
// unchanged, since refusalOf has already refused negatives.
int threadsFor(int threads) { return threads == 0 ? korva::c_interface::coreCount() : threads; }

// One record shared by every block; a block writes only the values and outcomes of the indices in
// its own [begin, end) range.
struct PropertyArray {
    const Request& request;
    const double* a;
    const double* b;
    korva::Units units;  // decoded once for the whole array
    double* values;
    int* outcomes;
};

// Each element's value leaves through answered, so any NaN is written with the same bits; outcomes
// are written only when the caller passed an outcomes array.
void propertyBlock(size_t begin, size_t end, void* context) {
    const auto& call = *static_cast<const PropertyArray*>(context);
    for (size_t i = begin; i < end; ++i) {
        const korva::PropertyResult answer = korva::c_interface::answerOf(call.request, call.a[i], call.b[i], call.units);
        call.values[i] = korva::c_interface::answered(answer.value);
        if (call.outcomes != nullptr) {
            call.outcomes[i] = korva::c_interface::outcomeCode(answer.outcome);
        }
    }
}

// values and outcomes hold count slots per state, laid out state after state.
struct StateArray {
    int pair;
    const double* a;
    const double* b;
    int units;
    double* values;
    int* outcomes;
    size_t count;
};

void stateBlock(size_t begin, size_t end, void* context) {
    const auto& call = *static_cast<const StateArray*>(context);
    for (size_t i = begin; i < end; ++i) {
        // State i owns slots i * count to i * count + count - 1; with count 3, state 2 writes
        // slots 6, 7 and 8.
        korva_state(call.pair, call.a[i], call.b[i], call.units, call.values + i * call.count,
                    call.outcomes == nullptr ? nullptr : call.outcomes + i * call.count, call.count);
    }
}

// What every array call checks before it touches an element.
int refusalOf(size_t n, size_t perState, const double* a, const double* b, const double* values, int threads) {
    // Refusing n above largestArray / perState keeps n * perState within a double array's size, so
    // the element loops below cannot wrap; with perState 0 there is nothing to write and no limit
    // applies.
    if (threads < 0 || (perState != 0 && n > largestArray / perState)) {
        return KORVA_BAD_ARGUMENT;
    }
    // The pointers may be null only when nothing will be read or written; outcomes is optional and
    // never checked.
    if (n != 0 && perState != 0 && (a == nullptr || b == nullptr || values == nullptr)) {
        return KORVA_NULL_POINTER;
    }
    return KORVA_OK;
}

// (outcomes is written through the call's record, which clang-tidy does not follow.)
int propertyArray(const Request& request, size_t n, const double* a, const double* b, int units,
                  double* values, int* outcomes,  // NOLINT(readability-non-const-parameter)
                  int threads) {
    if (const int refusal = refusalOf(n, 1, a, b, values, threads); refusal != KORVA_OK) {
        return refusal;
    }
    // Unknown codes still answer every element, as n single calls would.
    PropertyArray call{request, a, b, units, values, outcomes};
    // A refused request is run on a single thread, whatever count the caller asked for.
    korva::c_interface::forEachBlock(n, request.refusal == korva::Outcome::ok ? threadsFor(threads) : 1, propertyBlock,
                              &call);
    // The return carries only the request's own refusal; a failure of a single element shows only
    // in its outcome.
    return korva::c_interface::outcomeCode(request.refusal);
}

}  // namespace

extern "C" {

int korva_property_array(int property, int input_pair, size_t n, const double* a, const double* b, int units,
                         double* values, int* outcomes, int threads) {
    return propertyArray(korva::c_interface::requestOfCodes(property, input_pair), n, a, b, units, values, outcomes,
                         threads);
}

int korva_property_array_by_name(const char* property, size_t property_length, const char* input_pair,
                                 size_t input_pair_length, size_t n, const double* a, const double* b, int units,
                                 double* values, int* outcomes, int threads) {
    // The names are read through these pointers for their given lengths, so null is refused before
    // any decoding.
    if (property == nullptr || input_pair == nullptr) {
        return KORVA_NULL_POINTER;
    }
    return propertyArray(korva::c_interface::requestOfNames(property, property_length, input_pair, input_pair_length), n,
                         a, b, units, values, outcomes, threads);
}

int korva_state_array(int input_pair, size_t n, const double* a, const double* b, int units, double* values,
                      int* outcomes, size_t count, int threads) {
    if (const int refusal = refusalOf(n, count, a, b, values, threads); refusal != KORVA_OK) {
        return refusal;
    }
    // The request serves only to check input_pair; its refusal is all that is used.
    const Request request = korva::c_interface::requestOfCodes(KORVA_PROPERTY_T, input_pair);
    if (request.refusal != korva::Outcome::ok) {
        // Every one of the n * count slots gets the NaN and the refusal code; the earlier size
        // check keeps n * count from overflowing.
        for (size_t k = 0; k < n * count; ++k) {
            values[k] = notANumber;
            if (outcomes != nullptr) {
                outcomes[k] = korva::c_interface::outcomeCode(request.refusal);
            }
        }
        return korva::c_interface::outcomeCode(request.refusal);
    }
    // With no slot per state there is nothing to write, so no blocks are started.
    if (count == 0) {
        return KORVA_OK;
    }
    StateArray call{input_pair, a, b, units, values, outcomes, count};
    korva::c_interface::forEachBlock(n, threadsFor(threads), stateBlock, &call);
    return KORVA_OK;
}

}  // extern "C"
