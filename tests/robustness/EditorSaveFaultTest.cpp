// Faults while the editor saves, through the real view and its File Save
// and File Save As commands: each shows "Save File False!", leaves the
// previous file byte for byte as it was and no temporary file, and keeps
// the current file path and the unsaved changes.
#include "EditorFixture.h"
#include "FailingFileCall.h"

#include <CrfReadResult.h>
#include <CrfWriter.h>
#include <FileIo.h>

#include <cerrno>
#include <csignal>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QString SaveFailed = QString::fromLatin1(CrfMessages::SaveFailed);

CodeList oldList()
{
    CodeList list;
    list.name = "Roads";
    list.appendCode("TREE", "12");
    list.setDefault("TREE", 1, "oak");
    return list;
}

enum class Command { Save, SaveAs };

class EditorSaveFault : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        oldBytes = writeCrf(oldList());
        folder.write("list.crf", oldBytes);
        ASSERT_TRUE(view->openFile(qpath(folder / "list.crf")));
        ASSERT_TRUE(ui.messages.empty());
        // An unsaved change: a code committed as a finished table edit commits it.
        view->CommitCodeRow(2, "FENCE", "7");
        ASSERT_EQ(view->codeList().count(), 2u);
        ASSERT_TRUE(view->isModified());
        openedPath = view->codeList().filePath;
    }

    // File Save writes to the opened file; File Save As to `target`.
    void run(Command command, const fs::path &target)
    {
        if (command == Command::Save) {
            view->OnFileSave();
        } else {
            ui.savePaths.push_back(qpath(target));
            view->OnFileSaveAs();
        }
    }

    // The fault's message, nothing lost, nothing left behind.
    void expectFailedSave(const std::set<std::string> &entries = {"list.crf"})
    {
        EXPECT_EQ(ui.messageTexts(), QStringList{SaveFailed});
        EXPECT_EQ(fileBytes(folder / "list.crf"), oldBytes);
        EXPECT_EQ(folder.entries(), entries);
        EXPECT_EQ(view->codeList().filePath, openedPath);
        EXPECT_TRUE(view->isModified());
    }

    // A failed Save As: as a failed save, but the chosen file is the list's
    // file from now on, so that the next Save tries it again, says so again
    // without asking, and leaves the opened file alone.
    void expectFailedSaveAs(const fs::path &target, const std::set<std::string> &entries = {"list.crf"})
    {
        for (const int failures : {1, 2}) {
            SCOPED_TRACE(failures == 1 ? "Save As" : "the Save after it");
            EXPECT_EQ(ui.messageTexts(), QStringList(failures, SaveFailed));
            EXPECT_EQ(fileBytes(folder / "list.crf"), oldBytes);
            EXPECT_EQ(folder.entries(), entries);
            EXPECT_EQ(view->codeList().filePath, qpath(target).toStdString());
            EXPECT_TRUE(view->isModified());
            if (failures == 1)
                run(Command::Save, {});
        }
        EXPECT_EQ(ui.saveChooserShown, 1);
    }

    // File Save in a child process that has given up root's rights for
    // those of "nobody". Returns the child's exit status: 0 when the save
    // ended with "Save File False!" alone and left the list's path and its
    // changes, 1 when it did not, CannotDrop when the rights could not be
    // given up; -1 when the child could not be run.
    static constexpr uid_t Nobody = 65534;
    static constexpr int CannotDrop = 3;
    int saveAsNobody()
    {
        const pid_t child = ::fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(CannotDrop);
            run(Command::Save, {});
            const bool failedAsExpected = ui.messageTexts() == QStringList{SaveFailed}
                && view->codeList().filePath == openedPath && view->isModified();
            ::_exit(failedAsExpected ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    std::string oldBytes;
    std::string openedPath;
};

TEST_F(EditorSaveFault, SaveAsIntoAFolderThatDoesNotExist)
{
    run(Command::SaveAs, folder / "missing" / "list.crf");
    expectFailedSaveAs(folder / "missing" / "list.crf");
}

TEST_F(EditorSaveFault, SaveAsOntoAFolder)
{
    fs::create_directory(folder / "taken.crf");
    writeBytes(folder / "taken.crf" / "inside.txt", "kept");

    run(Command::SaveAs, folder / "taken.crf");

    expectFailedSaveAs(folder / "taken.crf", {"list.crf", "taken.crf"});
    EXPECT_EQ(fileBytes(folder / "taken.crf" / "inside.txt"), "kept");
}

TEST_F(EditorSaveFault, SaveAsOntoADevice)
{
    run(Command::SaveAs, "/dev/full");
    expectFailedSaveAs("/dev/full");
}

// Root may write anywhere: as root, the save runs in a child process that
// has given up its rights, and reports through its exit status whether it
// ended with exactly the message and an unchanged current path.
TEST_F(EditorSaveFault, SaveIntoAFolderWithoutWritePermission)
{
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                       | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() != 0) {
        run(Command::Save, {});
        expectFailedSave();
        return;
    }
    const int status = saveAsNobody();
    if (status == CannotDrop)
        GTEST_SKIP() << "cannot give up root's rights here";
    EXPECT_EQ(status, 0) << "the save did not end with \"Save File False!\" alone";
    EXPECT_EQ(fileBytes(folder / "list.crf"), oldBytes);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"list.crf"});
}

