// Faults while `quillet-crf import -o` saves, through the built program:
// each ends with a clear error on standard error and exit status 1, the
// previous file byte for byte as it was, and no temporary file left.
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <CodeList.h>
#include <CrfWriter.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>
#include <vector>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Csv = "Code,Shortcut,Info1\r\nTREE,12,oak\r\nFENCE,7,wood\r\n";
const std::string OldContent = "old content\r\n";

std::string newContent()
{
    CodeList list;
    list.appendCode("TREE", "12");
    list.setDefault("TREE", 1, "oak");
    list.appendCode("FENCE", "7");
    list.setDefault("FENCE", 1, "wood");
    return writeCrf(list);
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

class ImportSaveFault : public testing::Test
{
protected:
    void SetUp() override
    {
        folder.write("in.csv", Csv);
        folder.write("out.crf", OldContent);
        fs::permissions(folder / "in.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                               | fs::perms::others_read);
    }

    ProgramRun import(const std::string &target, const ProgramOptions &options = {}) const
    {
        return runQuilletCrf({"import", "in.csv", "-o", target}, folder.path(), options);
    }

    // A failed save: the message, exit status 1, the old file as it was and
    // nothing else in the folder.
    void expectRefused(const ProgramRun &run, const std::string &reason) const
    {
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("Cannot save \"")) << run.err;
        EXPECT_TRUE(contains(run.err, reason)) << run.err;
        EXPECT_EQ(fileBytes(folder / "out.crf"), OldContent);
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"in.csv", "out.crf"}));
    }

    ScratchFolder folder;
};

TEST_F(ImportSaveFault, FolderThatDoesNotExist)
{
    const ProgramRun run = import("missing/out.crf");
    expectRefused(run, "No such file or directory");
    EXPECT_TRUE(contains(run.err, "missing/out.crf")) << run.err;
}

TEST_F(ImportSaveFault, TargetThatIsAFolder)
{
    fs::remove(folder / "out.crf");
    fs::create_directory(folder / "list.crf");
    writeBytes(folder / "list.crf" / "inside.txt", "kept");

    const ProgramRun run = import("list.crf");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "Is a directory")) << run.err;
    EXPECT_EQ(fileBytes(folder / "list.crf" / "inside.txt"), "kept");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"in.csv", "list.crf"}));
}

TEST_F(ImportSaveFault, FolderWithoutWritePermission)
{
    // Readable and searchable for everybody, writable by nobody but root;
    // the program runs as an unprivileged user, whom root's rights do not cover.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                       | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    ProgramOptions options;
    options.unprivileged = true;

    const ProgramRun run = import("out.crf", options);
    if (run.notStarted)
        GTEST_SKIP() << "cannot run the program as an unprivileged user here";

    expectRefused(run, "Permission denied");
}

TEST_F(ImportSaveFault, WriteFailsAsOnAFullDisk)
{
    // Every file the program writes is limited to 100 bytes: writing the
    // temporary file fails part way with EFBIG, as a full disk fails.
    ProgramOptions options;
    options.fileSizeLimit = 100;

    const ProgramRun run = import("out.crf", options);

    expectRefused(run, "File too large");
    EXPECT_TRUE(contains(run.err, "(writing)")) << run.err;
}

TEST_F(ImportSaveFault, DeviceAsTargetIsRefused)
{
    // /dev/full refuses every write; saving onto a device, which the save
    // could not replace by a file, is refused before anything is written.
    const std::set<std::string> devBefore = [] {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator("/dev"))
            names.insert(entry.path().filename().string());
        return names;
    }();

    const ProgramRun run = import("/dev/full");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.err, "/dev/full") && contains(run.err, "not a regular file")) << run.err;
    for (const auto &entry : fs::directory_iterator("/dev")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(devBefore.count(name) || !name.starts_with(".full.")) << "temporary file left: " << name;
    }
    EXPECT_EQ(fileBytes(folder / "out.crf"), OldContent);
}

