#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MB pages within [data, data + size)
// with huge pages. A large buffer that is about to be filled for the first
// time then costs one page fault per 2 MB instead of one per 4 KB, which on
// some machines is most of the time it takes to fill it. Only a hint:
// nothing changes where the system does not take it.
void adviseHugePages(const void *data, std::size_t size);
