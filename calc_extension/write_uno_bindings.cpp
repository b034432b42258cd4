// Writes, from the function lists, everything of the Calc component that
// lists the functions: the UNO interface (IDL), the C++ methods that answer
// it and the component description. Adding a row to a list adds the function to Calc.
//
// usage: write-uno-bindings OUTPUT_DIR LIBRARY_FILE_NAME
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "calc_extension/table_functions.h"
#include "calc_extension/uno_names.h"

using namespace korva;

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "write-uno-bindings: %s\n", message.c_str());
    std::exit(1);
}

const char* typeOf(CalcArgumentType type, bool idl) {
    switch (type) {
        case CalcArgumentType::text: return idl ? "[in] string" : "const rtl::OUString&";
        case CalcArgumentType::number: return idl ? "[in] double" : "double";
        case CalcArgumentType::optionalNumber: return idl ? "[in] any" : "const css::uno::Any&";
        case CalcArgumentType::units: break;
    }
    return idl ? "[in] long" : "sal_Int32";
}

// Calc is handed every result as a double, but ReasonOf's as a string and
// the array functions' as rows of cells.
const char* resultTypeOf(const CalcFunction& f, bool idl) {
    switch (f.answer) {
        case CalcAnswer::reason: return idl ? "string" : "rtl::OUString";
        case CalcAnswer::stateArray:
        case CalcAnswer::saturationArray:
            return idl ? "sequence< sequence< any > >" : "css::uno::Sequence<css::uno::Sequence<css::uno::Any>>";
        case CalcAnswer::worksheetFunction:
        case CalcAnswer::property:
        case CalcAnswer::propertyByName:
        case CalcAnswer::derivative: break;
    }
    return "double";
}

std::string parameterList(const CalcFunction& f, bool idl) {
    std::string list;
    for (int i = 0; i < f.argumentCount; ++i) {
        const CalcArgument& argument = f.arguments[static_cast<std::size_t>(i)];
        list += i > 0 ? ", " : "";
        list += typeOf(argument.type, idl);
        list += ' ';
        list += argument.name;
    }
    return list;
}

// The arguments as the core function takes them: texts as the ASCII code
// the component's codeText makes of them, a number that may be left out as
// the flag flagOf makes of it.
std::string argumentList(const CalcFunction& f) {
    std::string list;
    for (int i = 0; i < f.argumentCount; ++i) {
        const CalcArgument& argument = f.arguments[static_cast<std::size_t>(i)];
        list += i > 0 ? ", " : "";
        list += argument.type == CalcArgumentType::text             ? std::string("codeText(") + argument.name + ')'
                : argument.type == CalcArgumentType::optionalNumber ? std::string("flagOf(") + argument.name + ')'
                                                                    : std::string(argument.name);
    }
    return list;
}

// What a method returns: the worksheet functions answer a double, the property
// functions an outcome that cellValue turns into a number or an error,
// ReasonOf a text.
std::string answerOf(const CalcFunction& f) {
    switch (f.answer) {
        case CalcAnswer::worksheetFunction:
            return std::string("korva::") + f.name + '(' + argumentList(f) + ')';
        case CalcAnswer::property:
            return std::string("cellValue(korva::propertyOf(korva::Property::") +
                   infoOf(f.property).name + ", " + argumentList(f) + "))";
        case CalcAnswer::derivative:
            return "cellValue(korva::derivativeOf(" + argumentList(f) + "))";
        case CalcAnswer::reason: return "cellText(korva::reasonOfPropertyOf(" + argumentList(f) + "))";
        case CalcAnswer::stateArray: return "cellRows(korva::stateCells(" + argumentList(f) + "))";
        case CalcAnswer::saturationArray: return "cellRows(korva::saturationCells(" + argumentList(f) + "))";
        case CalcAnswer::propertyByName: break;
    }
    return "cellValue(korva::propertyByName(" + argumentList(f) + "))";
}

std::ofstream openOutput(const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        fail("cannot write " + path + "; check that the build directory is writable");
    }
    return out;
}

void writeIdl(const std::string& path) {
    std::ofstream out = openOutput(path);
    out << "// Written by write-uno-bindings from the function lists; edit the lists instead.\n"
           "#include <com/sun/star/uno/XInterface.idl>\n\n";
    std::string module(calcInterfaceModule);
    std::string closing;
    for (std::size_t start = 0; start <= module.size();) {
        const std::size_t end = std::min(module.find("::", start), module.size());
        out << "module " << module.substr(start, end - start) << " { ";
        closing += "}; ";
        start = end + 2;
    }
    out << "\n\ninterface " << calcInterfaceName << " : com::sun::star::uno::XInterface\n{\n";
    for (const CalcFunction& f : calcFunctions) {
        if (std::string_view(f.help).find("*/") != std::string_view::npos) {
            fail(std::string("the help of ") + f.name + " contains \"*/\"");
        }
        out << "    /** " << f.help << " */\n    " << resultTypeOf(f, true) << ' ' << f.name << '('
            << parameterList(f, true) << ");\n";
    }
    out << "};\n\n" << closing << "\n";
}

void writeMethods(const std::string& path) {
    std::ofstream out = openOutput(path);
    out << "// Written by write-uno-bindings from the function lists; edit the lists "
           "instead.\n";
    for (const CalcFunction& f : calcFunctions) {
        out << resultTypeOf(f, false) << " SAL_CALL " << f.name << '('
            << parameterList(f, false)
            << ") override { return " << answerOf(f) << "; }\n";
    }
}

void writeComponents(const std::string& library, const std::string& path) {
    std::ofstream out = openOutput(path);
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
    std::printf("write-uno-bindings: %zu functions into %s\n", calcFunctions.size(),
                dir.c_str());
    writeIdl(dir + "/thermodynamic_properties.idl");
    writeMethods(dir + "/addin_methods.inc");
    writeComponents(argv[2], dir + "/korva-calc.components");
    return 0;
}
