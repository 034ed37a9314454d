#pragma once

#include "TemporaryFolder.h"
#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

// The content of the file saved over, and the content saved.
const std::string OldContent = "old content\r\n";
const std::string NewContent = std::string("new content\r\n\0with a NUL byte\r\n", 32);

// Saves in a fresh temporary folder, to the target "list.crf".
class SaveFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = makeTemporaryFolder("quillet-save-");
        m_target = m_folder / "list.crf";
    }

    void TearDown() override
    {
        namespace fs = std::filesystem;
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }

    void writeOldFile(std::filesystem::perms perms = std::filesystem::perms::owner_read
                                                     | std::filesystem::perms::owner_write)
    {
        std::ofstream(m_target, std::ios::binary) << OldContent;
        std::filesystem::permissions(m_target, perms);
    }

    std::set<std::string> folderEntries() const
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // A failed save leaves the old file as it was and nothing else.
    void expectOldFileIntact() const
    {
        EXPECT_EQ(fileContent(m_target.string()), OldContent);
        EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_target;
};
