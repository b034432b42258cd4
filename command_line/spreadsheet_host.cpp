/*
 * Plays the spreadsheet's side of the callback interface: answerHostCall takes each operation an
 * add-in asks for and hands it to a handler for the file name, freeing, registration, alerts or
 * coercion. All the handlers share two file-level objects, the settings that startHost installs
 * and the log it clears, which holds registered functions, lent name buffers, alerts and call
 * counts. findRegisteredFunction and forgetFunctionsOf read and trim the registrations for the
 * code that evaluates and closes add-ins; failures come back as return codes, never as exceptions.
 */
#include "command_line/spreadsheet_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "addin/host_interface.h"
#include "command_line/callback_library_lookup.h"
#include "command_line/host_installation.h"

namespace korva {

namespace {

// startHost replaces both together; every operation reads settings and writes to the log.
HostSettings settings;
HostLog theLog;

// A type text the host can pass arguments for: a value record comes back,
// and the arguments are doubles, 32-bit integers and texts.

bool isStringRecord(const XLOPER* record) {
    return record != nullptr && record->xltype == xltypeStr && record->val.str != nullptr;
}

// The first letter must name a record or value answer, every later letter a double, an integer or
// a text, with at most maxArgumentsPerFunction of them. A text holding only the answer letter
// passes, since all_of over no letters is true.
bool isCallableTypeText(const std::string& typeText) {
    if (typeText.empty() || (typeText[0] != typeLetterRecord && typeText[0] != typeLetterValue) ||
        typeText.size() > static_cast<std::size_t>(maxArgumentsPerFunction) + 1) {
        return false;
    }
    return std::all_of(typeText.begin() + 1, typeText.end(),
                       [](char code) {
                           return code == typeLetterDouble || code == typeLetterInteger ||
                                  code == typeLetterText;
                       });
}

int getName(XLOPER* result, int count) {
    if (count != 0) {
        return hostWrongArgumentCount;
    }
    if (result == nullptr) {
        return hostBadArgument;
    }
    // A path the length byte cannot hold would name another file.
    if (settings.addinPath.size() > maxHostTextLength) {
        *result = XLOPER{};
        result->xltype = xltypeErr;
        result->val.err = xlerrValue;
        return hostRefused;
    }
    // The lent buffer stays in lentNames so the pointer handed out remains valid until xlFree
    // returns it; the buffer sits behind a pointer, so it does not move when the vector grows.
    theLog.lentNames.push_back(hostTextOf(settings.addinPath));
    *result = XLOPER{};
    result->xltype = xltypeStr;
    result->val.str = theLog.lentNames.back().get();
    ++theLog.namesGiven;
    return 0;
}

int freeName(int count, XLOPER** arguments) {
    if (count != 1) {
        return hostWrongArgumentCount;
    }
    XLOPER* record = arguments[0];
    if (!isStringRecord(record)) {
        return hostBadArgument;
    }
    const auto lent = std::find_if(theLog.lentNames.begin(), theLog.lentNames.end(),
                                   [&](const auto& name) { return name.get() == record->val.str; });
    // Only what this host lent can come back, and only once.
    if (lent == theLog.lentNames.end()) {
        return hostBadArgument;
    }
    // Erasing frees the buffer, and the record's pointer is cleared so the add-in holds no pointer
    // to freed bytes.
    theLog.lentNames.erase(lent);
    record->val.str = nullptr;
    ++theLog.namesFreed;
    return 0;
}

int registerFunction(XLOPER* result, int count, XLOPER** arguments) {
    // Counted before any check, so refuseRegistration numbers every xlfRegister call, failed ones
    // included: set to 3, it refuses the third call.
    ++theLog.registerCalls;
    if (count < registerFixedArguments || count > settings.maxRegisterArguments) {
        return hostWrongArgumentCount;
    }
    for (int k = 0; k < count; ++k) {
        if (!isStringRecord(arguments[k])) {
            return hostBadArgument;
        }
    }
    RegisteredFunction function;
    // Arguments 0 to 9 are, in order, module, procedure, type text, function name, argument names,
    // macro type, category, shortcut, help topic and function help; any beyond those are
    // per-argument helps.
    function.module = textOfRecord(*arguments[0]);
    function.procedure = textOfRecord(*arguments[1]);
    function.typeText = textOfRecord(*arguments[2]);
    function.functionText = textOfRecord(*arguments[3]);
    function.argumentText = textOfRecord(*arguments[4]);
    function.macroType = textOfRecord(*arguments[5]);
    function.category = textOfRecord(*arguments[6]);
    function.shortcut = textOfRecord(*arguments[7]);
    function.helpTopic = textOfRecord(*arguments[8]);
    function.functionHelp = textOfRecord(*arguments[9]);
    for (int k = registerFixedArguments; k < count; ++k) {
        function.argumentHelps.push_back(textOfRecord(*arguments[k]));
    }
    function.registerArguments = count;

    if (!isCallableTypeText(function.typeText) || function.procedure.empty() ||
        function.functionText.empty()) {
        return hostBadArgument;
    }
    // More helps than arguments do not fit the type text.
    if (function.argumentHelps.size() > function.typeText.size() - 1) {
        // With type text RBJ, two helps fit and a third is refused.
        return hostWrongArgumentCount;
    }
    if (theLog.registerCalls == settings.refuseRegistration) {
        return hostRefused;
    }

    // A name registered again, matched by exact text, replaces the old entry in place and keeps
    // its index; a new name is appended at an index equal to the old size.
    const auto known = std::find_if(theLog.functions.begin(), theLog.functions.end(), [&](const auto& f) {
        return f.functionText == function.functionText;
    });
    std::size_t index = known - theLog.functions.begin();
    if (known == theLog.functions.end()) {
        theLog.functions.push_back(std::move(function));
    } else {
        *known = std::move(function);
    }
    if (result != nullptr) {
        *result = XLOPER{};
        result->xltype = xltypeNum;
        // The answer is the 1-based position, so the first function registered answers 1.
        result->val.num = static_cast<double>(index + 1);
    }
    return 0;
}

int showAlert(XLOPER* result, int count, XLOPER** arguments) {
    if (count != 2) {
        return hostWrongArgumentCount;
    }
    // An alert answers nothing, so a non-null result is refused; the second argument must be a
    // short-integer record.
    if (result != nullptr || !isStringRecord(arguments[0]) || arguments[1] == nullptr ||
        arguments[1]->xltype != xltypeInt) {
        return hostBadArgument;
    }
    ShownAlert alert{textOfRecord(*arguments[0]), arguments[1]->val.w};
    if (settings.alertStream != nullptr) {
        *settings.alertStream << "alert: " << alert.message << '\n';
    }
    // Every alert is logged, whether or not a stream is set.
    theLog.alerts.push_back(std::move(alert));
    return 0;
}

int coerceToInteger(XLOPER* result, int count, XLOPER** arguments) {
    if (count != 2) {
        return hostWrongArgumentCount;
    }
    const XLOPER* value = arguments[0];
    const XLOPER* type = arguments[1];
    // Only coercion to the short-integer type is served, as told by the type argument's value.
    if (result == nullptr || value == nullptr || type == nullptr || type->xltype != xltypeInt ||
        type->val.w != static_cast<std::int16_t>(xltypeInt)) {
        return hostBadArgument;
    }
    double number = 0;
    if (value->xltype == xltypeInt) {
        number = value->val.w;
    } else if (value->xltype == xltypeNum) {
        number = value->val.num;
    } else {
        return hostBadArgument;
    }
    // Rounded to the nearest whole number, halves away from zero.
    const double rounded = std::round(number);
    // The negated range test also refuses NaN: 32767.4 becomes 32767, while 32767.5 rounds to
    // 32768 and is refused.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        return hostBadArgument;
    }
    *result = XLOPER{};
    result->xltype = xltypeInt;
    result->val.w = static_cast<std::int16_t>(rounded);
    return 0;
}

}  // namespace

