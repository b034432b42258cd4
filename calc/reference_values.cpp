// What the spreadsheet add-in answers, for the Calc end-to-end test: the same
// worksheet exports called directly, and the function table they are
// listed from.
//
//   korva-calc-reference table   the names, helps and argument texts as JSON
//   korva-calc-reference calls   reads "NAME UNITS X [Y]" lines, prints each result (%.17g)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/registration_table.h"
#include "calc/uno_names.h"
#include "worksheet/function_table.h"
#include "worksheet/worksheet_exports.h"

using namespace korva;

namespace {

// Escapes only the quote and the backslash: a"b becomes "a\"b". The table texts are expected to
// need no other escapes.
std::string jsonText(const char* text) {
    std::string quoted = "\"";
    for (const char* c = text; *c != 0; ++c) {
        if (*c == '"' || *c == '\\') {
            quoted += '\\';
        }
        quoted += *c;
    }
    return quoted + "\"";
}

void printTable() {
    // AddInTitle's first byte is its length, so the category text starts one past it, as the
    // add-in reads it.
    std::printf(R"({"service": %s, "category": %s, "functions": [)",
                jsonText(calcServiceName).c_str(), jsonText(AddInTitle + 1).c_str());
    // The first entry is preceded by a bare newline and every later one by a comma, so the array
    // never ends in a trailing comma.
    const char* separator = "\n";
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        std::printf(R"(%s {"name": %s, "help": %s, "arguments": [)", separator,
                    jsonText(f.name).c_str(), jsonText(f.help).c_str());
        // The arguments are the states followed by the unit code, each given with its name and
        // help.
        for (int i = 0; i < f.argumentCount(); ++i) {
            std::printf(R"(%s{"name": %s, "help": %s})", i > 0 ? ", " : "",
                        jsonText(f.argumentName(i)).c_str(), jsonText(f.argumentHelp(i)).c_str());
        }
        std::printf("]}");
        separator = ",\n";
    }
    std::printf("\n]}\n");
}

const WorksheetExport* findWorksheetExport(const char* name) {
    for (const WorksheetExport& f : worksheetExports) {
        if (std::strcmp(f.name, name) == 0) {
            return &f;
        }
    }
    return nullptr;
}

int printCalls() {
    char line[512];
    int lineNumber = 0;
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        ++lineNumber;
        char name[64];
        long units = 0;
        double x = 0.0;
        double y = 0.0;
        // %63s leaves room for the NUL in name's 64 bytes. fields is 3 for a one-state call read
        // in full and 4 for a two-state one; fewer means the line was cut short.
        const int fields = std::sscanf(line, "%63s %ld %lf %lf", name, &units, &x, &y);
        const WorksheetExport* f = fields >= 3 ? findWorksheetExport(name) : nullptr;
        // The count of numbers must match the function: a two-state function needs Y, and a
        // one-state one must have none. So "NAME 1 300" for a two-state function has fields 3 and
        // is refused.
        if (f == nullptr || (f->two != nullptr) != (fields == 4)) {
            std::fprintf(
                stderr,
                "korva-calc-reference: line %d is not \"NAME UNITS X [Y]\" with a known function "
                "and its number of states: %s",
                lineNumber, line);
            return 1;
        }
        // Units are read as a long, then narrowed to the 32-bit code the exports take.
        const auto code = static_cast<std::int32_t>(units);
        const double result =
            f->two != nullptr ? f->two(x, y, code)->val.num : f->one(x, code)->val.num;
        // Seventeen significant digits print every double so that it reads back to the same bits.
        std::printf("%.17g\n", result);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes are 0 on success, 1 for an unreadable calls line and 2 for a wrong command line.
    if (argc == 2 && std::strcmp(argv[1], "table") == 0) {
        printTable();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "calls") == 0) {
        return printCalls();
    }
    std::fprintf(stderr, "usage: korva-calc-reference table | calls < NAME-UNITS-X-[Y]-lines\n");
    return 2;
}
