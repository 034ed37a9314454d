/*
 * Builds a list whose contents depend only on the count, and keeps a file on disk for one object's
 * lifetime.
 */
#include "BenchCodeList.h"

#include <FileIo.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

CodeList makeBenchCodeList(std::size_t count)
{
    CodeList list;
    list.name = "Benchmark list";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string code = "CODE" + std::to_string(i);
        // Shortcuts repeat after 100 codes: CODE0 and CODE100 both get "0".
        list.appendCode(code, std::to_string(i % 100));
        list.setDefault(code, 1, "default value " + std::to_string(i));
        list.setDefault(code, 4, "with blanks, and a comma");
        list.setDefault(code, 8, "8");
    }
    return list;
}

BenchFile::BenchFile()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-bench.XXXXXX").string();
    // mkdtemp overwrites the X's in place, so `pattern` must be writable and afterwards holds the
    // folder's real name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_folder = pattern;
    m_path = m_folder + "/list.crf";
}

// Once the delegated constructor returns, the destructor runs even if write() throws, so the
// folder is still removed.
BenchFile::BenchFile(const std::string &bytes) : BenchFile()
{
    write(bytes);
}

void BenchFile::write(const std::string &bytes) const
{
    if (const auto error = saveFileAtomically(m_path, bytes))
        throw std::runtime_error(*error);
}

BenchFile::~BenchFile()
{
    std::error_code ignored;
    // With the error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::filesystem::remove_all(m_folder, ignored);
}
