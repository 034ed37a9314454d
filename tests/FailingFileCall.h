#pragma once

// A file call (FileCalls) that fails with `error`, whatever it is given: a
// full disk for `write`, a file that cannot be removed for `remove`, and so on.

#include <cerrno>

inline auto failingFileCall(int error)
{
    return [error](auto &&...) -> int {
        errno = error;
        return -1;
    };
}
