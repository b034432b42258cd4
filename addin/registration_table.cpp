#include "addin/registration_table.h"

namespace korva {

// The byte 34 is the double-quote character, so the prefixed title is one
// ordinary zero-terminated text.
const char AddInTitle[] = "\"KORVA-583 Thermodynamic Properties";

namespace {

constinit const std::array<RegistrationEntry, registrationTableRows> registrationRows =
    registrationTableOf();

}  // namespace

constinit const std::span<const RegistrationEntry> RegistrationTable = registrationRows;

}  // namespace korva
