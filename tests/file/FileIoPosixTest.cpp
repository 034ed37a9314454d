#include "FileIo.h"

#include "SaveFileTest.h"

#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Saving as on Linux: permissions, owners and symbolic links.

namespace fs = std::filesystem;

namespace {

fs::perms permissionsOf(const fs::path &path)
{
    return fs::status(path).permissions();
}

TEST_F(SaveFileTest, ReplacesTheContentAndKeepsThePermissions)
{
    const auto perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    writeOldFile(perms);

    EXPECT_EQ(saveFileAtomically(m_target, NewContent), std::nullopt);

    EXPECT_EQ(fileContent(m_target), NewContent);
    EXPECT_EQ(permissionsOf(m_target), perms);
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

TEST_F(SaveFileTest, NewFileGetsThePermissionsOfANormalCreate)
{
    const mode_t oldMask = ::umask(027);
    const auto error = saveFileAtomically(m_target, NewContent);
    ::umask(oldMask);

    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(fileContent(m_target), NewContent);
    EXPECT_EQ(permissionsOf(m_target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SaveFileTest, SavingThroughALinkReplacesTheLinkedFile)
{
    writeOldFile();
    const fs::path link = m_folder / "link.crf";
    fs::create_symlink("list.crf", link);

    EXPECT_EQ(saveFileAtomically(link, NewContent), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileContent(m_target), NewContent);
}

// Root may write anywhere, so as root the save runs in a child process
// that has given up its privileges.
std::optional<std::string> saveAsUnprivilegedUser(const fs::path &target, bool &skipped)
{
    skipped = false;
    if (::geteuid() != 0)
        return saveFileAtomically(target, NewContent);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        constexpr uid_t Nobody = 65534;
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(2);
        const auto error = saveFileAtomically(target, NewContent);
        const std::string text = error.value_or("");
        const bool sent = ::write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(error && sent ? 1 : 0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        skipped = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1)
        return text;
    return std::nullopt;
}

TEST_F(SaveFileTest, FolderWithoutWritePermissionFails)
{
    writeOldFile(fs::perms::all);
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                  | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    bool skipped = false;
    const auto error = saveAsUnprivilegedUser(m_target, skipped);
    if (skipped)
        GTEST_SKIP() << "cannot drop root privileges here; covered by the injected fault";

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("Permission denied"), std::string::npos) << *error;
    expectOldFileIntact();
}

TEST(ReadFileBytes, ReadsEveryByte)
{
    const std::string bytes = fileContent(testDataPath("golden/special_values.crf"));
    EXPECT_EQ(readFileBytes(testDataPath("golden/special_values.crf")), bytes);
}

TEST(ReadFileBytes, NothingForAMissingFileOrAFolder)
{
    EXPECT_EQ(readFileBytes(testDataPath("fixtures/no such file.crf")), std::nullopt);
    EXPECT_EQ(readFileBytes(testDataPath("fixtures")), std::nullopt);
}

} // namespace