// A world-writable folder without the sticky bit lets anybody replace any
// file in it by renaming; the file's own permissions say who may write it.
// Saving over a file the user may not write is refused, and the file stays
// as it was: its bytes, its owner and its mode. The program runs as the
// unprivileged user "nobody" when the test runs as root.
TEST(ImportOverProtectedFile, FileTheUserMayNotWriteIsKept)
{
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    struct Case
    {
        const char *what;
        mode_t mode;
        bool usersOwn;  // else root's (only when the test runs as root)
    };
    const std::vector<Case> cases = {
        {"the user's own read-only file", 0444, true},
        {"root's file, writable by root only", 0644, false},
        {"root's file, writable by its group only", 0464, false},
    };
    for (const Case &c : cases) {
        if (!c.usersOwn && !root)
            continue;  // another user's file needs root to be made
        SCOPED_TRACE(c.what);
        const ScratchFolder work;
        ASSERT_EQ(::chmod(work.path().c_str(), 0777), 0);
        work.write("in.csv", Csv);
        ASSERT_EQ(::chmod((work / "in.csv").c_str(), 0644), 0);
        work.write("master.crf", OldContent);
        if (c.usersOwn) {
            ASSERT_EQ(::chown((work / "master.crf").c_str(), user, group), 0);
        }
        ASSERT_EQ(::chmod((work / "master.crf").c_str(), c.mode), 0);
        struct stat before;
        ASSERT_EQ(::stat((work / "master.crf").c_str(), &before), 0);
        ProgramOptions options;
        options.unprivileged = true;

        const ProgramRun run = runQuilletCrf({"import", "in.csv", "-o", "master.crf"}, work.path(), options);

        ASSERT_FALSE(run.notStarted) << "the program must run as an unprivileged user";
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Cannot save \"master.crf\" (checking the target): Permission denied\n");
        EXPECT_EQ(fileBytes(work / "master.crf"), OldContent);
        struct stat after;
        ASSERT_EQ(::stat((work / "master.crf").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(work.entries(), (std::set<std::string>{"in.csv", "master.crf"}));
    }
}

// As root, the tool replaces any file, as root could write it anyway; the
// file keeps its owner and mode.
TEST(ImportOverProtectedFile, RootReplacesAReadOnlyFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may write a read-only file";
    const ScratchFolder work;
    work.write("in.csv", Csv);
    work.write("master.crf", OldContent);
    ASSERT_EQ(::chmod((work / "master.crf").c_str(), 0444), 0);

    const ProgramRun run = runQuilletCrf({"import", "in.csv", "-o", "master.crf"}, work.path());

    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(fileBytes(work / "master.crf"), newContent());
    struct stat after;
    ASSERT_EQ(::stat((work / "master.crf").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
}

// A symbolic link as the output, whether its file is there or not yet,
// is written through: its file gets the content, the link stays.
TEST(OutputThroughALink, LinkIsWrittenThrough)
{
    for (const bool targetThere : {true, false}) {
        SCOPED_TRACE(targetThere ? "live link" : "dangling link");
        const ScratchFolder work;
        work.write("in.csv", Csv);
        fs::create_directory(work / "lists");
        if (targetThere)
            work.write("lists/master.crf", OldContent);
        fs::create_symlink("lists/master.crf", work / "link.crf");

        const ProgramRun run = runQuilletCrf({"import", "in.csv", "-o", "link.crf"}, work.path());

        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(work / "link.crf"));
        EXPECT_EQ(fs::read_symlink(work / "link.crf"), "lists/master.crf");
        EXPECT_EQ(fileBytes(work / "lists" / "master.crf"), newContent());
        EXPECT_EQ(work.entries(), (std::set<std::string>{"in.csv", "link.crf", "lists"}));
    }
}

// Output that cannot be written, on a full device or a closed standard
// output, is a failure of every command that writes to standard output.
TEST(StandardOutputLost, EveryCommandReportsIt)
{
    const ScratchFolder work;
    work.write("list.crf", newContent());
    const std::vector<std::vector<std::string>> commands = {
        {"check", "list.crf"}, {"export", "list.crf"}, {"--help"},           {"--version"},
        {"check", "--help"},   {"import", "--help"},   {"export", "--help"},
    };
    for (const bool closed : {false, true}) {
        for (const auto &arguments : commands) {
            SCOPED_TRACE((closed ? "closed: " : "/dev/full: ") + arguments.front() + " " + arguments.back());
            ProgramOptions options;
            if (closed)
                options.closedStandardOutput = true;
            else
                options.standardOutput = "/dev/full";

            const ProgramRun run = runQuilletCrf(arguments, work.path(), options);

            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.err, "standard output: cannot be written\n");
        }
    }
    EXPECT_EQ(work.entries(), std::set<std::string>{"list.crf"});
}

// The program is started with its target named, reads its CSV from a FIFO
// and so waits until the test has changed the target: the change falls
// between choosing the target and writing it.
ProgramRun importChangingTarget(const ScratchFolder &folder, const std::string &target,
                                const std::function<void()> &change)
{
    const fs::path fifo = folder / "in.fifo";
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    RunningProgram program({"import", "in.fifo", "-o", target}, folder.path());

    change();

    int fd = -1;
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || program.hasEnded())
            return program.finish();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::fcntl(fd, F_SETFL, 0);
    const bool written = ::write(fd, Csv.data(), Csv.size()) == static_cast<ssize_t>(Csv.size());
    ::close(fd);
    EXPECT_TRUE(written);
    return program.finish();
}

