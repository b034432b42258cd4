/*
 * Runs the korva-host command: reads the arguments into a CommandLine, then prints the help,
 * prints each call as the parser reads it as JSON lines, or loads the add-in and evaluates each
 * call through it. Calls come from bare arguments and from call files, each tagged with where it
 * came from for messages. A call that fails to parse or evaluate is reported on the error stream
 * and the rest still run. The status is 0 when all succeed, 1 when the add-in or any call fails,
 * and 2 for a bad command line.
 */
#include "command_line/korva_host_command.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "command_line/call_parser.h"
#include "command_line/json_text.h"
#include "command_line/loaded_addin.h"
#include "command_line/number_text.h"
#include "command_line/property_reason.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

namespace {

constexpr const char* usage =
    "usage: korva-host ADDIN --list\n"
    "       korva-host ADDIN [--csv] [--refuse K] CALL... [--file CALLS.txt]...\n"
    "       korva-host --parse CALL... [--file CALLS.txt]...\n"
    "  ADDIN      the add-in file, e.g. dist/KORVA64.so or dist/KORVAX64.so\n"
    "  --list     show the functions the add-in registered, with argument names and helps\n"
    "  CALL       one call written as in a cell, without arithmetic around it, e.g.\n"
    "             'HofTP(25, 10, 1)' or 'CpOf(\"PH\", 10, 250, 1)';\n"
    "             texts in double quotes, a quote inside written twice; an error value\n"
    "             (#VALUE!, #NUM!) of a property function is printed with its reason,\n"
    "             a text in double quotes, an array as its rows (cells apart by tabs)\n"
    "  --file F   evaluate the calls in F, one a line; '#' starts a comment\n"
    "  --csv      write the results as CSV (call,result); reasons of error values go to stderr;\n"
    "             an array's cells a line each, the call followed by [row,column]\n"
    "  --refuse K make the host refuse the K-th register call\n"
    "  --parse    load no add-in: write each call as korva-host reads it, a JSON object a line:\n"
    "             {\"where\": \"F:LINE\", \"call\": its text, \"name\": the function,\n"
    "             \"arguments\": [a text as a string, a number as the double read]}\n"
    "  --help     show this help\n"
#if !defined(_WIN32)
    "korva-host looks for the callback library XLCall32.so beside itself, then beside the add-in.\n"
#endif
    ;

// One call to run and its origin, echoed in every message about it.
struct Source {
    std::string where;  // "command line" or "FILE:LINE"
    std::string text;
};

// What the arguments ask for; error holds the last problem found, and runKorvaHost prints it with
// the usage instead of running anything.
struct CommandLine {
    std::string addin;
    bool help = false;
    bool list = false;
    bool csv = false;
    bool parse = false;
    int refuse = 0;
    std::vector<Source> calls;
    std::string error;
};

CommandLine commandLineOf(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        // Whether a following argument exists to be taken as a value; --refuse or --file without
        // one fall through to the branch for options starting with "--".
        const bool hasValue = k + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--list") {
            line.list = true;
        } else if (argument == "--csv") {
            line.csv = true;
        } else if (argument == "--parse") {
            line.parse = true;
        } else if (argument == "--refuse" && hasValue) {
            std::istringstream value(arguments[++k]);
            // The whole value must be an integer of at least 1: "3x" reads 3 but leaves the stream
            // short of eof, and "0" is below 1, so both are refused.
            if (!(value >> line.refuse) || line.refuse < 1 || !value.eof()) {
                line.error = "--refuse takes a register call number from 1, not '" + arguments[k] + "'";
            }
        } else if (argument == "--file" && hasValue) {
            const std::string& path = arguments[++k];
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                line.error = "cannot read the call file " + path + "; check its path";
                // Reading goes on with the next argument, so a later problem replaces this
                // message.
                continue;
            }
            const CallFile calls = callLinesFrom(file);
            if (!calls.error.empty()) {
                line.error = "cannot read the call file " + path + ": " + calls.error;
                continue;
            }
            for (const CallLine& call : calls.lines) {
                // Each call is named FILE:LINE with the file's own line number, e.g. calls.txt:7,
                // so a message points at the line that failed.
                line.calls.push_back({path + ":" + std::to_string(call.lineNumber), call.text});
            }
        } else if (argument.rfind("--", 0) == 0) {
            // Reached by an unknown option, or by --file or --refuse as the last argument, which
            // gets the "needs a value" message instead.
            line.error = hasValue || (argument != "--file" && argument != "--refuse")
                             ? "unknown option " + argument
                             : argument + " needs a value";
        } else if (line.addin.empty() && !line.parse) {
            line.addin = argument;
        } else {
            line.calls.push_back({"command line", argument});
        }
    }
    // Help wins over every error, so --help among bad options still prints the usage and succeeds.
    if (line.help) {
        return line;
    }
    if (line.error.empty() && line.addin.empty() && !line.parse) {
        line.error = "no add-in given";
    }
    // --list, --csv and --refuse all need a loaded add-in, so none of them goes with --parse.
    if (line.error.empty() && line.parse && (line.list || line.csv || line.refuse > 0)) {
        line.error = "--parse loads no add-in: give it calls or --file alone";
    }
    // --list alone is enough; otherwise at least one call is needed, and a call file holding only
    // comments and blank lines counts as none.
    if (line.error.empty() && !line.list && line.calls.empty()) {
        line.error = "nothing to do: give --list, calls or --file";
    }
    return line;
}

