#include "ProgramStart.h"

std::vector<std::string> programArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void useBinaryStandardStreams()
{
    // Streams pass bytes unchanged here already.
}
