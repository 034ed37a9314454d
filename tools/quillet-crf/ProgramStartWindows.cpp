#include "ProgramStart.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
// windows.h first: shellapi.h builds on it.
#include <windows.h>
#include <shellapi.h>

namespace {

std::string utf8(const wchar_t *text)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();  // the terminating NUL
    return narrow;
}

} // namespace

std::vector<std::string> programArguments(int argc, char **argv)
{
    // The arguments in the system's ANSI code page (main's) cannot hold
    // every character of a file name; the command line itself is UTF-16.
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void useBinaryStandardStreams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

void reserveClosedStandardStreams()
{
    // A program started without a standard stream gets an invalid handle
    // for it, whose writes fail; no file takes its place.
}
