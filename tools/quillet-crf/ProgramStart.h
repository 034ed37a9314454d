#pragma once

#include <string>
#include <vector>

// What the system hands the program at its start, made alike on every
// system. Each system has its own implementation (ProgramStartPosix.cpp,
// ProgramStartWindows.cpp); the build compiles the one for its system.

// The program's arguments, the program's own name first, as UTF-8 byte
// strings (on Linux the bytes as given). `argc` and `argv` are main's.
std::vector<std::string> programArguments(int argc, char **argv);

// Makes standard input, output and error pass bytes unchanged (no line end
// translation), so that output is the same bytes on every system.
void useBinaryStandardStreams();

// Gives each standard stream that the program was started without (a
// closed standard output, say) a stand-in that refuses what is done with
// it, so that writing to it fails as it should, and no file the program
// opens takes its place and receives what was meant for it.
void reserveClosedStandardStreams();
