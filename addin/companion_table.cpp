#include "addin/companion_table.h"

namespace korva {

// The count byte, then the title; sizeof counts both and the closing zero.
const char AddInTitle[] = "\x1A" "KORVA-583 Exact Properties";
static_assert(sizeof AddInTitle == 0x1A + 2, "the title's count byte must be its length");

namespace {

constinit const std::array<RegistrationEntry, companionTableRows> propertyFunctions = companionTableOf();

}  // namespace

constinit const std::span<const RegistrationEntry> RegistrationTable = propertyFunctions;

}  // namespace korva
