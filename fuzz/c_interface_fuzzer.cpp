// Fuzz target: libkorva's C interface over hostile calls: unknown codes,
// NULL pointers, n = 0 and n beyond any array, thread counts from -1 to 8,
// names of any bytes and length, not terminated within it, buffers of any
// small size.
//
// Input bytes: [0] the call (modulo 10: korva_property, korva_property_by_name,
// korva_state, korva_property_array, korva_property_array_by_name,
// korva_state_array, the lists and the reasons (korva_derivative named by
// the third name, the same by its codes through korva_derivative_code and
// korva_derivative_of), korva_state_reasons, korva_saturation,
// korva_property_by_inputs), [1..4] the property code,
// [5..8] the pair code, [9..12] the unit code, [13..20] a, [21..28] b
// (machine byte order), [29] flags: bit k passes pointer k as NULL (values,
// outcomes, a, b, the property's name, the pair's name), bit 6 an n past any
// array, bit 7 the names NUL-terminated rather than of their length; [30] n
// (0-8), [31] the thread count (-1 to 8), [32] the properties per state (0 to
// the list's length plus 2); then the property's name, the pair's name and a
// third name, each a count byte and that many bytes. Missing bytes are zero.
// Each name is held in a block of exactly its bytes (and its NUL when
// terminated), so a read past it is an AddressSanitizer finding.
//
// The calls that write texts take the low twelve bits of the property code
// as their buffer's size; the calls without arrays read flags bits 0-5 as
// their own pointers (each case says which).
//
// Every call must answer an outcome code; an element of an array call the
// bits and outcome of the single call at its inputs; a NULL pointer the
// call needs KORVA_NULL_POINTER, an impossible n or a negative thread count
// KORVA_BAD_ARGUMENT. A text written into a caller's buffer stays within its
// size, ends in a NUL within it, and its length is the whole text's: a
// buffer of that size gets the same text whole. korva_state_reasons and
// korva_state_of (by a list of codes) answer
// what korva_state does, korva_saturation what korva_state does at x = 0 and
// 1, korva_property_by_inputs with two one-letter inputs what
// korva_property_by_name does with their pair; the lists answer NULL exactly
// outside their codes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "korva.h"