TEST_F(ImportSaveFault, TargetChangedBetweenChoosingAndWriting)
{
    struct Change
    {
        const char *what;
        std::string target;
        std::function<void(const ScratchFolder &)> change;
        int exitStatus;
        std::string error;  // part of the message on standard error; empty: none
        std::set<std::string> entriesAfter;
    };
    const std::vector<Change> changes = {
        // Nothing to keep: the file is written anew.
        {"target removed", "out.crf", [](const ScratchFolder &f) { fs::remove(f / "out.crf"); }, 0, "",
         {"in.csv", "in.fifo", "out.crf", "sub"}},
        // The newest content is replaced, as asked, and whole.
        {"target replaced by another file", "out.crf",
         [](const ScratchFolder &f) {
             fs::remove(f / "out.crf");
             f.write("out.crf", "another file\r\n");
         },
         0, "", {"in.csv", "in.fifo", "out.crf", "sub"}},
        {"target replaced by a folder", "out.crf",
         [](const ScratchFolder &f) {
             fs::remove(f / "out.crf");
             fs::create_directory(f / "out.crf");
             writeBytes(f / "out.crf" / "inside.txt", "kept");
         },
         1, "Is a directory", {"in.csv", "in.fifo", "out.crf", "sub"}},
        {"target replaced by a FIFO", "out.crf",
         [](const ScratchFolder &f) {
             fs::remove(f / "out.crf");
             ::mkfifo((f / "out.crf").c_str(), 0600);
         },
         1, "not a regular file", {"in.csv", "in.fifo", "out.crf", "sub"}},
        {"folder of the target removed", "sub/out.crf", [](const ScratchFolder &f) { fs::remove_all(f / "sub"); },
         1, "No such file or directory", {"in.csv", "in.fifo"}},
    };

    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        const ScratchFolder work;
        work.write("in.csv", Csv);
        fs::create_directory(work / "sub");
        work.write(c.target, OldContent);

        const ProgramRun run = importChangingTarget(work, c.target, [&] { c.change(work); });

        EXPECT_EQ(run.exitStatus, c.exitStatus);
        if (c.error.empty()) {
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(fileBytes(work / c.target), newContent());
        } else {
            EXPECT_TRUE(run.err.starts_with("Cannot save \"") && contains(run.err, c.error)) << run.err;
        }
        // No temporary file beside the target, wherever it was.
        EXPECT_EQ(work.entries(), c.entriesAfter);
        if (fs::is_directory(work / "sub")) {
            EXPECT_EQ(fs::directory_iterator(work / "sub"), fs::directory_iterator());
        }
        if (fs::is_directory(work / "out.crf")) {
            EXPECT_EQ(fileBytes(work / "out.crf" / "inside.txt"), "kept");
        }
    }
}

} // namespace
