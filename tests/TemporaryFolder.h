#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

// Makes a new folder, open to its owner only, under the system's temporary
// folder, named `prefix` and a random number, as mkdtemp(3) does on any
// system.
inline std::filesystem::path makeTemporaryFolder(std::string_view prefix)
{
    namespace fs = std::filesystem;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = fs::temp_directory_path() / (std::string(prefix) + std::to_string(random()));
        if (fs::create_directory(path)) {  // false when it is there already
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
            return path;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

// A path as the file layer takes it: UTF-8 bytes (std::filesystem::path's
// string() gives the system's 8-bit code page on Windows).
inline std::string utf8Path(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
