#pragma once

// The benchmark code lists: `count` codes, each with a shortcut and three
// default values, one of them with blanks and a comma.

#include "CodeList.h"
#include "CrfWriter.h"

#include <cstddef>
#include <string>

namespace BenchLists {

inline CodeList list(std::size_t count)
{
    CodeList list;
    list.name = "Benchmark list";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string code = "CODE" + std::to_string(i);
        list.appendCode(code, std::to_string(i % 100));
        list.setDefault(code, 1, "default value " + std::to_string(i));
        list.setDefault(code, 4, "with blanks, and a comma");
        list.setDefault(code, 8, "8");
    }
    return list;
}

// The list as a ".crf" file.
inline std::string file(std::size_t count)
{
    return writeCrf(list(count));
}

} // namespace BenchLists
