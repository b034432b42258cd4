// Fuzz target: the companion add-in's exports over arbitrary texts and
// doubles: the per-property functions and PropertyOf, called as the host
// calls them.
//
// Input bytes: [0] the function (modulo the number of exports: the property
// functions in list order, then PropertyOf), [1..4] the unit code, [5..12]
// and [13..20] the doubles, each in the machine's byte order, [21] which
// texts are passed as null pointers (bit k for text k); then the texts (one
// for a property function: the pair code; three for PropertyOf: the output
// and both input names), each a count byte and that many bytes, cut short
// where the input ends. Missing bytes are zero. Each text is held in a block
// of exactly its count and the count byte, so that a read past the count is
// an AddressSanitizer finding.
//
// Every call must answer the companion's one record: a number with the bits
// the core (korva::propertyOf, korva::propertyByName) gives for the same
// texts and doubles when its outcome comes with one, else an error value:
// #VALUE! (15) for an unknown name or code or an input that is no finite
// number, #NUM! (36) for a state without the number. A unit code outside 0-7
// must answer what code 7 answers. The engine's own bound of work is the
// states target's concern; hangs are left to libFuzzer's -timeout.
#include <array>
#include <cinttypes>
#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "companion/outcome_errors.h"
#include "companion/property_exports.h"
#include "companion/property_record.h"
#include "properties/property_functions.h"
#include "addin/text_argument.h"
#include "units/unit_systems.h"

using namespace korva;

namespace {

constexpr std::size_t propertyFunctionCount = std::size(propertyExports);
constexpr std::size_t exportCount = propertyFunctionCount + 1;  // and PropertyOf
constexpr std::size_t maxTexts = 3;

struct Call {
    std::size_t function;
    std::int32_t units;
    double a;
    double b;
    std::array<std::unique_ptr<unsigned char[]>, maxTexts> texts;
    // Null where the text is passed as a null pointer.
    std::array<const unsigned char*, maxTexts> pointers;
};
Call current{};
std::array<std::uint64_t, exportCount> callsMade{};

const char* nameOf(std::size_t function) {
    return function < propertyFunctionCount ? propertyExports[function].name : generalFunctionName;
}

void reportCalls() {
    std::uint64_t total = 0;
    for (const std::uint64_t n : callsMade) {
        total += n;
    }
    std::fprintf(stderr, "property exports fuzz: %" PRIu64 " export calls:", total);
    for (std::size_t i = 0; i < exportCount; ++i) {
        std::fprintf(stderr, " %s %" PRIu64, nameOf(i), callsMade[i]);
    }
    std::fprintf(stderr, "\n");
}

void printText(const unsigned char* text) {
    if (text == nullptr) {
        std::fprintf(stderr, "(null)");
        return;
    }
    std::fprintf(stderr, "[%u]\"", text[0]);
    for (unsigned k = 1; k <= text[0]; ++k) {
        const unsigned char c = text[k];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", c);
        }
    }
    std::fprintf(stderr, "\"");
}

[[noreturn]] void fail(const char* finding) {
    std::fprintf(stderr, "property exports fuzz: %s in %s(", finding, nameOf(current.function));
    const std::size_t texts = current.function < propertyFunctionCount ? 1 : maxTexts;
    for (std::size_t k = 0; k < texts; ++k) {
        printText(current.pointers[k]);
        std::fprintf(stderr, ", ");
    }
    std::fprintf(stderr, "%.17g [%016" PRIx64 "], %.17g [%016" PRIx64 "], %" PRId32 ")\n", current.a,
                 std::bit_cast<std::uint64_t>(current.a), current.b, std::bit_cast<std::uint64_t>(current.b), current.units);
    std::abort();
}

// The core's answer for the same texts and doubles.
PropertyResult coreAnswer(std::int32_t units) {
    if (current.function < propertyFunctionCount) {
        return propertyOf(propertyExports[current.function].property, textOfArgument(current.pointers[0]),
                          current.a, current.b, units);
    }
    return propertyByName(textOfArgument(current.pointers[0]), textOfArgument(current.pointers[1]),
                          current.a, textOfArgument(current.pointers[2]), current.b, units);
}

// What a record says: its type word and its number's bits or error value.
struct Answer {
    std::uint16_t type;
    std::uint64_t value;
    bool operator==(const Answer&) const = default;
};

Answer callOnce(std::int32_t units) {
    const XLOPER* record = nullptr;
    if (current.function < propertyFunctionCount) {
        record = propertyExports[current.function].entry(current.pointers[0], current.a, current.b, units);
    } else {
        record = generalPropertyEntry(current.pointers[0], current.pointers[1], current.a,
                                      current.pointers[2], current.b, units);
    }
    ++callsMade[current.function];
    if (record != &PropertyRecord) {
        fail("an answer other than the companion's record");
    }
    const PropertyResult core = coreAnswer(units);
    if (hasNumber(core.outcome)) {
        if (record->xltype != xltypeNum) {
            fail("no number where the core has one");
        }
        if (std::bit_cast<std::uint64_t>(record->val.num) != std::bit_cast<std::uint64_t>(core.value)) {
            fail("a number other than the core's");
        }
    } else if (record->xltype != xltypeErr) {
        fail("no error value where the core has no number");
    } else if (record->val.err != errorValueOf(core.outcome)) {
        fail("an error value other than the outcome's");
    }
    return {record->xltype, record->xltype == xltypeNum ? std::bit_cast<std::uint64_t>(record->val.num) : record->val.err};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    std::atexit(reportCalls);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 22> head{};
    if (size > 0) {
        std::memcpy(head.data(), data, size < head.size() ? size : head.size());
    }
    current.function = head[0] % exportCount;
    std::memcpy(&current.units, &head[1], sizeof current.units);
    std::memcpy(&current.a, &head[5], sizeof current.a);
    std::memcpy(&current.b, &head[13], sizeof current.b);
    const std::uint8_t nulls = head[21];

    std::size_t at = head.size();
    for (std::size_t k = 0; k < maxTexts; ++k) {
        std::size_t count = 0;
        if (at < size) {
            count = data[at++];
            count = count < size - at ? count : size - at;
        }
        current.texts[k] = std::make_unique<unsigned char[]>(count + 1);
        current.texts[k][0] = static_cast<unsigned char>(count);
        if (count > 0) {
            std::memcpy(current.texts[k].get() + 1, data + at, count);
        }
        at += count;
        current.pointers[k] = (nulls >> k & 1U) != 0 ? nullptr : current.texts[k].get();
    }

    const Answer answer = callOnce(current.units);
    // A code outside the table is refused once the names read: read as SI, the
    // inputs would give another state.
    const PropertyResult core = coreAnswer(current.units);
    if (!isUnitSystem(current.units) && core.outcome != Outcome::unknownProperty &&
        core.outcome != Outcome::unknownInputPair &&
        !(answer == Answer{xltypeErr, xlerrValue} && core.outcome == Outcome::unknownUnitSystem)) {
        fail("a unit code outside the table answering other than #VALUE! for its unit system");
    }
    return 0;
}
