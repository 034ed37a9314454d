#pragma once

#include "CrfStreamReader.h"

#include <cstddef>
#include <string>
#include <string_view>

// Keeps of a ".crf" file only what a code list read from it would show at
// the top: its name (the last NAME line's, or the name it starts with) and
// its number of codes. Memory stays the same whatever the file's size.
class CrfCountingSink : public CrfStreamSink
{
public:
    explicit CrfCountingSink(std::string name = {}) : m_name(std::move(name)) {}

    void nameRead(std::string_view name) override { m_name.assign(name); }
    void codeRead(std::string_view, std::string_view) override { ++m_codes; }
    void defaultRead(std::string_view, int, std::string_view) override {}

    const std::string &name() const { return m_name; }
    std::size_t codes() const { return m_codes; }

private:
    std::string m_name;
    std::size_t m_codes = 0;
};
