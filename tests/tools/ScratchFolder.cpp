/*
 * Gives a test its own temporary folder and reads and writes files there byte for byte. The
 * constructor makes the folder, and the destructor restores the owner's rights and removes
 * everything. Reading goes through bytesOf, whose empty result readFile turns into an exception
 * and fileBytes into an empty string.
 */
#include "ScratchFolder.h"

#include "TemporaryFolder.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// nullopt keeps a file that cannot be opened apart from an empty one. Binary mode leaves line ends
// as they are on Windows.
std::optional<std::string> bytesOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

ScratchFolder::ScratchFolder() : m_path(makeTemporaryFolder("quillet-test-"))
{
}

ScratchFolder::~ScratchFolder()
{
    // Errors are dropped here, as a destructor must not throw.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Rights are added before the iterator steps into the folder, which it could not read
        // otherwise. Links are left out, since permissions would follow them to a folder
        // elsewhere.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The iterator visits only what is inside, so the folder itself is done separately.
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

bool ScratchFolder::exists(std::string_view name) const
{
    return fs::exists(m_path / name);
}

void ScratchFolder::write(std::string_view name, std::string_view bytes) const
{
    writeBytes(m_path / name, bytes);
}

std::string ScratchFolder::read(std::string_view name) const
{
    return readFile(m_path / name);
}

std::string ScratchFolder::readFile(const fs::path &path)
{
    std::optional<std::string> bytes = bytesOf(path);
    if (!bytes)
        throw std::runtime_error("cannot read " + path.string());
    return std::move(*bytes);
}

std::string fileBytes(const fs::path &path)
{
    return bytesOf(path).value_or(std::string());
}

void writeBytes(const fs::path &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This also catches a failed open, after which the write does nothing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
