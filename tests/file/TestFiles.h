#pragma once

#include "CodeList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Shared helpers of the file layer's tests: the checked-in test files and
// code lists built from plain records.

inline std::string testDataPath(const std::string &relative)
{
    return std::string(QUILLET_FILE_TEST_DATA) + "/" + relative;
}

// The bytes of a file, read without the code under test.
inline std::string fileContent(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record with defaults given by attribute number.
inline CodeData record(const std::string &code, const std::string &shortcut,
                       const std::map<int, std::string> &defaults = {})
{
    CodeData result;
    result.Code = code;
    result.Shortcut = shortcut;
    for (const auto &[k, value] : defaults)
        result.defaultValue(k) = value;
    return result;
}

// A code list holding `records` in order. Their codes must differ, since
// defaults reach a record through its code.
inline CodeList makeList(const std::string &name, const std::vector<CodeData> &records)
{
    CodeList list;
    list.name = name;
    for (const CodeData &r : records) {
        list.appendCode(r.Code, r.Shortcut);
        for (int k = 1; k <= CodeData::AttributeCount; ++k)
            list.setDefault(r.Code, k, r.defaultValue(k));
    }
    return list;
}

// Readable failure output for records.
inline void PrintTo(const CodeData &r, std::ostream *out)
{
    *out << "{" << testing::PrintToString(r.Code) << ", " << testing::PrintToString(r.Shortcut);
    for (int k = 1; k <= CodeData::AttributeCount; ++k) {
        if (!r.defaultValue(k).empty())
            *out << ", Default" << k << "=" << testing::PrintToString(r.defaultValue(k));
    }
    *out << "}";
}
