/*
 * Loads an add-in library and calls the functions it registered, checked against their type text.
 * openAddin starts the host with the add-in's absolute path, opens the library and runs its
 * xlAutoOpen entry, keeping that entry's return value. evaluateCall then finds a registered
 * function by the parsed call's name, checks the argument count and the whole-number arguments,
 * resolves the procedure in the same library, and calls it through one of two fixed call shapes.
 * It reads the answer as a number record. Each failure in evaluateCall comes back as an Evaluation
 * carrying only an error text.
 */
#include "host/loaded_addin.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/number_text.h"
#include "worksheet/spreadsheet_abi.h"

namespace korva {

namespace {

using OpenEntry = int(KORVA_CALL*)();
// The call shapes the add-in's functions have, by type text.
using OneStateEntry = XLOPER*(KORVA_CALL*)(double, std::int32_t);
using TwoStateEntry = XLOPER*(KORVA_CALL*)(double, double, std::int32_t);

Evaluation failedWith(std::string error) {
    Evaluation evaluation;
    evaluation.error = std::move(error);
    return evaluation;
}

std::string argumentNames(const RegisteredFunction& function) {
    std::string names = function.argumentText;
    // Each comma gets a space after it, and the next search starts two places on, past the
    // inserted space, so "a,b,c" becomes "a, b, c".
    for (std::size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2)) {
        names.insert(at + 1, " ");
    }
    return names;
}

}  // namespace

LoadedAddin openAddin(const std::string& path, HostSettings settings) {
    LoadedAddin addin;
    std::error_code ignored;
    // The error code is ignored: a failed absolute() leaves the path empty, and the path text as
    // given is kept instead.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    addin.path = absolute.empty() ? path : absolute.string();
    settings.addinPath = addin.path;
    // The host starts, with the add-in's path in its settings, before the library is loaded and
    // its open entry runs.
    startHost(std::move(settings));

    std::string why;
    addin.library = openSharedLibrary(addin.path, why);
    if (addin.library.handle == nullptr) {
        addin.error = "cannot load " + path + ": " + why;
        return addin;
    }
    const auto open = reinterpret_cast<OpenEntry>(findEntry(addin.library, "xlAutoOpen"));
    if (open == nullptr) {
        addin.error = path + " is not an add-in: it exports no xlAutoOpen";
        return addin;
    }
    addin.loaded = true;
    addin.openResult = open();
    return addin;
}

Evaluation evaluateCall(const LoadedAddin& addin, const ParsedCall& call) {
    const RegisteredFunction* function = findRegisteredFunction(call.name);
    if (function == nullptr) {
        return failedWith("no function " + call.name +
                          " is registered; --list shows the functions the add-in registered");
    }
    const std::string& name = function->functionText;
    // The type text's first letter is the result's and each further letter is one argument, so
    // "RBBJ" takes three.
    const std::size_t expected = function->typeText.size() - 1;
    if (call.arguments.size() != expected) {
        return failedWith(name + " takes " + std::to_string(expected) + " arguments (" +
                          argumentNames(*function) + "), not " +
                          std::to_string(call.arguments.size()));
    }
    for (std::size_t k = 0; k < expected; ++k) {
        const double x = call.arguments[k];
        if (function->typeText[k + 1] == 'J' &&
            !(x == std::floor(x) && x >= -2147483648.0 && x <= 2147483647.0)) {
            return failedWith("argument " + std::to_string(k + 1) + " of " + name +
                              " is a 32-bit whole number (a unit code 0-7), not " +
                              numberText(x));
        }
    }
    const AnyEntry entry = findEntry(addin.library, function->procedure);
    if (entry == nullptr) {
        return failedWith(name + " is registered, but the add-in exports no entry point " +
                          function->procedure);
    }
    const std::vector<double>& a = call.arguments;
    XLOPER* answer = nullptr;
    if (function->typeText == "RBJ") {
        answer = reinterpret_cast<OneStateEntry>(entry)(a[0], static_cast<std::int32_t>(a[1]));
    } else if (function->typeText == "RBBJ") {
        answer = reinterpret_cast<TwoStateEntry>(entry)(a[0], a[1], static_cast<std::int32_t>(a[2]));
    } else {
        return failedWith(name + " is registered with type text " + function->typeText +
                          "; korva-host calls only RBJ and RBBJ functions");
    }
    if (answer == nullptr) {
        return failedWith(name + " answered no record");
    }
    if (answer->xltype != xltypeNum) {
        return failedWith(name + " answered a record of type " + std::to_string(answer->xltype) +
                          ", not a number (type 1)");
    }
    Evaluation evaluation;
    evaluation.ok = true;
    evaluation.value = answer->val.num;
    return evaluation;
}

}  // namespace korva
