// What the spreadsheet add-ins answer, for the Calc end-to-end test: the same
// worksheet exports and property functions called directly, and the lists
// they are made from.
//
//   korva-calc-reference table            the names, helps and argument texts as JSON
//   korva-calc-reference calls            reads "NAME UNITS X [Y]" lines, prints each result (%.17g)
//   korva-calc-reference property-calls   reads tab-separated property function calls,
//                                         "NAME UNITS ARGUMENT...", prints "RESULT OUTCOME"
//   korva-calc-reference reasons          reads tab-separated ReasonOf calls,
//                                         "ReasonOf UNITS OUTPUT NAME1 VALUE1 NAME2 VALUE2",
//                                         prints each text on a line
//   korva-calc-reference inputs           reads "UNITS PAIR A B" lines, a state by TP or TX
//                                         in K and kPa; prints its T P D V H S X in UNITS
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "addin/registration_table.h"
#include "calc_extension/table_functions.h"
#include "calc_extension/uno_names.h"
#include "worksheet/function_table.h"
#include "properties/property_functions.h"
#include "properties/reason_function.h"
#include "units/unit_conversions.h"
#include "addin/worksheet_exports.h"

using namespace korva;

namespace {

// Wraps the text in double quotes and puts a backslash before each quote or backslash, so a"b
// becomes "a\"b"; every other byte is copied unchanged.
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

// One argument's name and help, in the form printFunction prints them.
struct Text {
    const char* name;
    const char* help;
};

// Prints one function as a JSON object after the given separator, with no newline after it; the
// property key appears only for a non-null property and the derivative key only when derivative is
// true.
void printFunction(const char* separator, const std::string& name, const char* help,
                   const char* property, const std::vector<Text>& arguments, bool derivative = false) {
    std::printf(R"(%s {"name": %s, "help": %s, )", separator, jsonText(name.c_str()).c_str(),
                jsonText(help).c_str());
    if (property != nullptr) {
        std::printf(R"("property": %s, )", jsonText(property).c_str());
    }
    if (derivative) {
        std::printf(R"("derivative": true, )");
    }
    std::printf(R"("arguments": [)");
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::printf(R"(%s{"name": %s, "help": %s})", i > 0 ? ", " : "",
                    jsonText(arguments[i].name).c_str(), jsonText(arguments[i].help).c_str());
    }
    std::printf("]}");
}

// The property functions are listed from the property list itself, not from
// the component's table, so that the check of Calc's function list also
// checks how that table is made.
void printTable() {
    std::printf(R"({"service": %s, "category": %s, "functions": [)",
                jsonText(calcServiceName).c_str(), jsonText(AddInTitle + 1).c_str());
    // The first entry follows a bare newline and each later one follows a comma and newline, so
    // entries sit one per line with commas only between them.
    const char* separator = "\n";
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        std::vector<Text> arguments;
        arguments.reserve(static_cast<std::size_t>(f.argumentCount()));
        for (int i = 0; i < f.argumentCount(); ++i) {
            arguments.push_back({f.argumentName(i), f.argumentHelp(i)});
        }
        printFunction(separator, f.name, f.help, nullptr, arguments);
        separator = ",\n";
    }
    std::printf("\n], \"properties\": [");
    separator = "\n";
    // This local list hides korva::propertyArguments and repeats its four names and helps from the
    // same macros, so the printed list does not depend on the component's table.
    const std::vector<Text> propertyArguments = {
        {KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP},
        {KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP},
        {KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP},
        {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP}};
    // Each property gives a function named by its name plus the suffix, as Cp gives CpOf, and the
    // bare name becomes its property key.
    for (const PropertyInfo& p : propertyList) {
        printFunction(separator, std::string(p.name) + KORVA_PROPERTY_FUNCTION_SUFFIX, p.help, p.name,
                      propertyArguments);
        separator = ",\n";
    }
    // PropertyOf's six arguments, which ReasonOf below takes as well.
    std::vector<Text> byNameArguments;
    byNameArguments.reserve(propertyByNameArguments.size());
    for (const CalcArgument& argument : propertyByNameArguments) {
        byNameArguments.push_back({argument.name, argument.help});
    }
    // PropertyOf and DerivativeOf join the per-property functions in the same array, so the
    // separator carries on from that loop.
    printFunction(separator, KORVA_GENERAL_FUNCTION_NAME, KORVA_GENERAL_FUNCTION_HELP, nullptr,
                  byNameArguments);
    const std::vector<Text> derivativeArguments = {
        {KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP},
        {KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP},
        {KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP},
        {KORVA_DERIVATIVE_ARGUMENT_NAME, KORVA_DERIVATIVE_ARGUMENT_HELP},
        {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP}};
    printFunction(separator, KORVA_DERIVATIVE_FUNCTION_NAME, KORVA_DERIVATIVE_FUNCTION_HELP, nullptr,
                  derivativeArguments, true);
    std::printf("\n], \"reasons\": [");
    printFunction("\n", KORVA_REASON_FUNCTION_NAME, KORVA_REASON_FUNCTION_HELP, nullptr, byNameArguments);
    std::printf("\n], \"pairs\": [");
    // The first pair gets no leading comma; each later pair is compared with the first by its pair
    // value, not by its position.
    for (const InputPairInfo& pair : inputPairList) {
        std::printf("%s%s", pair.pair == inputPairList[0].pair ? "" : ", ", jsonText(pair.code).c_str());
    }
    // The inputs' letters joined into one string, one character each, so inputs T then P give
    // "TP".
    std::string letters;
    for (const InputInfo& input : inputList) {
        letters += input.letter;
    }
    std::printf("], \"inputs\": %s}\n", jsonText(letters.c_str()).c_str());
}

