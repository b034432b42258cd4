#pragma once

#include <string_view>

#include "companion/array_functions.h"
#include "properties/outcomes.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

// The one record through which every export of the companion add-in answers,
// apart from the first pair's: static and overwritten by the next call, as
// the host calls the exports one at a time (none is registered as
// thread-safe).
extern XLOPER PropertyRecord;

// Stores the result as a number (type word 1) when its outcome comes with
// one, else as the outcome's error value (type word 16), and answers the
// record.
XLOPER* setPropertyRecord(PropertyResult result);

// Stores `text` (UTF-8) as a text record (type word 2) in the host's 8-bit
// code page, in a static buffer beside the record; a text longer than the
// host takes is cut, ending in "...". Answers the record.
XLOPER* setTextRecord(std::string_view text);

// The host's counted text of `text` (UTF-8): Latin-1 bytes after the count,
// held to maxHostTextLength. `out` has room for maxHostTextLength + 1 bytes;
// answers how many it wrote.
std::size_t writeHostText(std::string_view text, unsigned char* out);

// An array record (type word 64, marked for xlAutoFree) of the answer's
// cells, in one allocation the host hands back to releaseArrayRecord; the
// answer's error value through the static record when it has no cells, or
// #NUM! when the memory cannot be had.
XLOPER* newArrayRecord(const ArrayAnswer& answer);

// Releases a record newArrayRecord made; does nothing for any other.
void releaseArrayRecord(XLOPER* record);

}  // namespace korva
