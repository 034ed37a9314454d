#include "ProgramStart.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

std::vector<std::string> programArguments(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void useBinaryStandardStreams()
{
    // Streams pass bytes unchanged here already.
}

void reserveClosedStandardStreams()
{
    // /dev/null opened the other way: reading standard input or writing
    // standard output or error fails with EBADF, as on the closed stream.
    for (const int fd : {0, 1, 2}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int standIn = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (standIn >= 0 && standIn != fd) {
            // A lower stream was closed as well and took this one; the loop
            // reaches it next.
            ::dup2(standIn, fd);
            ::close(standIn);
        }
    }
}
