/*
 * Checks how an atomic save treats the attributes of the file it replaces: a hidden file stays
 * hidden, and a read-only one makes the save fail.
 */
#include "FileIo.h"

#include "SaveFileTest.h"

#include <windows.h>

// Saving as on Windows: the file attributes of a replaced file.

namespace {

DWORD attributesOf(const std::filesystem::path &path)
{
    return ::GetFileAttributesW(path.c_str());
}

TEST_F(SaveFileTest, ReplacingKeepsTheAttributesOfTheReplacedFile)
{
    writeOldFile();
    ASSERT_TRUE(::SetFileAttributesW(m_target.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    EXPECT_EQ(saveFileAtomically(m_target.string(), NewContent), std::nullopt);

    EXPECT_EQ(fileContent(m_target.string()), NewContent);
    // The archive bit is not tested, since Windows sets it on newly written files anyway.
    EXPECT_TRUE(attributesOf(m_target) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

TEST_F(SaveFileTest, ReadOnlyFileIsNotReplaced)
{
    writeOldFile();
    ASSERT_TRUE(::SetFileAttributesW(m_target.c_str(), FILE_ATTRIBUTE_READONLY));

    const auto error = saveFileAtomically(m_target.string(), NewContent);
    // Noted before the attribute is cleared. Clearing comes ahead of the assertions because a
    // failed ASSERT leaves the test at once, and Windows refuses to delete a read-only file.
    const bool stillReadOnly = attributesOf(m_target) & FILE_ATTRIBUTE_READONLY;
    ::SetFileAttributesW(m_target.c_str(), FILE_ATTRIBUTE_NORMAL);

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("Permission denied"), std::string::npos) << *error;
    EXPECT_TRUE(stillReadOnly);
    expectOldFileIntact();
}

} // namespace