// Exact, case-sensitive match on the export's name; nullptr when none matches.
const WorksheetExport* findWorksheetExport(const char* name) {
    for (const WorksheetExport& f : worksheetExports) {
        if (std::strcmp(f.name, name) == 0) {
            return &f;
        }
    }
    return nullptr;
}

// Reads stdin to its end and prints one result per line; it stops with 1 at the first line it
// cannot use, and results already printed stay on stdout.
int printCalls() {
    // fgets returns a line longer than 511 characters in pieces, and each piece is parsed as a
    // line of its own.
    char line[512];
    int lineNumber = 0;
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        ++lineNumber;
        char name[64];
        long units = 0;
        double x = 0.0;
        double y = 0.0;
        // The %63s width leaves room for the terminator in name; fields counts the conversions, so
        // "NAME 1 25" gives 3 and "NAME 1 25 0.5" gives 4.
        const int fields = std::sscanf(line, "%63s %ld %lf %lf", name, &units, &x, &y);
        const WorksheetExport* f = fields >= 3 ? findWorksheetExport(name) : nullptr;
        // The count of numbers must match the export: a two-state export needs exactly four fields
        // and a one-state export exactly three.
        if (f == nullptr || (f->two != nullptr) != (fields == 4)) {
            std::fprintf(
                stderr,
                "korva-calc-reference: line %d is not \"NAME UNITS X [Y]\" with a known function "
                "and its number of states: %s",
                lineNumber, line);
            return 1;
        }
        const auto code = static_cast<std::int32_t>(units);
        const double result =
            f->two != nullptr ? f->two(x, y, code)->val.num : f->one(x, code)->val.num;
        // Seventeen significant digits are enough to read any double back to the same value.
        std::printf("%.17g\n", result);
    }
    return 0;
}

// Splits at every tab and keeps empty fields: "a\t\tb" gives a, an empty field and b, and an empty
// line gives one empty field, so the result is never empty.
std::vector<std::string> tabFields(std::string_view line) {
    std::vector<std::string> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

// True only when strtod consumes the whole text: "12.5" passes and "12x" fails; "" needs the empty
// check, because strtod stops at its terminator and *end alone would accept it.
bool numberOf(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == 0;
}

// The property of a per-property function's name, e.g. Cp of "CpOf".
const PropertyInfo* propertyOfFunction(std::string_view name) {
    for (const PropertyInfo& p : propertyList) {
        if (name == std::string(p.name) + KORVA_PROPERTY_FUNCTION_SUFFIX) {
            return &p;
        }
    }
    return nullptr;
}

// "CpOf UNITS CODE A B", "PropertyOf UNITS OUTPUT NAME1 VALUE1 NAME2 VALUE2" or
// "DerivativeOf UNITS CODE A B LETTERS", tab-separated.
bool propertyCall(const std::vector<std::string>& f, PropertyResult& result) {
    double units = 0.0;
    double a = 0.0;
    double b = 0.0;
    // f[0] always exists because tabFields returns at least one field; the units in f[1] are read
    // as a double and later cast to UnitSystem, which drops any fraction.
    if (f.size() < 2 || !numberOf(f[1], units)) {
        return false;
    }
    const auto code = static_cast<UnitSystem>(units);
    // Five fields: name, units, pair code, a and b; the code goes to propertyOf as text.
    if (const PropertyInfo* p = propertyOfFunction(f[0])) {
        if (f.size() != 5 || !numberOf(f[3], a) || !numberOf(f[4], b)) {
            return false;
        }
        result = propertyOf(p->property, f[2], a, b, code);
        return true;
    }
    if (f[0] == KORVA_DERIVATIVE_FUNCTION_NAME) {
        if (f.size() != 6 || !numberOf(f[3], a) || !numberOf(f[4], b)) {
            return false;
        }
        result = derivativeOf(f[2], a, b, f[5], code);
        return true;
    }
    // Anything else must be PropertyOf with seven fields: name, units, output, input1, value1,
    // input2, value2.
    if (f[0] != KORVA_GENERAL_FUNCTION_NAME || f.size() != 7 || !numberOf(f[4], a) ||
        !numberOf(f[6], b)) {
        return false;
    }
    result = propertyByName(f[2], f[3], a, f[5], b, code);
    return true;
}

// Reads tab-separated calls from stdin and prints each value with its outcome's name; a malformed
// line ends the run with 1.
int printPropertyCalls() {
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        PropertyResult result{};
        if (!propertyCall(tabFields(line), result)) {
            std::fprintf(stderr,
                         "korva-calc-reference: line %d is not a tab-separated \"NAMEOf UNITS CODE A "
                         "B\" or \"" KORVA_GENERAL_FUNCTION_NAME
                         " UNITS OUTPUT NAME1 VALUE1 NAME2 VALUE2\": %s\n",
                         lineNumber, line.c_str());
            return 1;
        }
        // The value is printed whatever the outcome, so a failed call still shows its value next
        // to the outcome's name.
        std::printf("%.17g %s\n", result.value, outcomeName(result.outcome));
    }
    return 0;
}

