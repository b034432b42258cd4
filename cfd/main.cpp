// korva-cfd: the fluid for CFD solvers (cfd_command.h).
#include <cstdio>
#include <string>
#include <vector>

#include "cfd/cfd_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string out, err;
    // runCommand fills both strings and returns the exit code; both are written only after it
    // returns, out first and then err.
    const int code = korva::cfd::runCommand(arguments, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return code;
}