void listFunctions(const LoadedAddin& addin, std::ostream& out) {
    using InfoEntry = XLOPER*(KORVA_CALL*)(XLOPER*);
    // The add-in's name comes from xlAddInManagerInfo called with action 1; without that entry, or
    // without a text answer, the list starts at the first category.
    const auto info = reinterpret_cast<InfoEntry>(findEntry(addin.library, "xlAddInManagerInfo"));
    if (info != nullptr) {
        XLOPER action{};
        action.xltype = xltypeInt;
        action.val.w = 1;
        const XLOPER* name = info(&action);
        if (name != nullptr && name->xltype == xltypeStr && name->val.str != nullptr) {
            out << "add-in: " << textOfRecord(*name) << '\n';
        }
    }
    std::string category;
    for (const RegisteredFunction& function : hostLog().functions) {
        // A heading is printed whenever the category differs from the previous function's, so a
        // category that appears again later gets a second heading.
        if (function.category != category) {
            category = function.category;
            out << "category: " << category << '\n';
        }
        out << "  " << function.functionText << '(';
        std::string names = function.argumentText;
        std::vector<std::string> argumentNames;
        // The names are the registered argument text split at commas, kept as written, spaces
        // included.
        std::istringstream split(names);
        for (std::string name; std::getline(split, name, ',');) {
            argumentNames.push_back(name);
        }
        for (std::size_t k = 0; k < argumentNames.size(); ++k) {
            out << (k > 0 ? ", " : "") << argumentNames[k];
        }
        out << ")  " << function.functionHelp << '\n';
        for (std::size_t k = 0; k < argumentNames.size(); ++k) {
            // A name with no matching argument help gets an empty one.
            const std::string help = k < function.argumentHelps.size() ? function.argumentHelps[k] : "";
            out << "      " << argumentNames[k] << ": " << help << '\n';
        }
    }
}

// The parser's message, told to use quotes only where the registered
// function takes a text.
std::string parseErrorOf(const CallParse& parse) {
    // The registered function is looked up only when the parser reported a bare argument that is
    // not a number.
    const RegisteredFunction* function = parse.notNumberAt ? findRegisteredFunction(parse.call.name) : nullptr;
    if (function == nullptr) {
        return parse.error;
    }
    const std::size_t k = *parse.notNumberAt;
    // The first type letter belongs to the result, so argument k's letter is at k + 1: for k = 0
    // this reads typeText[1].
    if (k + 1 < function->typeText.size() && function->typeText[k + 1] == typeLetterText) {
        return "argument " + std::to_string(k + 1) + " of " + function->functionText +
               " is a text: write it in double quotes, e.g. " + shownText(cellTextOf(parse.notNumberText));
    }
    return parse.error;
}

// Every field is quoted and an inner quote doubled, so commas and quotes in a call or a text stay
// inside one CSV field.
std::string csvField(const std::string& text) {
    std::string field = "\"";
    for (char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + "\"";
}

// A text as a formula writes it: in double quotes, a quote inside twice.
std::string quotedText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string cellText(const EvaluatedCell& cell) {
    if (cell.isText) {
        return cell.text;
    }
    // An error value is shown in place of the number; a cell with neither shows its number.
    return cell.errorValue != 0 ? errorValueText(cell.errorValue) : numberText(cell.value);
}

// The calls as the parser reads them, for the tests of every other host,
// which take their calls from here rather than reading the files again.
int printParsedCalls(const std::vector<Source>& calls, std::ostream& out, std::ostream& err) {
    int failures = 0;
    for (const Source& source : calls) {
        const CallParse parse = parseCall(source.text);
        if (!parse.ok) {
            // A call that cannot be read is reported and skipped; the others are still printed,
            // but the status becomes 1.
            err << "korva-host: " << source.where << ": " << shownText(source.text) << ": " << parse.error << '\n';
            ++failures;
            continue;
        }
        out << "{\"where\": " << jsonText(source.where) << ", \"call\": " << jsonText(source.text)
            << ", \"name\": " << jsonText(parse.call.name) << ", \"arguments\": [";
        for (std::size_t k = 0; k < parse.call.arguments.size(); ++k) {
            const std::string* text = parse.call.textAt(k);
            // textAt tells a quoted argument from a number, since arguments holds 0 for a text:
            // CpOf("PH", 10) gives ["PH", 10].
            out << (k > 0 ? ", " : "") << (text != nullptr ? jsonText(*text) : numberText(parse.call.arguments[k]));
        }
        out << "]}\n";
    }
    if (failures > 0) {
        err << "korva-host: " << failures << " of " << calls.size() << " calls could not be read\n";
        return 1;
    }
    return 0;
}

// An array as rows: a line per row, its cells apart by tabs. As CSV, a line
// per cell, the call followed by [row,column], so each line keeps the two
// fields call,result.
void printArray(const std::string& call, const Evaluation& evaluation, bool csv, std::ostream& out) {
    if (!csv) {
        // The plain form first gives the size, e.g. "F(1) = 2 x 3", then a line per row starting
        // with a space.
        out << call << " = " << evaluation.rows << " x " << evaluation.columns << '\n';
    }
    for (std::size_t r = 0; r < evaluation.rows; ++r) {
        if (!csv) {
            out << ' ';
        }
        for (std::size_t c = 0; c < evaluation.columns; ++c) {
            // Cells are stored row by row, so cell (r, c) is at r * columns + c: in a 2 x 3 array,
            // row 1 column 2 (both counted from 0) is index 5.
            const EvaluatedCell& cell = evaluation.cells[r * evaluation.columns + c];
            if (csv) {
                const std::string at = call + "[" + std::to_string(r + 1) + "," + std::to_string(c + 1) + "]";
                // Only text cells are quoted; numbers and error values are written bare.
                out << csvField(at) << ',' << (cell.isText ? csvField(cell.text) : cellText(cell)) << '\n';
            } else {
                out << (c > 0 ? "\t" : " ") << cellText(cell);
            }
        }
        if (!csv) {
            out << '\n';
        }
    }
}

}  // namespace

int runKorvaHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const CommandLine line = commandLineOf(arguments);
    if (line.help) {
        // Help goes to the output stream with status 0; a bad command line puts its error and the
        // usage on the error stream with status 2.
        out << usage;
        return 0;
    }
    if (!line.error.empty()) {
        err << "korva-host: " << line.error << "\n" << usage;
        return 2;
    }
    // --parse returns before openAddin, so it needs neither an add-in nor the callback library.
    if (line.parse) {
        return printParsedCalls(line.calls, out, err);
    }
    HostSettings settings;
    settings.refuseRegistration = line.refuse;
    settings.alertStream = &err;
    const LoadedAddin addin = openAddin(line.addin, settings);
    if (!addin.loaded) {
        err << "korva-host: " << addin.error << '\n';
        return 1;
    }
    // An xlAutoOpen answer other than 1 counts as not opened and no call is run; the message says
    // how many functions were registered before it.
    if (addin.openResult != 1) {
        err << "korva-host: the add-in did not open: xlAutoOpen answered " << addin.openResult
            << " after registering " << hostLog().functions.size() << " functions\n";
        return 1;
    }
    if (line.list) {
        listFunctions(addin, out);
    }
    int failures = 0;
    // The CSV header is written only when there are calls, so --list --csv alone prints no header.
    if (line.csv && !line.calls.empty()) {
        out << "call,result\n";
    }
    for (const Source& source : line.calls) {
        const CallParse parse = parseCall(source.text);
        Evaluation evaluation;
        if (parse.ok) {
            evaluation = evaluateCall(addin, parse.call);
        } else {
            // A parse failure becomes an evaluation failure, so both are reported and counted the
            // same way below.
            evaluation.error = parseErrorOf(parse);
        }
        if (!evaluation.ok) {
            err << "korva-host: " << source.where << ": " << shownText(source.text) << ": " << evaluation.error
                << '\n';
            ++failures;
            continue;
        }
        // A result with rows is an array; otherwise it is a text, an error value or a number,
        // tested in that order.
        if (evaluation.rows > 0) {
            printArray(source.text, evaluation, line.csv, out);
        } else if (evaluation.isText) {
            out << (line.csv ? csvField(source.text) + ',' + csvField(evaluation.text)
                             : source.text + " = " + quotedText(evaluation.text))
                << '\n';
        } else if (evaluation.errorValue != 0) {
            const std::string value = errorValueText(evaluation.errorValue);
            const std::string reason = reasonOfError(parse.call);
            if (line.csv) {
                out << csvField(source.text) << ',' << value << '\n';
                // In CSV the reason goes to the error stream, so each output line keeps only the
                // two fields call,result.
                if (!reason.empty()) {
                    err << "korva-host: " << source.where << ": " << shownText(source.text) << ": " << value << ": "
                        << reason << '\n';
                }
            } else {
                out << source.text << " = " << value << (reason.empty() ? "" : "  (" + reason + ")") << '\n';
            }
        } else if (line.csv) {
            out << csvField(source.text) << ',' << numberText(evaluation.value) << '\n';
        } else {
            out << source.text << " = " << numberText(evaluation.value) << '\n';
        }
    }
    // Failed calls never stop the others; the failure count alone decides the status.
    if (failures > 0) {
        err << "korva-host: " << failures << " of " << line.calls.size() << " calls failed\n";
        return 1;
    }
    return 0;
}

}  // namespace korva
