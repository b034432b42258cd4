/*
 * Hands the arguments after the program name to korva-host and exits with its code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "command_line/korva_host_command.h"

using namespace korva;

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return runKorvaHost(arguments, std::cout, std::cerr);
}
