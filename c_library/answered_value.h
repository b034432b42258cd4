#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace korva::c_interface {

// The one NaN the C interface writes: the positive quiet NaN. A NaN's sign
// and payload mean nothing to a caller, yet they follow the arithmetic that
// made it (x86's invalid operation gives the negative one) and the operand
// order the compiler chose; answering one NaN makes every host and every build
// write the same bits.
inline constexpr double notANumber = std::bit_cast<double>(std::uint64_t{0x7ff8000000000000});

// A value as it leaves the interface: a number unchanged, any NaN as the one above.
inline double answered(double value) { return std::isnan(value) ? notANumber : value; }

}  // namespace korva::c_interface
