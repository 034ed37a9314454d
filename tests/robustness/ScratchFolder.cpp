/*
 * Gives each test a temporary folder of its own, deleted with the object, and reads and writes
 * whole files as raw bytes. Paths handed out stop being valid when the object ends.
 */
#include "ScratchFolder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
    // path afterwards.
    std::string pattern = (fs::temp_directory_path() / "quillet-robust-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // A test may have taken rights away, and a folder without them cannot be emptied. Links
        // are skipped because the change would reach their target.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::set<std::string> ScratchFolder::entries() const
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(m_path))
        names.insert(entry.path().filename().string());
    return names;
}

void ScratchFolder::write(std::string_view name, std::string_view bytes) const
{
    writeBytes(m_path / name, bytes);
}

std::string fileBytes(const fs::path &path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
