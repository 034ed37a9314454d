/*
 * Trims a buffer to the whole huge pages inside it before passing it on.
 */
#include "HugePages.h"

#include "PlatformFile.h"

#include <cstdint>

void adviseHugePages(const void *data, std::size_t size)
{
    constexpr std::uintptr_t HugePage = 2 * 1024 * 1024;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down: 3 MB to 9 MB gives 4 MB to 8 MB.
    const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t end = (begin + size) & ~(HugePage - 1);
    if (end > first)
        PlatformFile::adviseHugePages(reinterpret_cast<void *>(first), end - first);
}
