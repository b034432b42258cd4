/*
 * Runs add-in files the way the spreadsheet does: openAddin restarts the host, openAddinBeside
 * loads a library, installs answerHostCall behind the callback library and calls xlAutoOpen, and
 * closeAddin calls xlAutoClose, drops that file's registrations and unloads it. evaluateCall finds
 * a call's function among the host's registrations, checks its arguments against the type text,
 * casts the exported entry to the matching signature and copies the answered record into an
 * Evaluation. Each open and close first points the host's addinPath at its file, so a file-name
 * request made during xlAutoOpen or xlAutoClose answers that file.
 */
#include "command_line/loaded_addin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "command_line/callback_library_lookup.h"
#include "command_line/host_installation.h"
#include "command_line/number_text.h"
#include "companion/array_functions.h"
#include "properties/list_types.h"
#include "properties/property_list.h"
#include "worksheet/function_table.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

namespace {

using OpenEntry = int(KORVA_CALL*)();
// The call shapes the add-ins' functions have, by type text.
using OneStateEntry = XLOPER*(KORVA_CALL*)(double, std::int32_t);
using TwoStateEntry = XLOPER*(KORVA_CALL*)(double, double, std::int32_t);
using PairCodeEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t);
using NamedInputsEntry = XLOPER*(KORVA_CALL*)(HostText, HostText, double, HostText, double, std::int32_t);
using DerivativeEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, HostText, std::int32_t);
using StateArrayEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t, double);
using SaturationArrayEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, double, std::int32_t);
using AutoFreeEntry = void(KORVA_CALL*)(XLOPER*);

// An evaluation with ok left false and only error filled in; every failure path below returns this
// shape.
Evaluation failedWith(std::string error) {
    Evaluation evaluation;
    evaluation.error = std::move(error);
    return evaluation;
}

// The name of argument k from the register call's argument text.
std::string argumentName(const RegisteredFunction& function, std::size_t k) {
    // Skips k commas: for argumentText "Fluid,T,P" and k 2, from lands just after the second
    // comma, on P; when there are fewer than k commas, from becomes npos and the name is empty.
    std::size_t from = 0;
    for (std::size_t skipped = 0; skipped < k && from != std::string::npos; ++skipped) {
        from = function.argumentText.find(',', from);
        from = from == std::string::npos ? from : from + 1;
    }
    if (from == std::string::npos) {
        return "";
    }
    // The count runs to the next comma, or for the last name it is npos minus from, which substr
    // trims to the end of the text.
    return function.argumentText.substr(from, function.argumentText.find(',', from) - from);
}

// Compares byte by byte through std::tolower, so case never matters; texts of different lengths
// never match.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// HofTP, Psat and their kin, in any case: the worksheet functions' add-in's.
bool isWorksheetFunctionName(std::string_view name) {
    return std::any_of(worksheetFunctions.begin(), worksheetFunctions.end(),
                       [&](const WorksheetFunction& f) { return sameName(f.name, name); });
}

// CpOf, PropertyOf, ReasonOf, StateOf and their kin, in any case: the companion's functions.
bool isPropertyFunctionName(std::string_view name) {
    const auto same = [&](const std::string& candidate) { return sameName(candidate, name); };
    // The general, reason and derivative functions and every array function are matched by their
    // own names.
    if (same(KORVA_GENERAL_FUNCTION_NAME) || same(KORVA_REASON_FUNCTION_NAME) ||
        same(KORVA_DERIVATIVE_FUNCTION_NAME) ||
        std::any_of(std::begin(arrayFunctions), std::end(arrayFunctions),
                    [&](const ArrayFunction& f) { return same(f.name); })) {
        return true;
    }
    // Each property in the list answers to its name with the property suffix appended.
    return std::any_of(propertyList.begin(), propertyList.end(), [&](const PropertyInfo& info) {
        return same(std::string(info.name) + KORVA_PROPERTY_FUNCTION_SUFFIX);
    });
}

// The companion beside an add-in: KORVA64.so beside KORVAX64.so, and so on
// for each variant and platform.
std::string companionFileOf(const std::string& addinPath) {
    const std::filesystem::path path(addinPath);
    std::string stem = path.stem().string();
    // A stem starting with KORVA but not KORVAX gets an X after its fifth letter; any other stem,
    // including one that is already a companion's, becomes KORVAX64. The directory and extension
    // are kept.
    if (stem.rfind("KORVA", 0) == 0 && stem.rfind("KORVAX", 0) != 0) {
        stem.insert(5, "X");
    } else {
        stem = "KORVAX64";
    }
    return (path.parent_path() / (stem + path.extension().string())).string();
}

