#pragma once

#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <CodeList.h>
#include <CrfWriter.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

// One code for a test list: code, shortcut and the defaults of Info1 to Info8.
struct TestCode
{
    std::string code;
    std::string shortcut;
    std::array<std::string, 8> defaults{};
};

inline CodeList makeList(const std::string &name, const std::vector<TestCode> &codes)
{
    CodeList list;
    list.name = name;
    for (const TestCode &c : codes) {
        list.appendCode(c.code, c.shortcut);
        for (int k = 1; k <= 8; ++k)
            list.setDefault(c.code, k, c.defaults[static_cast<std::size_t>(k - 1)]);
    }
    return list;
}

// The bytes the editor's Save writes for this list.
inline std::string crfOf(const std::string &name, const std::vector<TestCode> &codes)
{
    return writeCrf(makeList(name, codes));
}

// A test that runs the built quillet-crf in its own temporary folder.
class ToolTest : public testing::Test
{
protected:
    ProgramRun run(const std::vector<std::string> &arguments) const
    {
        return runQuilletCrf(arguments, folder.path());
    }

    // The names of the files in the folder, sorted.
    std::vector<std::string> fileNames() const
    {
        const std::set<std::string> names = folder.entries();
        return {names.begin(), names.end()};
    }

    ScratchFolder folder;
};
