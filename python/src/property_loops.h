#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "korva.h"
#include "python/src/worksheet_loops.h"

// The inner loops of the property ufuncs, one per integer type of the unit
// code, as the worksheet functions' (python/src/worksheet_loops.h): split across
// threads without the GIL, the floating-point flags left as found.
namespace korva::python {

// What one property ufunc computes.
struct PropertyFunction {
    int property;  // korva.h's codes
    int pair;
};

template <class Code>
void propertyLoop(char** args, const std::intptr_t* dimensions, const std::intptr_t* steps,
                  void* data) {
    const PropertyFunction function = *static_cast<const PropertyFunction*>(data);
    forEachElement(args, dimensions, steps, [&](const auto& at) {
        const int units = unitSystemOfCode(load<Code>(at(2)));
        // NaN whenever the outcome has no number.
        double result = 0.0;
        korva_property(function.property, function.pair, load<double>(at(0)), load<double>(at(1)), units, &result);
        std::memcpy(at(3), &result, sizeof result);
    });
}

}  // namespace korva::python
