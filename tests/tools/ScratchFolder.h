#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with all its
// content (whatever its permissions) when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    // The names of the entries, hidden ones included.
    std::set<std::string> entries() const;
    bool exists(std::string_view name) const;

    void write(std::string_view name, std::string_view bytes) const;
    // The bytes of a file in the folder; throws when it cannot be read.
    std::string read(std::string_view name) const;

    // The bytes of any file; throws when it cannot be read.
    static std::string readFile(const std::filesystem::path &path);

private:
    std::filesystem::path m_path;
};

// The bytes of a file, read without the code under test; empty when it
// cannot be read.
std::string fileBytes(const std::filesystem::path &path);
void writeBytes(const std::filesystem::path &path, std::string_view bytes);
