/*
 * Runs saveFileAtomically, saveFileInPieces and readFileBytes on real files and checks the error
 * text returned, the content of the target and the names left in the folder. Failures are played
 * by a FileCalls value in which single system calls are replaced, so a full or failing device can
 * be tested on a healthy one. The same set of faults goes through both ways of saving, and after
 * each fault the old file must still be there unchanged.
 */
#include "FileIo.h"
#include "FailingFileCall.h"

#include "PlatformFile.h"
#include "SaveFileTest.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

// Saving and reading as on every system; FileIoPosixTest.cpp and
// FileIoWindowsTest.cpp hold what is particular to one.

namespace fs = std::filesystem;

namespace {

TEST_F(SaveFileTest, ReplacesTheContentAndLeavesNoTemporary)
{
    writeOldFile();

    EXPECT_EQ(saveFileAtomically(m_target.string(), NewContent), std::nullopt);

    EXPECT_EQ(fileContent(m_target.string()), NewContent);
    // The listing catches a temporary file left beside the target, which a look at the content
    // alone would miss.
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

TEST_F(SaveFileTest, TargetRemovedBeforeSavingIsCreatedAgain)
{
    writeOldFile();
    // Nothing is left to replace, so the save must not depend on an existing target.
    fs::remove(m_target);

    EXPECT_EQ(saveFileAtomically(m_target.string(), NewContent), std::nullopt);
    EXPECT_EQ(fileContent(m_target.string()), NewContent);
}

// Letters beyond ASCII and blanks in the folder's and the file's names, the
// whole path from the root (with its drive letter on Windows).
TEST_F(SaveFileTest, PathWithLettersBeyondAsciiAndBlanks)
{
    const fs::path folder = m_folder / fs::path(u8"Stra\u00dfe \u03a9");
    const fs::path target = folder / fs::path(u8"list \u00e4.crf");
    fs::create_directory(folder);
    // The path is handed over as UTF-8. On Windows path::string() would convert to the system's
    // code page, which may have no place for some of these letters.
    const std::string path = utf8Path(fs::absolute(target));

    // The first save creates the file and the second replaces it, so both cases meet the unusual
    // name.
    EXPECT_EQ(saveFileAtomically(path, OldContent), std::nullopt);
    EXPECT_EQ(saveFileAtomically(path, NewContent), std::nullopt);

    EXPECT_EQ(readFileBytes(path), NewContent);
    // Opened through the fs::path instead of the string: if saving and reading garbled the name in
    // the same way, readFileBytes alone would not show it.
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), NewContent);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SaveFileTest, ShortAndInterruptedWritesStillWriteEverything)
{
    writeOldFile();
    int calls = 0;
    FileCalls faults;
    // Odd calls write at most 3 bytes, even calls fail with EINTR and write nothing. Seven bytes
    // offered whole would need five calls: 3, interrupted, 3, interrupted, 1. The save has to go
    // on after the count returned and repeat an interrupted call, or bytes would be lost or
    // doubled.
    faults.write = [&calls](int fd, const char *data, std::size_t size) -> long {
        if (++calls % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return PlatformFile::writeSome(fd, data, std::min<std::size_t>(size, 3));
    };

    EXPECT_EQ(saveFileAtomically(m_target.string(), NewContent, faults), std::nullopt);
    EXPECT_EQ(fileContent(m_target.string()), NewContent);
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

struct InjectedFault
{
    const char *title;
    FileCalls calls;
    std::string errorText;
};

// Builds the faults anew at each call. WriteFailsHalfway keeps state in its closure, so a set that
// had already been used would fail at the first write instead of the second.
std::vector<InjectedFault> injectedFaults()
{
    std::vector<InjectedFault> faults;
    // A full device: the first write already fails.
    faults.push_back({"FullDevice", {}, "No space left on device"});
    faults.back().calls.write = failingFileCall(ENOSPC);
    // Part of the file is written, then the device fails.
    faults.push_back({"WriteFailsHalfway", {}, "Input/output error"});
    // The first call passes on half of what it is given, 10 bytes becoming 5, and later calls
    // fail. The lambda is mutable because `written` lives in the closure.
    faults.back().calls.write = [written = false](int fd, const char *data, std::size_t size) mutable -> long {
        if (written) {
            errno = EIO;
            return -1;
        }
        written = true;
        return PlatformFile::writeSome(fd, data, size / 2);
    };
    // The writes succeed here and the error comes from sync, so a save that ignored its result
    // would wrongly report success.
    faults.push_back({"FlushFails", {}, "Input/output error"});
    faults.back().calls.sync = failingFileCall(EIO);
    // A folder the user may not write to.
    faults.push_back({"FolderNotWritable", {}, "Permission denied"});
    faults.back().calls.makeTemporary = failingFileCall(EACCES);
    return faults;
}

TEST_F(SaveFileTest, InjectedFaultsLeaveTheOldFileAndNoTemporary)
{
    for (const InjectedFault &fault : injectedFaults()) {
        SCOPED_TRACE(fault.title);
        // Written again for each fault, so that no round depends on what the one before left
        // behind.
        writeOldFile();

        const auto error = saveFileAtomically(m_target.string(), NewContent, fault.calls);

        // An ASSERT, because the following lines dereference the error.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(m_target.string()), std::string::npos) << *error;
        EXPECT_NE(error->find(fault.errorText), std::string::npos) << *error;
        expectOldFileIntact();
    }
}

// NewContent in three pieces, an empty one among them; notes what `write`
// answered to each.
SavedPieces newContentInPieces(std::vector<bool> &answers)
{
    // The returned function holds `answers` by reference, so the caller's vector must outlive the
    // save.
    return [&answers](const std::function<bool(std::string_view)> &write) {
        const std::string_view bytes = NewContent;
        // NewContent needs at least 5 bytes, as substr throws for a start beyond the end. The loop
        // offers the later pieces even after a false answer, which lets the fault test see how
        // they are answered.
        for (const std::string_view piece : {bytes.substr(0, 5), bytes.substr(5, 0), bytes.substr(5)})
            answers.push_back(write(piece));
    };
}

TEST_F(SaveFileTest, PiecesMakeOneFileInTheirOrder)
{
    writeOldFile();
    std::vector<bool> answers;

    EXPECT_EQ(saveFileInPieces(m_target.string(), newContentInPieces(answers)), std::nullopt);

    EXPECT_EQ(fileContent(m_target.string()), NewContent);
    // The empty piece counts as written too.
    EXPECT_EQ(answers, std::vector<bool>({true, true, true}));
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

TEST_F(SaveFileTest, InjectedFaultsWhileSavingInPiecesLeaveTheOldFile)
{
    for (const InjectedFault &fault : injectedFaults()) {
        SCOPED_TRACE(fault.title);
        writeOldFile();
        std::vector<bool> answers;

        const auto error = saveFileInPieces(m_target.string(), newContentInPieces(answers), fault.calls);

        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(fault.errorText), std::string::npos) << *error;
        // Once a write fails, every later piece is answered with false.
        const auto firstFailure = std::find(answers.begin(), answers.end(), false);
        // Without a false among the answers the range is empty and the check holds, as can happen
        // when the flush is what fails.
        EXPECT_TRUE(std::all_of(firstFailure, answers.end(), [](bool answer) { return !answer; }));
        expectOldFileIntact();
    }
}

TEST_F(SaveFileTest, MissingFolderFails)
{
    const fs::path target = m_folder / "missing" / "list.crf";

    const auto error = saveFileAtomically(target.string(), NewContent);

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;
    // Neither the missing folder nor a stray temporary may have been created.
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(SaveFileTest, TargetThatIsAFolderFails)
{
    fs::create_directory(m_target);
    // A file inside shows whether the folder was emptied or replaced by the failed save.
    std::ofstream(m_target / "inside.txt") << "kept";

    const auto error = saveFileAtomically(m_target.string(), NewContent);

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("Is a directory"), std::string::npos) << *error;
    EXPECT_EQ(fileContent((m_target / "inside.txt").string()), "kept");
    EXPECT_EQ(folderEntries(), std::set<std::string>{"list.crf"});
}

TEST(ReadFileBytes, ReadsEveryByte)
{
    // The expected bytes come from the test helper, so readFileBytes is not compared with itself.
    const std::string bytes = fileContent(testDataPath("golden/special_values.crf"));
    EXPECT_EQ(readFileBytes(testDataPath("golden/special_values.crf")), bytes);
}

TEST(ReadFileBytes, NothingForAMissingFileOrAFolder)
{
    EXPECT_EQ(readFileBytes(testDataPath("fixtures/no such file.crf")), std::nullopt);
    EXPECT_EQ(readFileBytes(testDataPath("fixtures")), std::nullopt);
}

} // namespace
