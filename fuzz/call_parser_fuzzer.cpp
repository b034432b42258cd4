// Fuzz target: korva-host's call and file parser over arbitrary text, and
// every call it accepts evaluated through the add-in (built once for each
// pair: KORVA64, and KORVAX64, whose functions take texts).
//
// The input is the text of a call file. Each of its calls must come back
// either parsed, with a name and finite numbers and texts of at most 255
// bytes that print and parse back to the same call, or refused with a
// message; an accepted call must then be
// evaluated to a number or refused with a message. The same text is also
// parsed as one call, as it would come from the command line. Hangs are left
// to libFuzzer's -timeout: the parser makes one pass over the text, and each
// worksheet function's own bound of work is the worksheet target's concern.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "command_line/call_parser.h"
#include "command_line/loaded_addin.h"
#include "command_line/number_text.h"

using namespace korva;

namespace {

const LoadedAddin* addin = nullptr;

[[noreturn]] void fail(const std::string& finding, std::string_view text) {
    std::fprintf(stderr, "call parser fuzz: %s; the call: '%.*s'\n", finding.c_str(),
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// A text as a call writes it: in double quotes, a quote inside written twice.
std::string quoted(const std::string& text) {
    std::string written = "\"";
    for (const char c : text) {
        written += c == '"' ? "\"\"" : std::string(1, c);
    }
    return written + "\"";
}

// Whether a line holds a '#' outside double quotes, which would have started a comment.
bool holdsComment(std::string_view line) {
    bool inQuotes = false;
    for (const char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '#' && !inQuotes) {
            return true;
        }
    }
    return false;
}

void checkParse(std::string_view text, const CallParse& parse) {
    if (!parse.ok) {
        if (parse.error.empty()) {
            fail("a call was refused without a message", text);
        }
        return;
    }
    const ParsedCall& call = parse.call;
    if (!parse.error.empty()) {
        fail("an accepted call carries a message", text);
    }
    if (call.name.empty() || std::isdigit(static_cast<unsigned char>(call.name[0])) != 0) {
        fail("an accepted call has no function name", text);
    }
    for (const char c : call.name) {
        if (!isNameCharacter(c)) {
            fail("an accepted name holds '" + std::string(1, c) + "'", text);
        }
    }
    if (call.arguments.size() > maxCallArguments) {
        fail("an accepted call has more than " + std::to_string(maxCallArguments) + " arguments", text);
    }
    if (!call.texts.empty() && call.texts.size() != call.arguments.size()) {
        fail("the texts of an accepted call do not line up with its arguments", text);
    }
    std::string printed = call.name + "(";
    for (std::size_t k = 0; k < call.arguments.size(); ++k) {
        if (!std::isfinite(call.arguments[k])) {
            fail("an accepted argument is not finite", text);
        }
        printed += k > 0 ? ", " : "";
        if (const std::string* argument = call.textAt(k)) {
            if (argument->size() > maxHostTextLength) {
                fail("an accepted text is longer than a count byte can say", text);
            }
            printed += quoted(*argument);
        } else {
            printed += numberText(call.arguments[k]);
        }
    }
    printed += ")";
    const CallParse again = parseCall(printed);
    bool same = again.ok && again.call.name == call.name &&
                again.call.arguments.size() == call.arguments.size();
    for (std::size_t k = 0; same && k < call.arguments.size(); ++k) {
        const std::string* before = call.textAt(k);
        const std::string* after = again.call.textAt(k);
        same = std::bit_cast<std::uint64_t>(again.call.arguments[k]) == std::bit_cast<std::uint64_t>(call.arguments[k]) &&
               (before == nullptr) == (after == nullptr) && (before == nullptr || *before == *after);
    }
    if (!same) {
        fail("the accepted call printed as '" + printed + "' does not parse back to itself", text);
    }
}

void checkEvaluation(std::string_view text, const ParsedCall& call) {
    const Evaluation evaluation = evaluateCall(*addin, call);
    if (!evaluation.ok && evaluation.error.empty()) {
        fail("a call was not evaluated and no message says why", text);
    }
    if (evaluation.ok && evaluation.errorValue != 0 && evaluation.errorValue != xlerrValue &&
        evaluation.errorValue != xlerrNum) {
        fail("a call answered an error value other than #VALUE! and #NUM!", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    static const LoadedAddin loaded = openAddin(KORVA_ADDIN_FILE, HostSettings{});
    if (!loaded.loaded || loaded.openResult != 1) {
        std::fprintf(stderr, "call parser fuzz: cannot open the add-in %s: %s; build it first\n",
                     KORVA_ADDIN_FILE, loaded.error.c_str());
        std::exit(1);
    }
    addin = &loaded;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view fileText(reinterpret_cast<const char*>(data), size);
    checkParse(fileText, parseCall(fileText));

    int previousLine = 0;
    for (const CallLine& line : callLinesOf(fileText)) {
        if (line.lineNumber <= previousLine) {
            fail("call lines out of order", line.text);
        }
        previousLine = line.lineNumber;
        if (line.text.empty() || line.text.find('\n') != std::string::npos || holdsComment(line.text) ||
            std::isspace(static_cast<unsigned char>(line.text.front())) != 0 ||
            std::isspace(static_cast<unsigned char>(line.text.back())) != 0) {
            fail("a call line is empty, untrimmed or holds a comment or a line break", line.text);
        }
        const CallParse parse = parseCall(line.text);
        checkParse(line.text, parse);
        if (parse.ok) {
            checkEvaluation(line.text, parse.call);
        }
    }
    return 0;
}
