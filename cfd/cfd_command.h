#pragma once

// korva-cfd's commands, as one function of the arguments, so the tool and the
// Python module run the same code: the texts it would print go to out and
// err, the files it writes are written only when it succeeds.

#include <string>
#include <vector>

namespace korva::cfd {

// Exit codes: 0 written; 1 a file could not be written; 2 refused (the
// reason in err, nothing written); 3 the fit cannot reach the error asked for
// (nothing written).
int runCommand(const std::vector<std::string>& arguments, std::string& out, std::string& err);

}  // namespace korva::cfd
