#pragma once

#include <string>

#include "command_line/host_installation.h"

namespace korva {

// Our host reaches the callback library at run time, not through the
// loader: korva-host copied elsewhere without XLCall32 then starts, and
// says what is missing instead of failing before main. (On Windows the
// host imports the library, which the loader finds beside the program.)

// Puts `answer` behind the callback library if one is loaded in the
// process; answers whether one was.
bool installHostIfLoaded(HostAnswer answer);

// The same, first loading the library from beside the running program or
// beside the add-in at `addinPath` when none is loaded. Answers "" or what
// is missing and where it was looked for.
std::string installHostFindingLibrary(HostAnswer answer, const std::string& addinPath);

}  // namespace korva