// The worksheet functions' add-in beside a companion: KORVA64.so beside
// KORVAX64.so; empty when `companionPath` is not a companion's file.
std::string worksheetFileOf(const std::string& companionPath) {
    const std::filesystem::path path(companionPath);
    std::string stem = path.stem().string();
    // Only a KORVAX stem has an X to remove; erasing the letter at index 5 turns KORVAX32 into
    // KORVA32.
    if (stem.rfind("KORVAX", 0) != 0) {
        return "";
    }
    stem.erase(5, 1);
    return (path.parent_path() / (stem + path.extension().string())).string();
}

// How many of a function's last arguments may be left out, as the array
// functions' table marks them; the host passes each left out as 0, as the
// spreadsheet passes an omitted number.
std::size_t optionalArgumentCount(std::string_view name) {
    for (const ArrayFunction& f : arrayFunctions) {
        if (sameName(f.name, name)) {
            std::size_t count = 0;
            // Counts backward from the last argument and stops at the first required one, so only
            // a trailing run counts: optional flags no, yes, yes give 2, while yes, no give 0.
            for (int k = arrayArgumentCount(f); k > 0 && f.arguments[k - 1].optional; --k) {
                ++count;
            }
            return count;
        }
    }
    return 0;
}

// A host text's bytes (the host's 8-bit code page, read as Latin-1) in UTF-8.
std::string utf8OfHostText(const unsigned char* counted) {
    std::string text;
    // counted[0] is the length byte, so at most 255 bytes follow. Each byte of 0x80 or above
    // becomes two UTF-8 bytes; for example, 0xE9 becomes 0xC3 0xA9.
    for (std::size_t k = 1; k <= counted[0]; ++k) {
        const unsigned char c = counted[k];
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// One value of an answer or of an array's cell; false for a type no cell
// may have.
bool readCell(const XLOPER& record, EvaluatedCell& cell) {
    switch (record.xltype) {
        case xltypeNum: cell.value = record.val.num; return true;
        case xltypeErr:
            // An error cell carries NaN as its value, so code that reads only value never takes it
            // for a number.
            cell.value = std::numeric_limits<double>::quiet_NaN();
            cell.errorValue = record.val.err;
            return true;
        case xltypeStr:
            // A text record without bytes is refused rather than read as an empty text.
            if (record.val.str == nullptr) {
                return false;
            }
            cell.isText = true;
            cell.text = utf8OfHostText(record.val.str);
            return true;
        default: return false;
    }
}

std::string absolutePathOf(const std::string& path) {
    // Any error from absolute is ignored; an empty result falls back to the path as given.
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

std::string argumentNames(const RegisteredFunction& function) {
    std::string names = function.argumentText;
    // Inserts a space after each comma, and the next search starts at at + 2 to step past that
    // space: "Fluid,T,P" becomes "Fluid, T, P".
    for (std::size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2)) {
        names.insert(at + 1, " ");
    }
    return names;
}

// What the host reads from an answer, before any release: a number, a text,
// an error value, or an array of them.
Evaluation readAnswer(const std::string& name, const XLOPER& answer) {
    // The release bit is masked off before the type is compared, so an array the add-in marked for
    // release is read like any other.
    const std::uint16_t type = answer.xltype & static_cast<std::uint16_t>(~xlbitDLLFree);
    if (type == xltypeMulti) {
        const auto* cells = static_cast<const XLOPER*>(answer.val.arraySize.data);
        const std::size_t rows = answer.val.arraySize.rows;
        const std::size_t columns = answer.val.arraySize.columns;
        // A null data pointer or a zero dimension is refused before any cell is touched.
        if (cells == nullptr || rows == 0 || columns == 0) {
            return failedWith(name + " answered an empty array (" + std::to_string(rows) + " x " +
                              std::to_string(columns) + ")");
        }
        Evaluation evaluation;
        evaluation.rows = rows;
        evaluation.columns = columns;
        // Cells are copied row by row, the add-in's layout, so nothing here points into the
        // add-in's memory once it releases the record.
        evaluation.cells.resize(rows * columns);
        for (std::size_t k = 0; k < rows * columns; ++k) {
            if (!readCell(cells[k], evaluation.cells[k])) {
                // Row and column are 1-based from the flat index: with 3 columns, k 5 is cell 2,3.
                return failedWith(name + " answered an array whose cell " + std::to_string(k / columns + 1) + "," +
                                  std::to_string(k % columns + 1) + " has type " + std::to_string(cells[k].xltype) +
                                  ", not a number, a text or an error value");
            }
        }
        evaluation.ok = true;
        return evaluation;
    }
    EvaluatedCell cell;
    // A scalar that still carries the release bit fails here, since its masked type differs from
    // xltype.
    if (type != answer.xltype || !readCell(answer, cell)) {
        return failedWith(name + " answered a record of type " + std::to_string(answer.xltype) +
                          ", not a number (type 1), a text (type 2), an error value (type 16) or an array (type 64)");
    }
    Evaluation evaluation;
    evaluation.ok = true;
    evaluation.value = cell.value;
    evaluation.errorValue = cell.errorValue;
    evaluation.isText = cell.isText;
    evaluation.text = std::move(cell.text);
    return evaluation;
}

}  // namespace

LoadedAddin openAddin(const std::string& path, HostSettings settings) {
    // The settings take the absolute path before startHost, so the host starts out naming this
    // file; openAddinBeside then sets the same path again.
    settings.addinPath = absolutePathOf(path);
    startHost(std::move(settings));
    return openAddinBeside(path);
}

LoadedAddin openAddinBeside(const std::string& path) {
    LoadedAddin addin;
    addin.path = absolutePathOf(path);
    // Set before installing the host and before xlAutoOpen, so an xlGetName request made during
    // opening answers this file.
    hostSettings().addinPath = addin.path;
    // A non-empty answer says what could not be found and ends the open with loaded still false.
    if (std::string missing = installHostFindingLibrary(answerHostCall, addin.path); !missing.empty()) {
        addin.error = std::move(missing);
        return addin;
    }

    std::string why;
    addin.library = openSharedLibrary(addin.path, why);
    if (addin.library.handle == nullptr) {
        addin.error = "cannot load " + path + ": " + why;
        return addin;
    }
    // Without xlAutoOpen the open fails, but the loaded library stays in addin and is closed when
    // addin is destroyed.
    const auto open = reinterpret_cast<OpenEntry>(findEntry(addin.library, "xlAutoOpen"));
    if (open == nullptr) {
        addin.error = path + " is not an add-in: it exports no xlAutoOpen";
        return addin;
    }
    // loaded is set before xlAutoOpen runs, so closeAddin treats the add-in as open whatever
    // openResult turns out to be.
    addin.loaded = true;
    addin.openResult = open();
    return addin;
}

int closeAddin(LoadedAddin& addin) {
    if (!addin.loaded) {
        return 0;
    }
    // xlAutoClose may ask for the file name too, so the path is pointed back at this add-in, which
    // matters when several are open.
    hostSettings().addinPath = addin.path;
    const auto close = reinterpret_cast<OpenEntry>(findEntry(addin.library, "xlAutoClose"));
    const int answer = close != nullptr ? close() : 1;
    // Its functions go before its file: no registration may outlive the
    // entry points it names.
    forgetFunctionsOf(addin.path);
    // Move-assigning an empty library swaps the handles, so the old handle lands in the temporary,
    // whose destructor unloads the file.
    addin.library = SharedLibrary{};
    addin.loaded = false;
    return answer;
}

Evaluation evaluateCall(const LoadedAddin& addin, const ParsedCall& call) {
    // The lookup ignores case and covers every open add-in's registrations, hence the module check
    // below.
    const RegisteredFunction* function = findRegisteredFunction(call.name);
    if (function == nullptr) {
        // An unregistered name is checked against the companion's and the worksheet add-in's own
        // names, so the message can point at the file that has it.
        if (isPropertyFunctionName(call.name)) {
            return failedWith(call.name + " is a property function of the companion add-in " +
                              companionFileOf(addin.path) + ", not of " + addin.path +
                              "; give korva-host that add-in instead");
        }
        if (const std::string worksheetFile = worksheetFileOf(addin.path);
            !worksheetFile.empty() && isWorksheetFunctionName(call.name)) {
            return failedWith(call.name + " is a worksheet function of the add-in " + worksheetFile + ", not of " +
                              addin.path + "; give korva-host that add-in instead");
        }
        return failedWith("no function " + shownText(call.name) +
                          " is registered; --list shows the functions the add-in registered");
    }
    const std::string& name = function->functionText;
    if (function->module != addin.path) {
        return failedWith(name + " is registered by " + function->module + ", not by " + addin.path +
                          "; call it through the add-in that registered it");
    }
    // The first letter of the type text is the answer's type; each further letter is one argument.
    const std::size_t expected = function->typeText.size() - 1;
    // min keeps fewest from wrapping below zero: with type text PDBBJB, expected is 5, and two
    // optional trailing arguments give fewest 3, shown as "3 to 5".
    const std::size_t fewest = expected - std::min(expected, optionalArgumentCount(name));
    if (call.arguments.size() < fewest || call.arguments.size() > expected) {
        const std::string counts = fewest == expected ? std::to_string(expected)
                                   : std::to_string(fewest) + (fewest + 1 == expected ? " or " : " to ") +
                                         std::to_string(expected);
        return failedWith(name + " takes " + counts + " arguments (" + argumentNames(*function) + "), not " +
                          std::to_string(call.arguments.size()));
    }
    // Missing trailing arguments are filled with 0 and the call is made again; the completed call
    // has exactly expected arguments, so the recursion goes only one level deep.
    if (call.arguments.size() < expected) {
        ParsedCall completed = call;
        completed.arguments.resize(expected, 0.0);
        return evaluateCall(addin, completed);
    }
    // The text buffers live here until the entry returns; the slots for number arguments stay
    // null.
    std::vector<std::unique_ptr<unsigned char[]>> texts(expected);
    for (std::size_t k = 0; k < expected; ++k) {
        const char letter = function->typeText[k + 1];
        const std::string* text = call.textAt(k);
        const std::string which = "argument " + std::to_string(k + 1) + " of " + name;
        if (letter == typeLetterText) {
            if (text == nullptr) {
                return failedWith(which + " (" + argumentName(*function, k) +
                                  ") is a text: write it in double quotes, e.g. \"PH\", not " +
                                  numberText(call.arguments[k]));
            }
            // An over-long text is refused with its size rather than passed on.
            if (text->size() > maxHostTextLength) {
                return failedWith(which + " is a text of " + std::to_string(text->size()) +
                                  " bytes; a text argument holds at most " +
                                  std::to_string(maxHostTextLength) + ": shorten it");
            }
            texts[k] = hostTextOf(*text);
            continue;
        }
        if (text != nullptr) {
            return failedWith(which + " (" + argumentName(*function, k) + ") is a number, not the text \"" +
                              shownText(*text) + "\"");
        }
        const double x = call.arguments[k];
        // The negated test also refuses NaN and infinities: 2.5 fails the floor test, 3e9 and
        // infinity fail the range, NaN fails both, and -7 passes.
        if (letter == typeLetterInteger &&
            !(x == std::floor(x) && x >= -2147483648.0 && x <= 2147483647.0)) {
            return failedWith(which + " is a 32-bit whole number (a unit code " KORVA_UNIT_CODES_TEXT "), not " + numberText(x));
        }
    }
    // The entry is looked up by procedure name on every call, not kept from an earlier one.
    const AnyEntry entry = findEntry(addin.library, function->procedure);
    if (entry == nullptr) {
        return failedWith(name + " is registered, but the add-in exports no entry point " +
                          function->procedure);
    }
    const std::vector<double>& a = call.arguments;
    // The cast is exact, because each integer argument passed the whole-number and range check
    // above.
    const auto units = [&](std::size_t k) { return static_cast<std::int32_t>(a[k]); };
    const auto textAt = [&](std::size_t k) -> HostText { return texts[k].get(); };
    XLOPER* answer = nullptr;
    const std::string& type = function->typeText;
    // Each type text picks the signature whose parameters follow its letters, as the casts show: B
    // a double, J a 32-bit integer, D a host text, with the leading R or P for the record
    // answered.
    if (type == "RBJ") {
        answer = reinterpret_cast<OneStateEntry>(entry)(a[0], units(1));
    } else if (type == "RBBJ") {
        answer = reinterpret_cast<TwoStateEntry>(entry)(a[0], a[1], units(2));
    } else if (type == "RDBBJ") {
        answer = reinterpret_cast<PairCodeEntry>(entry)(textAt(0), a[1], a[2], units(3));
    } else if (type == "RDDBDBJ") {
        answer = reinterpret_cast<NamedInputsEntry>(entry)(textAt(0), textAt(1), a[2], textAt(3), a[4],
                                                           units(5));
    } else if (type == "RDBBDJ") {
        answer = reinterpret_cast<DerivativeEntry>(entry)(textAt(0), a[1], a[2], textAt(3), units(4));
    } else if (type == "PDBBJB") {
        answer = reinterpret_cast<StateArrayEntry>(entry)(textAt(0), a[1], a[2], units(3), a[4]);
    } else if (type == "PDBBBJ") {
        answer = reinterpret_cast<SaturationArrayEntry>(entry)(textAt(0), a[1], a[2], a[3], units(4));
    } else {
        return failedWith(name + " is registered with type text " + type +
                          "; korva-host calls only RBJ, RBBJ, RDBBJ, RDDBDBJ, RDBBDJ, PDBBJB and PDBBBJ functions");
    }
    // A null answer is reported before anything is read or released.
    if (answer == nullptr) {
        return failedWith(name + " answered no record");
    }
    // The answer is read before release, since release may free the cells the record points to.
    Evaluation evaluation = readAnswer(name, *answer);
    // The unmasked type decides release, and the record is handed back even when reading it
    // failed.
    if ((answer->xltype & xlbitDLLFree) != 0) {
        const auto release = reinterpret_cast<AutoFreeEntry>(findEntry(addin.library, autoFreeEntryName));
        if (release == nullptr) {
            return failedWith(name + " answered a record for the add-in to release, but the add-in exports no " +
                              autoFreeEntryName);
        }
        release(answer);
    }
    return evaluation;
}

}  // namespace korva
