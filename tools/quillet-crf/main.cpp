/*
 * Prepares the standard streams and arguments, then returns runCommandLine's result as the exit
 * status.
 */
#include "CommandLine.h"
#include "ProgramStart.h"

#include <iostream>

int main(int argc, char **argv)
{
    // Comes first, before any file is opened that could take a closed stream's place.
    reserveClosedStandardStreams();
    useBinaryStandardStreams();
    const std::vector<std::string> arguments = programArguments(argc, argv);
    // These point into `arguments`, which must outlive them unchanged.
    std::vector<const char *> pointers;
    for (const std::string &argument : arguments)
        pointers.push_back(argument.c_str());
    return runCommandLine(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr);
}