// Saving over a file the user may not write, in a folder that would let
// the user replace it (open to everybody, no sticky bit): "Save File
// False!", and the file keeps its bytes, owner and mode. As root, the save
// runs in a child process that has given up its rights, as above.
TEST_F(EditorSaveFault, SaveOverAFileTheUserMayNotWrite)
{
    const bool root = ::geteuid() == 0;
    struct Case
    {
        const char *what;
        mode_t mode;
        bool usersOwn;  // else root's (only when the test runs as root)
    };
    const Case cases[] = {
        {"the user's own read-only file", 0444, true},
        {"root's file, writable by root only", 0644, false},
    };
    const fs::path list = folder / "list.crf";
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    for (const Case &c : cases) {
        if (!c.usersOwn && !root)
            continue;  // another user's file needs root to be made
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        ASSERT_EQ(::chown(list.c_str(), c.usersOwn && root ? Nobody : ::geteuid(),
                          c.usersOwn && root ? Nobody : ::getegid()),
                  0);
        ASSERT_EQ(::chmod(list.c_str(), c.mode), 0);
        struct stat before;
        ASSERT_EQ(::stat(list.c_str(), &before), 0);

        if (root) {
            EXPECT_EQ(saveAsNobody(), 0) << "the save did not end with \"Save File False!\" alone";
        } else {
            run(Command::Save, {});
            expectFailedSave();
        }
        EXPECT_EQ(fileBytes(list), oldBytes);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"list.crf"});
        struct stat after;
        ASSERT_EQ(::stat(list.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

// A real write failure, without any seam: files of this process may not
// grow past 100 bytes while the save runs, so writing the temporary file
// fails part way with EFBIG, as on a full disk.
TEST_F(EditorSaveFault, WriteFailsPartWay)
{
    for (const Command command : {Command::Save, Command::SaveAs}) {
        SCOPED_TRACE(command == Command::Save ? "Save" : "Save As");
        ui.messages.clear();
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        rlimit small = oldLimit;
        small.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

        run(command, folder / "list.crf");

        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        ::signal(SIGXFSZ, oldHandler);
        expectFailedSave();
    }
}

// Failures of the system calls a save makes, injected through the view's
// seam: a full device, a device failing half way, a failing flush, and a
// temporary file that cannot be created.
TEST_F(EditorSaveFault, InjectedFailuresOfTheSaveSteps)
{
    struct Fault
    {
        const char *what;
        FileCalls calls;
    };
    std::vector<Fault> faults(4);
    faults[0].what = "device full";
    faults[0].calls.write = failingFileCall(ENOSPC);
    faults[1].what = "device fails half way";
    faults[1].calls.write = [written = false](int fd, const char *data, std::size_t size) mutable -> long {
        if (written) {
            errno = EIO;
            return -1;
        }
        written = true;
        return ::write(fd, data, size / 2);
    };
    faults[2].what = "flush fails";
    faults[2].calls.sync = failingFileCall(EIO);
    faults[3].what = "temporary file not created";
    faults[3].calls.makeTemporary = failingFileCall(EACCES);

    for (const Fault &fault : faults) {
        for (const Command command : {Command::Save, Command::SaveAs}) {
            SCOPED_TRACE(std::string(fault.what) + (command == Command::Save ? ", Save" : ", Save As"));
            ui.messages.clear();
            view->setSaveFileCalls(fault.calls);
            run(command, folder / "list.crf");
            expectFailedSave();
        }
    }
    view->setSaveFileCalls({});
    ui.messages.clear();
    run(Command::Save, {});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(fileBytes(folder / "list.crf"), writeCrf(view->codeList()));
}

// The target changes after it was chosen (Save As: in the dialog; Save: when
// the file was opened) and before the editor writes it.
TEST_F(EditorSaveFault, TargetChangedBetweenChoosingAndWriting)
{
    struct Change
    {
        const char *what;
        std::function<void(const ScratchFolder &)> change;
        bool saved;  // a removed or replaced file is written anew; anything else fails
    };
    const std::vector<Change> changes = {
        {"target removed", [](const ScratchFolder &f) { fs::remove(f / "list.crf"); }, true},
        {"target replaced by another file", [](const ScratchFolder &f) { f.write("list.crf", "another\r\n"); }, true},
        {"target replaced by a folder",
         [](const ScratchFolder &f) {
             fs::remove(f / "list.crf");
             fs::create_directory(f / "list.crf");
         },
         false},
    };
    for (const Change &c : changes) {
        for (const Command command : {Command::Save, Command::SaveAs}) {
            SCOPED_TRACE(std::string(c.what) + (command == Command::Save ? ", Save" : ", Save As"));
            ui.messages.clear();
            std::error_code ignored;
            fs::remove_all(folder / "list.crf", ignored);
            folder.write("list.crf", oldBytes);
            view->CommitCodeRow(static_cast<int>(view->codeList().count()) + 1,
                                "C" + std::to_string(view->codeList().count()), "");

            if (command == Command::Save)
                c.change(folder);
            else
                ui.afterChoosingSavePath = [&] { c.change(folder); };
            run(command, folder / "list.crf");
            ui.afterChoosingSavePath = nullptr;

            EXPECT_EQ(folder.entries(), std::set<std::string>{"list.crf"});
            if (c.saved) {
                EXPECT_TRUE(ui.messages.empty());
                EXPECT_EQ(fileBytes(folder / "list.crf"), writeCrf(view->codeList()));
                EXPECT_FALSE(view->isModified());
            } else {
                EXPECT_EQ(ui.messageTexts(), QStringList{SaveFailed});
                EXPECT_TRUE(fs::is_empty(folder / "list.crf"));
                EXPECT_TRUE(view->isModified());
            }
            EXPECT_EQ(view->codeList().filePath, openedPath);
        }
    }
}

// The target turns into a folder while the temporary file is being written:
// the final replacing step fails, and the temporary file goes again.
TEST_F(EditorSaveFault, TargetReplacedByAFolderDuringTheSave)
{
    FileCalls calls;
    calls.write = [this](int fd, const char *data, std::size_t size) -> long {
        if (fs::is_regular_file(folder / "list.crf")) {
            fs::remove(folder / "list.crf");
            fs::create_directory(folder / "list.crf");
            writeBytes(folder / "list.crf" / "inside.txt", "kept");
        }
        return ::write(fd, data, size);
    };
    view->setSaveFileCalls(calls);

    run(Command::Save, {});

    EXPECT_EQ(ui.messageTexts(), QStringList{SaveFailed});
    EXPECT_EQ(folder.entries(), std::set<std::string>{"list.crf"});
    EXPECT_EQ(fileBytes(folder / "list.crf" / "inside.txt"), "kept");
    EXPECT_TRUE(view->isModified());
}

} // namespace
