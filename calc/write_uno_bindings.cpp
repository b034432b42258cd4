// Writes, from the function table, everything of the Calc component that
// lists the functions: the UNO interface (IDL), the C++ methods that answer
// it and the component description. Adding a row to the table adds the function to Calc.
//
// usage: write-uno-bindings OUTPUT_DIR LIBRARY_FILE_NAME
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "worksheet/function_table.h"
#include "calc/uno_names.h"

using namespace korva;

namespace {

// Ends the program with status 1, so a half-made set of outputs fails the build rather than being
// used.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "write-uno-bindings: %s\n", message.c_str());
    std::exit(1);
}

// Every state value is a double and the unit code a 32-bit integer; Calc is
// handed the result as a double.
std::string parameterList(const korva::WorksheetFunction& f, bool idl) {
    // The arguments before index stateCount are state values and the one at stateCount is the unit
    // code. For two states with idl set, this gives "[in] double a, [in] double b, [in] long
    // units", using the table's argument names. Without idl the C++ types are double and
    // sal_Int32, which matches IDL's long.
    std::string list;
    for (int i = 0; i < f.argumentCount(); ++i) {
        if (i > 0) {
            list += ", ";
        }
        const bool units = i == f.stateCount;
        list += idl ? (units ? "[in] long" : "[in] double") : (units ? "sal_Int32" : "double");
        list += ' ';
        list += f.argumentName(i);
    }
    return list;
}

// Names are given in the same order as parameterList, so each generated method passes its
// parameters to the core function unchanged.
std::string argumentNames(const korva::WorksheetFunction& f) {
    std::string names;
    for (int i = 0; i < f.argumentCount(); ++i) {
        names += i > 0 ? ", " : "";
        names += f.argumentName(i);
    }
    return names;
}

std::ofstream openOutput(const std::string& path) {
    // Refuses before anything is written to that path; the stream is returned by move.
    std::ofstream out(path);
    if (!out) {
        fail("cannot write " + path + "; check that the build directory is writable");
    }
    return out;
}

void writeIdl(const std::string& path) {
    std::ofstream out = openOutput(path);
    out << "// Written by write-uno-bindings from the function table; edit the table instead.\n"
           "#include <com/sun/star/uno/XInterface.idl>\n\n";
    std::string module(calcInterfaceModule);
    std::string closing;
    // Opens one module per part of calcInterfaceModule between each "::" and collects one "}; "
    // per part. For "a::b" it writes "module a { module b { " and closes with "}; }; ". After the
    // last part, end is the size and start passes it, which ends the loop.
    for (std::size_t start = 0; start <= module.size();) {
        const std::size_t end = std::min(module.find("::", start), module.size());
        out << "module " << module.substr(start, end - start) << " { ";
        closing += "}; ";
        start = end + 2;
    }
    out << "\n\ninterface " << calcInterfaceName << " : com::sun::star::uno::XInterface\n{\n";
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        if (std::string_view(f.help).find("*/") != std::string_view::npos) {
            fail(std::string("the help of ") + f.name + " contains \"*/\"");
        }
        // Each function becomes one IDL method returning double with the same parameters the C++
        // method takes.
        out << "    /** " << f.help << " */\n    double " << f.name << '('
            << parameterList(f, true) << ");\n";
    }
    out << "};\n\n" << closing << "\n";
}

void writeMethods(const std::string& path) {
    std::ofstream out = openOutput(path);
    out << "// Written by write-uno-bindings from the function table; edit the table "
           "instead.\n";
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        // Each line is a complete overriding method, meant to be included inside the add-in class
        // body; it forwards to korva:: under the same name.
        out << "double SAL_CALL " << f.name << '(' << parameterList(f, false)
            << ") override { return korva::" << f.name << '(' << argumentNames(f) << "); }\n";
    }
}

void writeComponents(const std::string& library, const std::string& path) {
    std::ofstream out = openOutput(path);
    // The library's file name comes from the command line and becomes the component's uri; the one
    // implementation declares both service names.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<components xmlns=\"http://openoffice.org/2010/uno-components\">\n"
           "  <component loader=\"com.sun.star.loader.SharedLibrary\" uri=\""
        << library << "\">\n"
        << "    <implementation name=\"" << calcImplementationName << "\">\n"
        << "      <service name=\"" << calcAddInServiceName << "\"/>\n"
        << "      <service name=\"" << calcServiceName << "\"/>\n"
        << "    </implementation>\n  </component>\n</components>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write-uno-bindings OUTPUT_DIR LIBRARY_FILE_NAME\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The count is printed before writing, so a later failure still shows how many functions were
    // meant.
    std::printf("write-uno-bindings: %zu functions into %s\n", korva::worksheetFunctions.size(),
                dir.c_str());
    // The files are written in this order, and a failure in one exits, leaving the earlier ones
    // already written.
    writeIdl(dir + "/thermodynamic_properties.idl");
    writeMethods(dir + "/addin_methods.inc");
    writeComponents(argv[2], dir + "/korva-calc.components");
    return 0;
}