// ReasonOf's text for each call: what the companion and the Office add-in
// answer for the same arguments.
int printReasons() {
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        const std::vector<std::string> f = tabFields(line);
        double units = 0.0;
        double a = 0.0;
        double b = 0.0;
        if (f.size() != 7 || f[0] != KORVA_REASON_FUNCTION_NAME || !numberOf(f[1], units) || !numberOf(f[4], a) ||
            !numberOf(f[6], b)) {
            std::fprintf(stderr,
                         "korva-calc-reference: line %d is not a tab-separated \"" KORVA_REASON_FUNCTION_NAME
                         " UNITS OUTPUT NAME1 VALUE1 NAME2 VALUE2\": %s\n",
                         lineNumber, line.c_str());
            return 1;
        }
        std::printf("%s\n", reasonOfPropertyOf(f[2], f[3], a, f[5], b, static_cast<UnitSystem>(units)).c_str());
    }
    return 0;
}

// A state's seven inputs in a unit system, each from the state's own TP or
// TX pair in that system; nan where the state has no such input.
int printInputs() {
    char line[256];
    int lineNumber = 0;
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        ++lineNumber;
        long units = 0;
        // %2s stores at most two letters, so "TPX" leaves "TP" here; the %lf then fails on X,
        // fields becomes 2 and the line is rejected.
        char pair[3] = {};
        double kelvin = 0.0;
        double second = 0.0;
        const int fields = std::sscanf(line, "%ld %2s %lf %lf", &units, pair, &kelvin, &second);
        const std::string_view code(pair);
        if (fields != 4 || (code != "TP" && code != "TX")) {
            std::fprintf(stderr,
                         "korva-calc-reference: line %d is not \"UNITS TP|TX A B\" (A in K, B in "
                         "kPa or a vapour mass fraction): %s",
                         lineNumber, line);
            return 1;
        }
        const auto u = static_cast<UnitSystem>(units);
        // The inputs arrive in K and kPa and are converted into system u, because propertyOf takes
        // them in the units it is asked for.
        const double a = inUnits(Quantity::Temperature, kelvin, u);
        // For TX the second input is a vapour mass fraction, which has no unit and passes
        // unchanged.
        const double b = code == "TP" ? inUnits(Quantity::Pressure, second, u) : second;
        const char* separator = "";
        for (const InputInfo& input : inputList) {
            // The result of propertyNamed is used without a check, so each letter in inputList
            // must name a property.
            const Property property = *propertyNamed(std::string_view(&input.letter, 1));
            std::printf("%s%.17g", separator, propertyOf(property, code, a, b, u).value);
            separator = " ";
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

// Takes exactly one mode argument; anything else prints the usage and returns 2, which is apart
// from the 1 the modes return for a bad input line.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "table") == 0) {
        printTable();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "calls") == 0) {
        return printCalls();
    }
    if (argc == 2 && std::strcmp(argv[1], "property-calls") == 0) {
        return printPropertyCalls();
    }
    if (argc == 2 && std::strcmp(argv[1], "reasons") == 0) {
        return printReasons();
    }
    if (argc == 2 && std::strcmp(argv[1], "inputs") == 0) {
        return printInputs();
    }
    std::fprintf(stderr,
                 "usage: korva-calc-reference table | calls < NAME-UNITS-X-[Y]-lines | "
                 "property-calls < tab-separated-calls | reasons < tab-separated-calls | "
                 "inputs < UNITS-PAIR-A-B-lines\n");
    return 2;
}
