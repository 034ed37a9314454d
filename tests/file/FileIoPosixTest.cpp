/*
 * Runs saveFileAtomically and PlatformFile::sameFile on real files in the folder that the
 * SaveFileTest fixture provides. A save returns nothing on success and an error text on failure,
 * so the tests check that value first and then what is left on disk: content, permissions, links
 * and stray files. The tests for refused saves go through saveAsUnprivilegedUser, because root
 * would pass the permission checks they depend on.
 */
#include "FileIo.h"
#include "PlatformFile.h"

#include "SaveFileTest.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Saving as on Linux: permissions, owners and symbolic links.

namespace fs = std::filesystem;

namespace {

// Follows symbolic links, so for a link it gives the permissions of the file behind it.
fs::perms permissionsOf(const fs::path &path)
{
    return fs::status(path).permissions();
}

TEST_F(SaveFileTest, ReplacesTheContentAndKeepsThePermissions)
{
    // Mode 0640, which differs from the usual 0644 of a new file, so permissions not carried over
    // would show under a common umask.
    const auto perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    writeOldFile(perms);

    EXPECT_EQ(saveFileAtomically(m_target, NewContent), std::nullopt);

    EXPECT_EQ(fileContent(m_target), NewContent);
    EXPECT_EQ(permissionsOf(m_target), perms);
    // Nothing but the target may remain, so a temporary file left behind fails here.
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

TEST_F(SaveFileTest, NewFileGetsThePermissionsOfANormalCreate)
{
    // A normal create asks for 0666, and a mask of 027 leaves 0640. The mask belongs to the whole
    // process, so it is put back before the checks, which could otherwise affect later tests.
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
    // The relative target is resolved from the folder of the link, not from the working directory.
    fs::create_symlink("list.crf", link);

    EXPECT_EQ(saveFileAtomically(link, NewContent), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileContent(m_target), NewContent);
}

TEST_F(SaveFileTest, LinksAreWrittenThroughToTheFileTheyName)
{
    // Each link is made in the folder; "list.crf" is the file that is to
    // hold the content afterwards, and the link stays a link.
    struct Case
    {
        const char *what;
        bool oldFileThere;
        std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    };
    const std::vector<Case> cases = {
        {"live link", true, {{"link.crf", "list.crf"}}},
        {"dangling link", false, {{"link.crf", "list.crf"}}},
        {"dangling link through another link", false, {{"link.crf", "middle.crf"}, {"middle.crf", "list.crf"}}},
        {"dangling link into a subfolder and back", false, {{"link.crf", "sub/../list.crf"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty folder, so that links and files of the previous case cannot make
        // this one pass.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "sub");
        if (c.oldFileThere)
            writeOldFile();
        for (const auto &[name, target] : c.links)
            fs::create_symlink(target, m_folder / name);

        EXPECT_EQ(saveFileAtomically((m_folder / "link.crf").string(), NewContent), std::nullopt);

        // In the chained case middle.crf must survive as a link too, not just the link that was
        // saved through.
        for (const auto &link : c.links)
            EXPECT_TRUE(fs::is_symlink(m_folder / link.first)) << link.first;
        EXPECT_EQ(fileContent(m_target.string()), NewContent);
        // symlink_status does not follow links, so list.crf itself has to be a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_target)));
        // An iterator equal to the end iterator means that the subfolder is empty. The path
        // sub/../list.crf passes through it, but neither the file nor a temporary one may stay
        // there.
        EXPECT_EQ(fs::directory_iterator(m_folder / "sub"), fs::directory_iterator());
    }
}

TEST_F(SaveFileTest, SameFileKnowsAFileByEverySpellingAndLink)
{
    writeOldFile();
    // Same content as the target but a file of its own, so comparing contents would give the wrong
    // answer.
    std::ofstream(m_folder / "other.crf") << OldContent;
    fs::create_directory(m_folder / "sub");
    fs::create_hard_link(m_target, m_folder / "hard.crf");
    fs::create_symlink("list.crf", m_folder / "soft.crf");
    fs::create_symlink("missing.crf", m_folder / "dangling.crf");
    const std::string target = m_target.string();
    const struct
    {
        std::string path;
        bool same;
    } cases[] = {
        {target, true},
        {(m_folder / "." / "list.crf").string(), true},
        {(m_folder / "sub" / ".." / "list.crf").string(), true},
        {m_folder.string() + "//list.crf", true},
        {(m_folder / "hard.crf").string(), true},
        {(m_folder / "soft.crf").string(), true},
        {(m_folder / "other.crf").string(), false},
        {(m_folder / "dangling.crf").string(), false},
        {(m_folder / "missing.crf").string(), false},
        {m_folder.string(), false},
    };
    for (const auto &c : cases) {
        // Asked in both directions, since the answer must not depend on which path comes first.
        EXPECT_EQ(PlatformFile::sameFile(target, c.path), c.same) << c.path;
        EXPECT_EQ(PlatformFile::sameFile(c.path, target), c.same) << c.path;
    }
    // A file that does not exist is not the same as anything, not even under an identical path.
    EXPECT_FALSE(PlatformFile::sameFile((m_folder / "missing.crf").string(), (m_folder / "missing.crf").string()));
}

// Root may write anywhere, so as root the save runs in a child process
// that has given up its privileges.
std::optional<std::string> saveAsUnprivilegedUser(const fs::path &target, bool &skipped)
{
    // Set only when the child could not give up root; the return value then says nothing about the
    // save.
    skipped = false;
    if (::geteuid() != 0)
        return saveFileAtomically(target, NewContent);

    // Carries the error text back, because memory the child changes after the fork is not seen by
    // the parent.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        constexpr uid_t Nobody = 65534;
        // The order matters: groups and group id must go first, since after setuid the process no
        // longer has the right to change them. Exit status 2 reports a failure here. _exit ends
        // the child without running the exit handlers or flushing the stream buffers copied from
        // the parent.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(2);
        const auto error = saveFileAtomically(target, NewContent);
        const std::string text = error.value_or("");
        const bool sent = ::write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(error && sent ? 1 : 0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[256];
    // Reads until the child's end of the pipe closes. That works only because the parent has
    // closed its own write end, and it comes before waitpid so that a child with a full pipe is
    // not left waiting.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        skipped = true;
    // Status 1 means that the save failed and its text was sent in full.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1)
        return text;
    return std::nullopt;
}

TEST_F(SaveFileTest, FolderWithoutWritePermissionFails)
{
    // The file itself is open to everybody, so a refusal can come only from the folder, which is
    // set to 0555 next.
    writeOldFile(fs::perms::all);
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                  | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    bool skipped = false;
    const auto error = saveAsUnprivilegedUser(m_target, skipped);
    if (skipped)
        GTEST_SKIP() << "cannot drop root privileges here; covered by the injected fault";

    // Has to be an ASSERT, as the next line dereferences the error.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("Permission denied"), std::string::npos) << *error;
    expectOldFileIntact();
}

TEST_F(SaveFileTest, FileTheUserMayNotWriteIsNotReplaced)
{
    // A folder open to everybody, without the sticky bit: the folder would
    // let anybody replace the file, the file's own permissions do not. The
    // save runs as an unprivileged user (as "nobody" when the test runs as
    // root), who either owns the read-only file or is not its owner.
    const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
    const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    struct Case
    {
        const char *what;
        fs::perms perms;
        bool othersFile;  // owned by root, not by the user (only when the test runs as root)
    };
    const std::vector<Case> cases = {
        {"the user's own read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         false},
        {"another user's file, writable by its owner only",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, true},
    };
    for (const Case &c : cases) {
        if (c.othersFile && ::geteuid() != 0)
            continue;  // only root can make another user's file
        SCOPED_TRACE(c.what);
        // Needed for both sides of the test: the unprivileged user must be able to reach the file,
        // and the folder must not be the reason for the refusal.
        fs::permissions(m_folder, fs::perms::all, fs::perm_options::replace);
        writeOldFile(fs::perms::owner_read | fs::perms::owner_write);
        // Without root only the first case gets here, and it asks for the user and group the
        // process already has, which needs no privilege.
        ASSERT_EQ(::chown(m_target.c_str(), c.othersFile ? 0 : user, c.othersFile ? 0 : group), 0);
        // Write permission is taken away only after the old content is in place.
        fs::permissions(m_target, c.perms, fs::perm_options::replace);
        struct stat before;
        ASSERT_EQ(::stat(m_target.c_str(), &before), 0);

        bool skipped = false;
        const auto error = saveAsUnprivilegedUser(m_target, skipped);
        ASSERT_FALSE(skipped) << "cannot drop root privileges";

        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("Permission denied"), std::string::npos) << *error;
        expectOldFileIntact();
        struct stat after;
        ASSERT_EQ(::stat(m_target.c_str(), &after), 0);
        // A replacement by renaming would bring a new inode even if content and mode matched, so
        // this shows that the very same file is still there.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

} // namespace