namespace {

constexpr int calls = 10;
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

// A text as the library reads it: up to its first NUL or its length.
std::string_view boundedText(const char* text, std::size_t length) {
    std::size_t size = 0;
    while (size < length && text[size] != '\0') {
        ++size;
    }
    return {text, size};
}

// A caller's buffer of exactly size bytes, followed by guard bytes no call may touch.
class Buffer {
public:
    explicit Buffer(std::size_t size) : size_(size), block_(size + guard, fill) {}
    char* data() { return block_.data(); }
    bool keptFrom(std::size_t from) const {
        return std::all_of(block_.begin() + static_cast<std::ptrdiff_t>(from), block_.end(),
                           [](char c) { return c == fill; });
    }
    bool guardKept() const { return keptFrom(size_); }
    bool untouched() const { return keptFrom(0); }

private:
    static constexpr std::size_t guard = 16;
    static constexpr char fill = 0x5a;
    std::size_t size_;
    std::vector<char> block_;
};

// One sentence written by write(buffer, size), which answers its length:
// at the fuzzed size (or a NULL buffer) it stays within the buffer and is
// cut with a NUL; at its length plus one it is whole, the same text.
template <class Write>
void checkSentence(Write write, std::size_t size, bool nullBuffer) {
    Buffer first(size);
    const std::size_t length = write(nullBuffer ? nullptr : first.data(), size);
    expect(first.guardKept(), "a sentence written past its buffer", 0);
    expect(!nullBuffer && size > 0 ? true : first.untouched(), "a sentence written into no room", 0);
    Buffer whole(length + 1);
    expect(write(whole.data(), length + 1) == length, "a sentence's length depends on its buffer", 0);
    expect(whole.guardKept(), "a sentence written past its buffer", 0);
    expect(std::strlen(whole.data()) == length, "a sentence not whole in its length's room", 0);
    if (!nullBuffer && size > 0) {
        const std::size_t cut = std::min(length, size - 1);
        expect(std::memcmp(first.data(), whole.data(), cut) == 0 && first.data()[cut] == '\0',
               "a sentence not cut to its buffer", 0);
    }
}

// korva_state_reasons against korva_state at the same inputs, and its texts:
// within the buffer, the last byte written a NUL, *length the room they all
// take, one text per property, empty exactly where the property has a number.
void checkStateReasons(int pair, double a, double b, int units, std::size_t count, std::uint8_t flags,
                       std::size_t size) {
    double valueStore[maxCount];
    int outcomeStore[maxCount];
    double* values = (flags & 0x01) != 0 ? nullptr : valueStore;
    int* outcomes = (flags & 0x02) != 0 ? nullptr : outcomeStore;
    const bool nullBuffer = (flags & 0x04) != 0;
    const bool nullLength = (flags & 0x08) != 0;
    const bool nullPhase = (flags & 0x10) != 0;
    Buffer first(size);
    std::size_t length = SIZE_MAX;
    int phase = -1;
    const int outcome = korva_state_reasons(pair, a, b, units, values, outcomes, count, nullPhase ? nullptr : &phase,
                                            nullBuffer ? nullptr : first.data(), size,
                                            nullLength ? nullptr : &length);
    expect(isOutcome(outcome), "korva_state_reasons answered no outcome code", outcome);
    expect(first.guardKept(), "state reasons written past their buffer", outcome);
    if ((values == nullptr && count > 0) || (nullBuffer && size > 0)) {
        expect(outcome == KORVA_NULL_POINTER, "a NULL pointer was not refused", outcome);
        return;
    }
    double single[maxCount];
    int singleOutcomes[maxCount];
    const int stateOutcome = korva_state(pair, a, b, units, single, singleOutcomes, count);
    expect(outcome == stateOutcome, "korva_state_reasons answers another outcome than korva_state", outcome);
    for (std::size_t k = 0; k < count; ++k) {
        expect(sameBits(single[k], values[k]) || (std::isnan(single[k]) && std::isnan(values[k])),
               "a property differs from korva_state's", singleOutcomes[k]);
        expect(outcomes == nullptr || outcomes[k] == singleOutcomes[k], "an outcome differs from korva_state's",
               singleOutcomes[k]);
    }
    // The same numbers by a list of codes, in reverse order, then one code past the list.
    int codes[maxCount + 1];
    double listed[maxCount + 1];
    int listedOutcomes[maxCount + 1];
    for (std::size_t k = 0; k < count; ++k) {
        codes[k] = static_cast<int>(count - 1 - k);
    }
    codes[count] = KORVA_PROPERTY_COUNT;
    int listedPhase = -1;
    const int listedOutcome = korva_state_of(pair, a, b, units, codes, count + 1, listed, listedOutcomes, &listedPhase);
    expect(listedOutcome == stateOutcome, "korva_state_of answers another outcome than korva_state", listedOutcome);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t same = count - 1 - k;
        expect(sameBits(listed[k], single[same]) || (std::isnan(listed[k]) && std::isnan(single[same])),
               "korva_state_of's property differs from korva_state's", listedOutcomes[k]);
        expect(listedOutcomes[k] == singleOutcomes[same], "korva_state_of's outcome differs from korva_state's",
               listedOutcomes[k]);
    }
    // As korva_state, a pair outside the list refuses every slot for the pair.
    const int pastOutcome = stateOutcome == KORVA_UNKNOWN_INPUT_PAIR ? KORVA_UNKNOWN_INPUT_PAIR : KORVA_UNKNOWN_PROPERTY;
    expect(std::isnan(listed[count]) && listedOutcomes[count] == pastOutcome,
           "a code past the list answered a number or another outcome", listedOutcomes[count]);
    if (!nullPhase) {
        expect(listedPhase == phase, "korva_state_of answers another phase than korva_state_reasons", listedOutcome);
        expect(korva_phase_text(phase) != nullptr, "a phase outside korva_phase", outcome);
        expect((phase == KORVA_PHASE_NONE) != hasNumber(outcome), "a phase without a state or a state without one",
               outcome);
    }
    if (nullBuffer) {
        expect(nullLength || length == 0, "texts counted with no buffer", outcome);
        return;
    }
    if (size == 0) {
        expect(first.untouched(), "state reasons written into no room", outcome);
    }
    // Asked again with the room the first call said they take, the texts come whole.
    std::size_t needed = 0;
    {
        Buffer probe(0);
        korva_state_reasons(pair, a, b, units, single, singleOutcomes, count, nullptr, probe.data(), 0, &needed);
        expect(probe.untouched(), "state reasons written into no room", outcome);
    }
    expect(nullLength || length == needed, "*length depends on the buffer's size", outcome);
    expect((needed == 0) == (count == 0), "no texts for a state's properties", outcome);
    Buffer whole(needed);
    std::size_t again = 0;
    korva_state_reasons(pair, a, b, units, single, singleOutcomes, count, nullptr, whole.data(), needed, &again);
    expect(again == needed && whole.guardKept(), "state reasons not within the room they said", outcome);
    std::size_t at = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const void* end = std::memchr(whole.data() + at, '\0', needed - at);
        expect(end != nullptr, "fewer texts than properties", outcome);
        const std::size_t textLength = static_cast<std::size_t>(static_cast<const char*>(end) - (whole.data() + at));
        expect((textLength == 0) == hasNumber(singleOutcomes[k]), "a reason beside a number or none without one",
               singleOutcomes[k]);
        at += textLength + 1;
    }
    expect(at == needed, "more texts than properties", outcome);
    if (size > 0 && needed > 0) {
        const std::size_t cut = std::min(needed, size) - 1;
        expect(std::memcmp(first.data(), whole.data(), cut) == 0 && first.data()[cut] == '\0',
               "state reasons not cut to their buffer", outcome);
    }
}

