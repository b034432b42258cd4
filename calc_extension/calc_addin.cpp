#include "calc_extension/calc_addin.h"

#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/lang/XServiceName.hpp>
#include <com/sun/star/sheet/XAddIn.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <cppuhelper/implbase4.hxx>
#include <cppuhelper/supportsservice.hxx>
#include <limits>
#include <org/korva/calc/XThermodynamicProperties.hpp>
#include <string>

#include "calc_extension/table_functions.h"
#include "companion/array_functions.h"
#include "calc_extension/uno_names.h"
#include "addin/registration_table.h"
#include "worksheet/core_functions.h"
#include "properties/property_functions.h"
#include "properties/reason_function.h"

using namespace korva;

namespace {

rtl::OUString textOf(const char* ascii) { return rtl::OUString::createFromAscii(ascii); }

const char* categoryName() { return AddInTitle + 1; }  // past the length byte

// A code or name as the core reads it. Every code is ASCII; any other
// character becomes '?', which matches no code, so "Ｐh" is not taken for "Ph".
std::string codeText(const rtl::OUString& text) {
    std::string ascii(static_cast<std::size_t>(text.getLength()), '?');
    for (sal_Int32 k = 0; k < text.getLength(); ++k) {
        if (text[k] < 0x80) {
            ascii[static_cast<std::size_t>(k)] = static_cast<char>(text[k]);
        }
    }
    return ascii;
}

// A property function's answer as Calc shows it. Calc shows #VALUE! when the
// call throws (anything but IllegalArgumentException, which shows as
// Err:502), and #NUM! for a NaN: a call it cannot read is #VALUE!, a state
// without the number #NUM!. The exception's message tells a macro why.
double cellValue(const korva::PropertyResult& result) {
    const korva::OutcomeInfo* info = korva::outcomeInfoOf(static_cast<int>(result.outcome));
    if (info == nullptr || info->error == korva::OutcomeError::Value) {
        throw css::uno::RuntimeException(textOf(outcomeText(result.outcome)));
    }
    return info->error == korva::OutcomeError::None ? result.value
                                                    : std::numeric_limits<double>::quiet_NaN();
}

// A reason (UTF-8: units such as °C and m³/kg) as Calc's string.
rtl::OUString cellText(const std::string& text) {
    return rtl::OUString(text.data(), static_cast<sal_Int32>(text.size()), RTL_TEXTENCODING_UTF8);
}

// An array function's cells as Calc's rows: a number, a text, or for a cell
// without a number NaN, which Calc shows as #NUM! as it does a single
// answer's. A call that has no table at all is one such cell, or #VALUE!
// (the exception) where the call cannot be read.
css::uno::Sequence<css::uno::Sequence<css::uno::Any>> cellRows(const korva::ArrayAnswer& answer) {
    constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();
    if (answer.error != 0 || answer.rows == 0 || answer.columns == 0) {
        if (answer.error == xlerrValue) {
            throw css::uno::RuntimeException(textOf("the call cannot be read: check the input pair or the "
                                                    "letter T or P, and that the numbers are finite"));
        }
        css::uno::Sequence<css::uno::Any> row(1);
        row.getArray()[0] <<= noNumber;
        return css::uno::Sequence<css::uno::Sequence<css::uno::Any>>(&row, 1);
    }
    css::uno::Sequence<css::uno::Sequence<css::uno::Any>> rows(static_cast<sal_Int32>(answer.rows));
    for (std::size_t r = 0; r < answer.rows; ++r) {
        css::uno::Sequence<css::uno::Any>& row = rows.getArray()[r];
        row.realloc(static_cast<sal_Int32>(answer.columns));
        for (std::size_t c = 0; c < answer.columns; ++c) {
            const korva::ArrayCell& cell = answer.cells[r * answer.columns + c];
            css::uno::Any& any = row.getArray()[c];
            switch (cell.kind) {
                case korva::ArrayCell::Kind::number: any <<= cell.number; break;
                case korva::ArrayCell::Kind::text: any <<= cellText(cell.text); break;
                case korva::ArrayCell::Kind::error: any <<= noNumber; break;
            }
        }
    }
    return rows;
}

// A number that may be left out, read as a flag: left out or 0 is false,
// any other number (TRUE is 1 in Calc) true; a text is refused.
bool flagOf(const css::uno::Any& value) {
    if (!value.hasValue()) {
        return false;
    }
    double number = 0;
    if (value >>= number) {
        return number != 0;
    }
    bool flag = false;
    if (value >>= flag) {
        return flag;
    }
    throw css::uno::RuntimeException(textOf("a flag is TRUE, FALSE, a number or left out"));
}

class CalcAddIn
    : public cppu::WeakImplHelper4<org::korva::calc::XThermodynamicProperties, css::sheet::XAddIn,
                                   css::lang::XServiceName, css::lang::XServiceInfo> {
  public:
    // One method per function: the worksheet functions, each answered by the core
    // function of that name, then the property functions, answered by
    // propertyOf and propertyByName, and ReasonOf by reasonOfPropertyOf. The
    // core keeps no state, so Calc may evaluate cells on several threads and
    // macros may call in from others at once.
#include "addin_methods.inc"

    rtl::OUString SAL_CALL getProgrammaticFuntionName(const rtl::OUString& displayName) override {
        const korva::CalcFunction* f = find(displayName);
        return f != nullptr ? textOf(f->name) : rtl::OUString();
    }

    rtl::OUString SAL_CALL getDisplayFunctionName(const rtl::OUString& name) override {
        const korva::CalcFunction* f = find(name);
        return f != nullptr ? textOf(f->name) : rtl::OUString();
    }

    rtl::OUString SAL_CALL getFunctionDescription(const rtl::OUString& name) override {
        const korva::CalcFunction* f = find(name);
        return f != nullptr ? textOf(f->help) : rtl::OUString();
    }

    rtl::OUString SAL_CALL getDisplayArgumentName(const rtl::OUString& name,
                                                  sal_Int32 argument) override {
        const korva::CalcArgument* a = argumentOf(name, argument);
        return a != nullptr ? textOf(a->name) : rtl::OUString();
    }

    rtl::OUString SAL_CALL getArgumentDescription(const rtl::OUString& name,
                                                  sal_Int32 argument) override {
        const korva::CalcArgument* a = argumentOf(name, argument);
        return a != nullptr ? textOf(a->help) : rtl::OUString();
    }

    rtl::OUString SAL_CALL getProgrammaticCategoryName(const rtl::OUString& name) override {
        return find(name) != nullptr ? textOf(categoryName()) : rtl::OUString();
    }

    rtl::OUString SAL_CALL getDisplayCategoryName(const rtl::OUString& name) override {
        return getProgrammaticCategoryName(name);
    }

    // The texts exist in one language only; the locale is kept because Calc
    // sets it and may read it back.
    void SAL_CALL setLocale(const css::lang::Locale& locale) override { locale_ = locale; }
    css::lang::Locale SAL_CALL getLocale() override { return locale_; }

    rtl::OUString SAL_CALL getServiceName() override { return textOf(calcServiceName); }

    rtl::OUString SAL_CALL getImplementationName() override {
        return textOf(calcImplementationName);
    }
    sal_Bool SAL_CALL supportsService(const rtl::OUString& name) override {
        return static_cast<sal_Bool>(cppu::supportsService(this, name));
    }
    css::uno::Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override {
        return calcAddInServiceNames();
    }

  private:
    static const korva::CalcFunction* find(const rtl::OUString& name) {
        const rtl::OString ascii = rtl::OUStringToOString(name, RTL_TEXTENCODING_ASCII_US);
        return findFunctionIgnoringCase(std::string_view(ascii.getStr(), ascii.getLength()));
    }

    // The function's argument of that index, when it has one.
    static const korva::CalcArgument* argumentOf(const rtl::OUString& name, sal_Int32 argument) {
        const korva::CalcFunction* f = find(name);
        if (f == nullptr || argument < 0 || argument >= f->argumentCount) {
            return nullptr;
        }
        return &f->arguments[static_cast<std::size_t>(argument)];
    }

    css::lang::Locale locale_;
};

}  // namespace

css::uno::Reference<css::uno::XInterface> SAL_CALL
createCalcAddIn(const css::uno::Reference<css::uno::XComponentContext>& /*context*/) {
    return static_cast<cppu::OWeakObject*>(new CalcAddIn);
}

css::uno::Sequence<rtl::OUString> calcAddInServiceNames() {
    css::uno::Sequence<rtl::OUString> names(2);
    rtl::OUString* name = names.getArray();
    name[0] = textOf(calcAddInServiceName);
    name[1] = textOf(calcServiceName);
    return names;
}
