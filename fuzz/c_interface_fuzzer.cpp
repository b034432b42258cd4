// Fuzz target: libkorva's C interface over hostile calls: unknown codes,
// NULL pointers, n = 0 and n beyond any array, thread counts from -1 to 8,
// names of any bytes and length, not terminated within it.
//
// Input bytes: [0] the call (modulo 7: korva_property, korva_property_by_name,
// korva_state, korva_property_array, korva_property_array_by_name,
// korva_state_array, the lists and the reason), [1..4] the property code, [5..8] the pair
// code, [9..12] the unit code, [13..20] a, [21..28] b (machine byte order),
// [29] flags: bit k passes pointer k as NULL (values, outcomes, a, b, the
// property's name, the pair's name), bit 6 an n past any array, bit 7 the
// names NUL-terminated rather than of their length; [30] n (0-8), [31] the
// thread count (-1 to 8), [32] the properties per state (0 to the list's
// length plus 2); then the property's name and the pair's name, each a count
// byte and that many bytes. Missing bytes are zero. Each name is held in a
// block of exactly its bytes (and its NUL when terminated), so a read past
// it is an AddressSanitizer finding.
//
// Every call must answer an outcome code; an element of an array call the
// bits and outcome of the single call at its inputs; a NULL pointer the
// call needs KORVA_NULL_POINTER, an impossible n or a negative thread count
// KORVA_BAD_ARGUMENT.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "korva.h"

namespace {

constexpr int calls = 7;
constexpr std::size_t maxN = 8;
constexpr std::size_t maxCount = KORVA_PROPERTY_COUNT + 2;

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    template <class T>
    T value() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) {
            b = byte();
        }
        T x;
        std::memcpy(&x, bytes, sizeof x);
        return x;
    }
};

struct Text {
    std::unique_ptr<char[]> block;
    std::size_t length;
};

Text textOf(Reader& in, bool terminated) {
    const std::size_t count = in.byte();
    Text text{std::make_unique<char[]>(count + (terminated ? 1 : 0)), terminated ? KORVA_NUL_TERMINATED : count};
    for (std::size_t k = 0; k < count; ++k) {
        text.block[k] = static_cast<char>(in.byte());
    }
    if (terminated) {
        text.block[count] = '\0';
    }
    return text;
}

bool sameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

[[noreturn]] void finding(const char* what, int outcome) {
    std::fprintf(stderr, "c interface fuzz: %s (outcome %d: %s)\n", what, outcome, korva_outcome_text(outcome));
    std::abort();
}

void expect(bool holds, const char* what, int outcome) {
    if (!holds) {
        finding(what, outcome);
    }
}

