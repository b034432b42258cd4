// Writes the Office add-in's custom-functions metadata (functions.json) from
// the companion add-in's own registration table, so that every name, argument
// and help text is the one the native companion registers, and a new property
// or input pair reaches the Office add-in with no hand edit.
//
//   write-office-metadata FOLDER
//
// writes FOLDER/functions.json and FOLDER/function_ids.mjs, the property
// behind each function id, which functions.js binds at load (Excel reads the
// bindings as the script finishes loading, before the core is ready). The
// worksheet functions come too, from their own list, so a workbook
// built on them moves to Excel on the web or on a Mac.
#include <cstdio>
#include <string>
#include <string_view>

#include "addin/companion_table.h"
#include "command_line/json_text.h"
#include "office_addin/spill_functions.h"
#include "worksheet/function_table.h"

namespace {

using korva::jsonText;

// Excel's ids hold letters, digits and periods; the name keeps its case.
std::string idOf(std::string_view name) {
    std::string id;
    for (char c : name) {
        id += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return id;
}

// Excel takes a custom function's name and id only with three characters or
// more: the six two-letter saturation functions (Vf, Hg, ...) are VfSat,
// HgSat, ... in the Office add-in.
std::string officeNameOf(std::string_view name) {
    return name.size() >= 3 ? std::string(name) : std::string(name) + "Sat";
}

const char* jsonTypeOf(char typeLetter) {
    return typeLetter == typeLetterText ? "string" : "number";
}

struct Writer {
    std::string json = "{\n  \"functions\": [";
    bool first = true;

    void function(std::string_view name, std::string_view help, const char* dimensionality,
                  const char* resultType = "number") {
        json += first ? "\n" : ",\n";
        first = false;
        json += "    {\n      \"id\": " + jsonText(idOf(name)) + ",\n      \"name\": " + jsonText(name) +
                ",\n      \"description\": " + jsonText(help) + ",\n      \"result\": {\"type\": \"" +
                (std::string_view(dimensionality) == "scalar" ? resultType : "any") +
                "\", \"dimensionality\": \"" + dimensionality + "\"},\n      \"parameters\": [";
        firstParameter = true;
    }
    void parameter(std::string_view name, std::string_view help, const char* type, bool optional = false) {
        json += firstParameter ? "\n" : ",\n";
        firstParameter = false;
        json += "        {\"name\": " + jsonText(name) + ", \"description\": " + jsonText(help) +
                ", \"type\": \"" + type + "\", \"dimensionality\": \"scalar\"" +
                (optional ? ", \"optional\": true" : "") + "}";
    }
    void endFunction() { json += "\n      ]\n    }"; }
    bool firstParameter = true;
};

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::fprintf(stderr, "write-office-metadata: cannot write %s; does its folder exist?\n", path.c_str());
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "write-office-metadata: writing %s failed (disk full?)\n", path.c_str());
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-office-metadata FOLDER (writes functions.json and function_ids.mjs)\n");
        return 2;
    }
    const std::string folder = argv[1];
    Writer out;
    // The table: a head row, its argument rows, an empty row; an empty head
    // ends it. The array functions' rows are skipped here: they follow from
    // their own table, which marks the arguments a call may leave out.
    constexpr auto table = korva::companionTableOf();
    for (std::size_t row = 0; row < table.size() && table[row].type != 0;) {
        const bool array = table[row].type == typeLetterValue;
        const bool reason = std::string_view(table[row].name) == korva::reasonFunctionName;
        if (!array) {
            out.function(table[row].name, table[row].help, "scalar", reason ? "string" : "number");
        }
        for (++row; table[row].type != 0; ++row) {
            if (!array) {
                out.parameter(table[row].name, table[row].help, jsonTypeOf(table[row].type));
            }
        }
        if (!array) {
            out.endFunction();
        }
        ++row;
    }
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        out.function(officeNameOf(f.name), f.help, "scalar");
        for (int k = 0; k < f.argumentCount(); ++k) {
            out.parameter(f.argumentName(k), f.argumentHelp(k), "number");
        }
        out.endFunction();
    }
    for (const korva::ArrayFunction& f : korva::spillFunctions) {
        out.function(f.name, f.help, "matrix");
        for (int k = 0; k < korva::arrayArgumentCount(f); ++k) {
            const korva::ArrayArgument& a = f.arguments[k];
            out.parameter(a.name, a.help, jsonTypeOf(a.type), a.optional);
        }
        out.endFunction();
    }
    out.json += "\n  ]\n}\n";

    std::string ids = "// Written by write-office-metadata from the companion's registration table.\n"
                      "export const propertyFunctionIds = [\n";
    for (const korva::PropertyExport& f : korva::propertyExports) {
        ids += "  [" + jsonText(idOf(f.name)) + ", " + jsonText(korva::infoOf(f.property).name) + "],\n";
    }
    ids += "];\nexport const generalFunctionId = " + jsonText(idOf(korva::generalFunctionName)) + ";\n";
    ids += "export const worksheetFunctionIds = [\n";
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        ids += "  [" + jsonText(idOf(officeNameOf(f.name))) + ", " + jsonText(f.name) + "],\n";
    }
    ids += "];\n";
    ids += "export const derivativeFunctionId = " + jsonText(idOf(korva::derivativeFunctionName)) + ";\n";
    ids += "export const reasonFunctionId = " + jsonText(idOf(korva::reasonFunctionName)) + ";\n";
    return writeFile(folder + "/functions.json", out.json) && writeFile(folder + "/function_ids.mjs", ids) ? 0 : 1;
}