void startHost(HostSettings newSettings) {
    settings = std::move(newSettings);
    theLog = HostLog{};
    // korva-host may load the callback library only with its first add-in
    // (openAddin installs the host again then).
    installHostIfLoaded(answerHostCall);
}

const HostLog& hostLog() { return theLog; }

HostSettings& hostSettings() { return settings; }

void forgetFunctionsOf(std::string_view module) {
    // Module texts are matched exactly; registrations from other add-ins stay.
    std::erase_if(theLog.functions, [&](const RegisteredFunction& f) { return f.module == module; });
}

int answerHostCall(int function, XLOPER* result, int count, XLOPER** arguments) {
    // Counted first, so rejected and unknown operations count too.
    ++theLog.operations;
    // A positive count with no argument array is refused before any handler indexes into it.
    if (count < 0 || (count > 0 && arguments == nullptr)) {
        return hostWrongArgumentCount;
    }
    // The caller is an add-in behind a C interface: running out of memory
    // must come back as a return code, as it would from the real host, and
    // never as an exception unwinding through the add-in's frames.
    try {
        switch (function) {
            case xlGetName:
                return getName(result, count);
            case xlFree:
                return freeName(count, arguments);
            case xlfRegister:
                return registerFunction(result, count, arguments);
            case xlcAlert:
                return showAlert(result, count, arguments);
            case xlCoerce:
                return coerceToInteger(result, count, arguments);
            default:
                return hostUnknownOperation;
        }
    } catch (const std::bad_alloc&) {
        return hostOutOfMemory;
    }
}

const RegisteredFunction* findRegisteredFunction(std::string_view name) {
    // Only the ASCII letters A to Z are folded, so matching does not depend on the locale.
    const auto sameName = [&](const RegisteredFunction& f) {
        return f.functionText.size() == name.size() &&
               std::equal(name.begin(), name.end(), f.functionText.begin(), [](char a, char b) {
                   const auto lower = [](char c) {
                       return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                   };
                   return lower(a) == lower(b);
               });
    };
    const auto found = std::find_if(theLog.functions.begin(), theLog.functions.end(), sameName);
    return found == theLog.functions.end() ? nullptr : &*found;
}

std::string textOfRecord(const XLOPER& record) {
    // The first byte is the length, so the text is the next val.str[0] bytes; the callers here
    // check that val.str is non-null first.
    return {reinterpret_cast<const char*>(record.val.str) + 1, record.val.str[0]};
}

}  // namespace korva
