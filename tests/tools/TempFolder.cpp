/*
 * Makes a uniquely named folder, reads and writes whole files in it as raw bytes, and deletes the
 * tree on destruction. Failing to create, read or write throws.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-crf-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern needs a writable buffer and holds
    // the real folder name only after this call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // Passing an error code keeps remove_all from reporting failures by exception, which would
    // terminate the program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(std::string_view name, std::string_view bytes) const
{
    std::ofstream file(m_path / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + (m_path / name).string());
}

std::string TempFolder::read(std::string_view name) const
{
    return readFile(m_path / name);
}

std::string TempFolder::readFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool TempFolder::exists(std::string_view name) const
{
    return std::filesystem::exists(m_path / name);
}
