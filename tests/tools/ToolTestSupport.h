#pragma once

#include "TempFolder.h"
#include "ToolRun.h"

#include <CodeList.h>
#include <CrfWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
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
    ToolRun run(const std::vector<std::string> &arguments) const { return runTool(arguments, folder.path()); }

    // The names of the files in the folder, sorted.
    std::vector<std::string> fileNames() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};