bool isOutcome(int outcome) { return outcome >= KORVA_OK && outcome < KORVA_OUTCOME_COUNT; }
bool hasNumber(int outcome) { return outcome == KORVA_OK || outcome == KORVA_EXTRAPOLATED; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const int call = in.byte() % calls;
    const auto property = in.value<std::int32_t>();
    const auto pair = in.value<std::int32_t>();
    const auto units = in.value<std::int32_t>();
    const auto a = in.value<double>();
    const auto b = in.value<double>();
    const std::uint8_t flags = in.byte();
    const std::size_t n = in.byte() % (maxN + 1);
    const int threads = in.byte() % 10 - 1;
    const std::size_t count = in.byte() % (maxCount + 1);
    const bool terminated = (flags & 0x80) != 0;
    const Text propertyName = textOf(in, terminated);
    const Text pairName = textOf(in, terminated);

    double valueStore[maxN * maxCount];
    int outcomeStore[maxN * maxCount];
    double aStore[maxN], bStore[maxN];
    for (std::size_t i = 0; i < maxN; ++i) {
        aStore[i] = a + static_cast<double>(i) * (a / 16);
        bStore[i] = b;
    }
    double* values = (flags & 0x01) != 0 ? nullptr : valueStore;
    int* outcomes = (flags & 0x02) != 0 ? nullptr : outcomeStore;
    const double* as = (flags & 0x04) != 0 ? nullptr : aStore;
    const double* bs = (flags & 0x08) != 0 ? nullptr : bStore;
    const char* name = (flags & 0x10) != 0 ? nullptr : propertyName.block.get();
    const char* code = (flags & 0x20) != 0 ? nullptr : pairName.block.get();
    const bool huge = (flags & 0x40) != 0;

    switch (call) {
        case 0: {
            const int outcome = korva_property(property, pair, a, b, units, values);
            expect(isOutcome(outcome), "korva_property answered no outcome code", outcome);
            expect(values != nullptr || outcome == KORVA_NULL_POINTER, "a NULL value was not refused", outcome);
            if (values != nullptr) {
                expect(hasNumber(outcome) != std::isnan(values[0]), "a number without its outcome", outcome);
            }
            break;
        }
        case 1: {
            const int outcome =
                korva_property_by_name(name, propertyName.length, code, pairName.length, a, b, units, values);
            expect(isOutcome(outcome), "korva_property_by_name answered no outcome code", outcome);
            expect((values != nullptr && name != nullptr && code != nullptr) || outcome == KORVA_NULL_POINTER,
                   "a NULL pointer was not refused", outcome);
            break;
        }
        case 2: {
            const int outcome = korva_state(pair, a, b, units, values, outcomes, count);
            expect(isOutcome(outcome), "korva_state answered no outcome code", outcome);
            expect(values != nullptr || count == 0 || outcome == KORVA_NULL_POINTER, "a NULL array was not refused",
                   outcome);
            break;
        }
        case 3:
        case 4: {
            const std::size_t length = huge ? SIZE_MAX - n : n;
            const int outcome =
                call == 3 ? korva_property_array(property, pair, length, as, bs, units, values, outcomes, threads)
                          : korva_property_array_by_name(name, propertyName.length, code, pairName.length, length, as,
                                                         bs, units, values, outcomes, threads);
            expect(isOutcome(outcome), "an array call answered no outcome code", outcome);
            const bool nullArray = as == nullptr || bs == nullptr || values == nullptr;
            const bool nullName = call == 4 && (name == nullptr || code == nullptr);
            if (threads < 0 || huge) {
                expect(outcome == KORVA_BAD_ARGUMENT || (nullName && outcome == KORVA_NULL_POINTER),
                       "an impossible n or thread count was not refused", outcome);
                break;
            }
            if (nullName || (n > 0 && nullArray)) {
                expect(outcome == KORVA_NULL_POINTER, "a NULL pointer was not refused", outcome);
                break;
            }
            for (std::size_t i = 0; i < n; ++i) {
                double single = 0;
                const int singleOutcome =
                    call == 3 ? korva_property(property, pair, as[i], bs[i], units, &single)
                              : korva_property_by_name(name, propertyName.length, code, pairName.length, as[i], bs[i],
                                                       units, &single);
                expect(sameBits(single, values[i]) || (std::isnan(single) && std::isnan(values[i])),
                       "an element differs from its single call", singleOutcome);
                expect(outcomes == nullptr || outcomes[i] == singleOutcome,
                       "an element's outcome differs from its single call", singleOutcome);
            }
            break;
        }
        case 5: {
            const std::size_t length = huge ? SIZE_MAX - n : n;
            const int outcome = korva_state_array(pair, length, as, bs, units, values, outcomes, count, threads);
            expect(isOutcome(outcome), "korva_state_array answered no outcome code", outcome);
            if (threads < 0 || (huge && count > 0)) {
                expect(outcome == KORVA_BAD_ARGUMENT, "an impossible n or thread count was not refused", outcome);
                break;
            }
            if (huge || n == 0 || count == 0) {
                break;
            }
            if (as == nullptr || bs == nullptr || values == nullptr) {
                expect(outcome == KORVA_NULL_POINTER, "a NULL pointer was not refused", outcome);
                break;
            }
            for (std::size_t i = 0; i < n; ++i) {
                double single[maxCount];
                int singleOutcomes[maxCount];
                korva_state(pair, as[i], bs[i], units, single, singleOutcomes, count);
                for (std::size_t k = 0; k < count; ++k) {
                    const double element = values[i * count + k];
                    expect(sameBits(single[k], element) || (std::isnan(single[k]) && std::isnan(element)),
                           "a state's property differs from its single state", singleOutcomes[k]);
                    expect(outcomes == nullptr || outcomes[i * count + k] == singleOutcomes[k],
                           "a state's outcome differs from its single state", singleOutcomes[k]);
                }
            }
            break;
        }
        default: {
            // The lists: any code, any name; texts may be NULL, never garbage.
            const char* texts[] = {korva_property_name(property), korva_property_help(property),
                                   korva_property_description(property), korva_property_unit(property, units),
                                   korva_input_pair_name(pair), korva_input_pair_help(pair, units),
                                   korva_input_pair_unit(pair, units, units), korva_unit_system_name(units),
                                   korva_outcome_text(property), korva_constant_name(property),
                                   korva_constant_help(property)};
            std::size_t total = 0;
            for (const char* text : texts) {
                total += text == nullptr ? 0 : std::strlen(text);
            }
            char reason[32];
            const std::size_t reasonLength = korva_reason(name, propertyName.length, code, pairName.length, a, b, units,
                                                          reason, n == 0 ? 0 : sizeof reason);
            expect(reasonLength > 0 && (n == 0 || std::strlen(reason) == std::min(reasonLength, sizeof reason - 1)),
                   "a reason not cut to its buffer", 0);
            int reversed = 0;
            const int found = korva_property_code(name, propertyName.length);
            const int coded = korva_input_pair_code(code, pairName.length, &reversed);
            const int constant = korva_constant_code(name, propertyName.length);
            expect(found >= -1 && found < korva_property_count(), "a property code outside the list", found);
            expect(coded >= -1 && coded < korva_input_pair_count(), "a pair code outside the list", coded);
            expect(constant >= -1 && constant < korva_constant_count(), "a constant code outside the list", constant);
            expect(total > 0, "every text empty", 0);
            break;
        }
    }
    return 0;
}
