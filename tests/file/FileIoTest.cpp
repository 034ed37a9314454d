#include "FileIo.h"

#include "TestFiles.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string OldContent = "old content\r\n";
const std::string NewContent = std::string("new content\r\n\0with a NUL byte\r\n", 32);

class SaveFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quillet-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_target = m_folder / "list.crf";
    }

    void TearDown() override
    {
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }

    void writeOldFile(fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
    {
        std::ofstream(m_target, std::ios::binary) << OldContent;
        fs::permissions(m_target, perms);
    }

    std::set<std::string> folderEntries() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // A failed save leaves the old file as it was and nothing else.
    void expectOldFileIntact() const
    {
        EXPECT_EQ(fileContent(m_target), OldContent);
        EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
    }

    fs::path m_folder;
    fs::path m_target;
};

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

TEST_F(SaveFileTest, TargetRemovedBeforeSavingIsCreatedAgain)
{
    writeOldFile();
    fs::remove(m_target);

    EXPECT_EQ(saveFileAtomically(m_target, NewContent), std::nullopt);
    EXPECT_EQ(fileContent(m_target), NewContent);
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

TEST_F(SaveFileTest, ShortAndInterruptedWritesStillWriteEverything)
{
    writeOldFile();
    int calls = 0;
    SaveFileCalls faults;
    faults.write = [&calls](int fd, const char *data, std::size_t size) -> long {
        if (++calls % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 3));
    };

    EXPECT_EQ(saveFileAtomically(m_target, NewContent, faults), std::nullopt);
    EXPECT_EQ(fileContent(m_target), NewContent);
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

struct InjectedFault
{
    const char *title;
    SaveFileCalls calls;
    std::string errorText;
};

std::vector<InjectedFault> injectedFaults()
{
    const auto failWith = [](int error) {
        return [error](auto &&...) -> int {
            errno = error;
            return -1;
        };
    };
    std::vector<InjectedFault> faults;
    // A full device: the first write already fails.
    faults.push_back({"FullDevice", {}, "No space left on device"});
    faults.back().calls.write = failWith(ENOSPC);
    // Part of the file is written, then the device fails.
    faults.push_back({"WriteFailsHalfway", {}, "Input/output error"});
    faults.back().calls.write = [written = false](int fd, const char *data, std::size_t size) mutable -> long {
        if (written) {
            errno = EIO;
            return -1;
        }
        written = true;
        return ::write(fd, data, size / 2);
    };
    faults.push_back({"FlushFails", {}, "Input/output error"});
    faults.back().calls.sync = failWith(EIO);
    // A folder the user may not write to.
    faults.push_back({"FolderNotWritable", {}, "Permission denied"});
    faults.back().calls.makeTemporary = failWith(EACCES);
    return faults;
}

TEST_F(SaveFileTest, InjectedFaultsLeaveTheOldFileAndNoTemporary)
{
    for (const InjectedFault &fault : injectedFaults()) {
        SCOPED_TRACE(fault.title);
        writeOldFile();

        const auto error = saveFileAtomically(m_target, NewContent, fault.calls);

        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(m_target.string()), std::string::npos) << *error;
        EXPECT_NE(error->find(fault.errorText), std::string::npos) << *error;
        expectOldFileIntact();
    }
}

TEST_F(SaveFileTest, MissingFolderFails)
{
    const fs::path target = m_folder / "missing" / "list.crf";

    const auto error = saveFileAtomically(target, NewContent);

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(SaveFileTest, TargetThatIsAFolderFails)
{
    fs::create_directory(m_target);
    std::ofstream(m_target / "inside.txt") << "kept";

    const auto error = saveFileAtomically(m_target, NewContent);

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("Is a directory"), std::string::npos) << *error;
    EXPECT_EQ(fileContent(m_target / "inside.txt"), "kept");
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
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
