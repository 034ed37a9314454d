#pragma once

#include "CodeList.h"

#include <cstddef>
#include <string>

// The code list the file benchmarks read and write: `count` codes, each
// with a shortcut and three defaults, one of them holding blanks and a comma.
CodeList makeBenchCodeList(std::size_t count);

// A file in a fresh folder under the system's temporary folder, removed
// again with its folder when this object goes.
class BenchFile
{
public:
    // The folder only; write() makes the file.
    BenchFile();
    explicit BenchFile(const std::string &bytes);
    ~BenchFile();
    BenchFile(const BenchFile &) = delete;
    BenchFile &operator=(const BenchFile &) = delete;

    const std::string &path() const { return m_path; }
    void write(const std::string &bytes) const;

private:
    std::string m_folder;
    std::string m_path;
};