// korva_saturation against korva_state along TX or PX at x = 0 and x = 1.
void checkSaturation(const Text& along, bool nullAlong, double value, int units, std::size_t count,
                     std::uint8_t flags) {
    double liquidStore[maxCount], vapourStore[maxCount];
    int liquidOutcomeStore[maxCount], vapourOutcomeStore[maxCount];
    double* liquid = (flags & 0x01) != 0 ? nullptr : liquidStore;
    double* vapour = (flags & 0x04) != 0 ? nullptr : vapourStore;
    int* liquidOutcomes = (flags & 0x02) != 0 ? nullptr : liquidOutcomeStore;
    int* vapourOutcomes = (flags & 0x08) != 0 ? nullptr : vapourOutcomeStore;
    const char* text = nullAlong ? nullptr : along.block.get();
    const int outcome =
        korva_saturation(text, along.length, value, units, liquid, vapour, liquidOutcomes, vapourOutcomes, count);
    expect(isOutcome(outcome), "korva_saturation answered no outcome code", outcome);
    if (text == nullptr || (count > 0 && (liquid == nullptr || vapour == nullptr))) {
        expect(outcome == KORVA_NULL_POINTER, "a NULL pointer was not refused", outcome);
        return;
    }
    // The letter, if the text is one of T and P (either case) and blanks.
    char letter = 0;
    bool other = false;
    for (const char c : boundedText(text, along.length)) {
        const char upper = c == 't' ? 'T' : c == 'p' ? 'P' : c;
        if (upper == 'T' || upper == 'P') {
            other = other || letter != 0;
            letter = upper;
        } else if (std::isspace(static_cast<unsigned char>(c)) == 0 && static_cast<unsigned char>(c) != 0xa0) {
            other = true;
        }
    }
    const bool named = letter != 0 && !other;
    expect(named == (outcome != KORVA_UNKNOWN_INPUT_PAIR), "along read other than as T or P", outcome);
    const char code[] = {letter, 'X', '\0'};
    int reversed = 0;
    const int pair = named ? korva_input_pair_code(code, KORVA_NUL_TERMINATED, &reversed) : -1;
    expect(!named || pair >= 0, "no pair TX or PX", outcome);
    for (int x = 0; x < 2; ++x) {
        const double* row = x == 0 ? liquid : vapour;
        const int* rowOutcomes = x == 0 ? liquidOutcomes : vapourOutcomes;
        double single[maxCount];
        int singleOutcomes[maxCount];
        if (named) {
            korva_state(pair, reversed != 0 ? x : value, reversed != 0 ? value : x, units, single, singleOutcomes,
                        count);
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (named) {
                expect(sameBits(single[k], row[k]) || (std::isnan(single[k]) && std::isnan(row[k])),
                       "a saturated phase's property differs from korva_state's", singleOutcomes[k]);
                expect(rowOutcomes == nullptr || rowOutcomes[k] == singleOutcomes[k],
                       "a saturated phase's outcome differs from korva_state's", singleOutcomes[k]);
            } else {
                expect(std::isnan(row[k]) && (rowOutcomes == nullptr || rowOutcomes[k] == KORVA_UNKNOWN_INPUT_PAIR),
                       "a number along an unknown line", outcome);
            }
        }
    }
    // The same row by a list of codes, in reverse order.
    int codes[maxCount];
    double listedLiquid[maxCount], listedVapour[maxCount];
    int listedLiquidOutcomes[maxCount], listedVapourOutcomes[maxCount];
    for (std::size_t k = 0; k < count; ++k) {
        codes[k] = static_cast<int>(count - 1 - k);
    }
    const int listedOutcome = korva_saturation_of(text, along.length, value, units, codes, count, listedLiquid,
                                                  listedVapour, listedLiquidOutcomes, listedVapourOutcomes);
    expect(listedOutcome == outcome, "korva_saturation_of answers another outcome than korva_saturation", listedOutcome);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t same = count - 1 - k;
        expect((sameBits(listedLiquid[k], liquid[same]) || (std::isnan(listedLiquid[k]) && std::isnan(liquid[same]))) &&
                   (sameBits(listedVapour[k], vapour[same]) || (std::isnan(listedVapour[k]) && std::isnan(vapour[same]))),
               "korva_saturation_of's property differs from korva_saturation's", listedLiquidOutcomes[k]);
    }
}

// A saturation table's row count: a count within the limit, or a refusal
// with *rows NaN (no steps) or past the limit (too many rows).
void checkSaturationTableRows(double from, double to, double step) {
    double rows = 0;
    const int answer = korva_saturation_table_rows(from, to, step, &rows);
    if (answer == KORVA_SATURATION_TABLE_NO_STEPS) {
        expect(std::isnan(rows), "a count beside no steps", answer);
    } else if (answer == KORVA_SATURATION_TABLE_TOO_MANY_ROWS) {
        expect(rows > KORVA_SATURATION_TABLE_MAX_ROWS, "too many rows, yet within the limit", answer);
    } else {
        expect(answer >= 1 && answer <= KORVA_SATURATION_TABLE_MAX_ROWS && rows == answer,
               "a row count outside 1 to the limit, or another count beside it", answer);
    }
    expect(korva_saturation_table_rows(from, to, step, nullptr) == answer, "no count asked, another answer", answer);
}

// korva_property_by_inputs and korva_reason_by_inputs; with one letter each,
// the inputs are the pair those letters name.
void checkByInputs(const Text& property, const Text& first, const Text& second, double a, double b, int units,
                   std::uint8_t flags, std::size_t size) {
    const char* name = (flags & 0x10) != 0 ? nullptr : property.block.get();
    const char* input1 = (flags & 0x20) != 0 ? nullptr : first.block.get();
    const char* input2 = (flags & 0x08) != 0 ? nullptr : second.block.get();
    double valueStore = 0;
    double* value = (flags & 0x01) != 0 ? nullptr : &valueStore;
    const int outcome = korva_property_by_inputs(name, property.length, input1, first.length, a, input2,
                                                 second.length, b, units, value);
    expect(isOutcome(outcome), "korva_property_by_inputs answered no outcome code", outcome);
    checkSentence(
        [&](char* buffer, std::size_t room) {
            return korva_reason_by_inputs(name, property.length, input1, first.length, a, input2, second.length, b,
                                          units, buffer, room);
        },
        size, (flags & 0x04) != 0);
    if (name == nullptr || input1 == nullptr || input2 == nullptr || value == nullptr) {
        expect(outcome == KORVA_NULL_POINTER, "a NULL pointer was not refused", outcome);
        return;
    }
    expect(hasNumber(outcome) != std::isnan(*value), "a number without its outcome", outcome);
    const std::string_view letter1 = boundedText(input1, first.length);
    const std::string_view letter2 = boundedText(input2, second.length);
    if (letter1.size() == 1 && letter2.size() == 1) {
        const char code[] = {letter1[0], letter2[0]};
        double single = 0;
        const int singleOutcome = korva_property_by_name(name, property.length, code, 2, a, b, units, &single);
        expect(singleOutcome == outcome && (sameBits(single, *value) || (std::isnan(single) && std::isnan(*value))),
               "two one-letter inputs answer other than their pair", outcome);
    }
}

// The lists: NULL (or 0, or NaN) exactly outside their codes.
void checkLists(int code, int other, int units, double value) {
    const auto listed = [](int at, int count) { return at >= 0 && at < count; };
    expect((korva_outcome_name(code) != nullptr) == listed(code, KORVA_OUTCOME_COUNT) &&
               (korva_outcome_error(code) != nullptr) == listed(code, KORVA_OUTCOME_COUNT),
           "an outcome's name or error value outside its codes", code);
    expect((korva_phase_text(code) != nullptr) == listed(code, KORVA_PHASE_COUNT), "a phase text outside its codes",
           code);
    const bool input = listed(code, korva_input_count());
    expect((korva_input_letter(code) != 0) == input && (korva_input_help(code) != nullptr) == input &&
               (korva_input_unit(code, units) != nullptr) == input,
           "an input's letter, help or unit outside its codes", code);
    const double converted = korva_convert_input(code, value, units, other);
    expect(input || std::isnan(converted), "an input converted outside its codes", code);
    expect(listed(korva_fallback_unit_system(), korva_unit_system_count()), "a fallback that is no unit system", 0);
    expect((korva_constant_key(code) != nullptr) == listed(code, korva_constant_count()),
           "a constant's key outside its codes", code);
    const bool function = listed(code, korva_worksheet_function_count());
    expect((korva_worksheet_function_name(code) != nullptr) == function &&
               (korva_worksheet_function_help(code) != nullptr) == function &&
               (korva_worksheet_function_unit(code, units) != nullptr) == function,
           "a worksheet function's name, help or unit outside its codes", code);
    // Its arguments: names and helps up to the last, the unit code, then NULL.
    int arguments = 0;
    while (function && arguments < 64 && korva_worksheet_argument_name(code, arguments) != nullptr) {
        ++arguments;
    }
    expect(!function || (arguments > 0 && arguments < 64 &&
                         std::strcmp(korva_worksheet_argument_name(code, arguments - 1), "units") == 0),
           "a worksheet function's arguments not ended by its unit code", code);
    const bool argument = listed(other, arguments);
    expect((korva_worksheet_argument_name(code, other) != nullptr) == argument &&
               (korva_worksheet_argument_help(code, other) != nullptr) == argument,
           "an argument's name or help outside its arguments", other);
}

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
    const Text thirdName = textOf(in, terminated);
    const std::size_t room = static_cast<std::uint32_t>(property) & 0xfffu;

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
        case 6: {
            // The lists: any code, any name; texts may be NULL, never garbage.
            const char* texts[] = {korva_property_name(property), korva_property_help(property),
                                   korva_property_description(property), korva_property_unit(property, units),
                                   korva_input_pair_name(pair), korva_input_pair_help(pair, units),
                                   korva_input_pair_unit(pair, units, units), korva_unit_system_name(units),
                                   korva_outcome_text(property), korva_constant_name(property),
                                   korva_constant_help(property), korva_unit_system_identifier(units),
                                   korva_outcome_identifier(property), korva_function_text(property),
                                   korva_worksheet_function_description(property),
                                   korva_worksheet_argument_unit(property, pair, units)};
            std::size_t total = 0;
            for (const char* text : texts) {
                total += text == nullptr ? 0 : std::strlen(text);
            }
            checkSentence(
                [&](char* buffer, std::size_t room) {
                    return korva_reason(name, propertyName.length, code, pairName.length, a, b, units, buffer, room);
                },
                n, (flags & 0x01) != 0);
            checkLists(property, pair, units, a);
            // A derivative named by the third text, and why it answers what it does.
            const char* letters = (flags & 0x08) != 0 ? nullptr : thirdName.block.get();
            double derivative = 0;
            const int derived =
                korva_derivative(code, pairName.length, a, b, letters, thirdName.length, units, &derivative);
            expect(isOutcome(derived), "korva_derivative answered no outcome code", derived);
            expect((code != nullptr && letters != nullptr) || derived == KORVA_NULL_POINTER,
                   "a NULL pointer was not refused", derived);
            expect(hasNumber(derived) != std::isnan(derivative), "a number without its outcome", derived);
            checkSentence(
                [&](char* buffer, std::size_t room) {
                    return korva_derivative_reason(code, pairName.length, a, b, letters, thirdName.length, units,
                                                   buffer, room);
                },
                n, (flags & 0x01) != 0);
            int reversed = 0;
            const int found = korva_property_code(name, propertyName.length);
            const int coded = korva_input_pair_code(code, pairName.length, &reversed);
            // The same derivative by its codes, where both texts read: the text call's bits and outcome.
            int of = -1, by = -1, held = -1;
            if (letters != nullptr && coded >= 0 &&
                korva_derivative_code(letters, thirdName.length, &of, &by, &held) == 0) {
                double byCodes = 0;
                const int codedOutcome = reversed != 0
                                             ? korva_derivative_of(coded, b, a, of, by, held, units, &byCodes)
                                             : korva_derivative_of(coded, a, b, of, by, held, units, &byCodes);
                expect(codedOutcome == derived, "korva_derivative_of answers another outcome than korva_derivative",
                       codedOutcome);
                expect(sameBits(byCodes, derivative), "korva_derivative_of's number differs from korva_derivative's",
                       codedOutcome);
            }
            const int constant = korva_constant_code(name, propertyName.length);
            expect(found >= -1 && found < korva_property_count(), "a property code outside the list", found);
            expect(coded >= -1 && coded < korva_input_pair_count(), "a pair code outside the list", coded);
            expect(constant >= -1 && constant < korva_constant_count(), "a constant code outside the list", constant);
            expect(total > 0, "every text empty", 0);
            break;
        }
        case 7:
            checkStateReasons(pair, a, b, units, count, flags, room);
            break;
        case 8:
            checkSaturation(propertyName, (flags & 0x10) != 0, a, units, count, flags);
            // The step from the codes' bytes: zero, either sign, whole and fractional.
            checkSaturationTableRows(a, b, static_cast<double>(property) / 64);
            break;
        case 9:
            checkByInputs(propertyName, pairName, thirdName, a, b, units, flags, room);
            break;
    }
    return 0;
}
