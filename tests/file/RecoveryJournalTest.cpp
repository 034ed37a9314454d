/*
 * Writes journals through RecoveryJournalWriter, or puts them together with RecoveryJournalFormat,
 * reads them back and compares the rebuilt list with one kept by hand. A journal is a header, a
 * snapshot of the whole list and then a record for each change; the reader replays them in order
 * and stops at the first record that is cut, damaged or does not fit. Tests that cut or damage the
 * bytes take from m_states and m_ends what must survive. The others cover failing writes, dropping
 * a journal and renaming its file.
 */
#include "RecoveryJournalFormat.h"
#include "FailingFileCall.h"
#include "RecoveryJournalReader.h"
#include "RecoveryJournalWriter.h"

#include "FileCalls.h"
#include "JournalFiles.h"
#include "PlatformFile.h"
#include "TestFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

namespace fs = std::filesystem;
using Status = RecoveryJournalReading::Status;

namespace {

// Texts the .crf format would change: blanks, commas, quotes, line breaks,
// a NUL byte, bytes above 127, and nothing at all.
const std::string Awkward[] = {
    " lead and trail ", "a,b,,c", "\"quoted\" 'both'", "line\r\nbreak", std::string("nul\0byte", 8),
    "\xE4\xF6\xFC\xFF\x80", "", "    ",
};

// Makes one code from each awkward text and spreads the texts over its other fields, shifted by
// the record's index. Default k of record n is text (n + k) modulo 8, so record 6 has text 7 in
// default 1 and text 0 in default 2. Each field thus meets different texts, and a mix-up of fields
// shows. With the repeated code at the end the list has nine records.
CodeList awkwardList()
{
    CodeList list;
    list.name = " Name, \"quoted\" ";
    list.author = "Au\xF0thor";
    list.filePath = "/folder with blanks/list,1.crf";
    int n = 0;
    for (const std::string &text : Awkward) {
        CodeData record;
        record.Code = text;
        record.Shortcut = Awkward[(n + 1) % std::size(Awkward)];
        for (int k = 1; k <= CodeData::AttributeCount; ++k)
            record.defaultValue(k) = Awkward[(n + k) % std::size(Awkward)];
        list.appendRecord(record);
        ++n;
    }
    // A repeated code whose defaults differ from the first's.
    CodeData repeated = list.recordAt(0);
    repeated.Default3 = "the second's own";
    list.appendRecord(repeated);
    return list;
}

RecoveredList recoveredOf(const CodeList &list, bool modified)
{
    // The last member stays empty, to match a journal whose snapshot was written without naming an
    // encoding.
    return RecoveredList{list.name, list.author, list.filePath, modified, list.records(), std::string()};
}

class RecoveryJournalTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("quillet-journal-" + std::to_string(std::random_device{}()));
        // create_directory returns false for a folder that already exists, so a name already taken
        // stops the test instead of sharing its files.
        ASSERT_TRUE(fs::create_directory(m_folder));
        m_path = (m_folder / "editor.journal").string();
    }

    void TearDown() override { fs::remove_all(m_folder); }

    // Writes a journal of a snapshot followed by one change of every kind,
    // keeping what the list is after each record and where each record ends.
    void writeEveryKind(RecoveryJournalWriter &writer)
    {
        // The hand-kept model: each change is made here and written to the journal, then `step`
        // stores a copy. Positions given to the writer refer to the list as it is at that moment.
        RecoveredList list = recoveredOf(awkwardList(), true);
        // The argument is evaluated first, so the record has been written when the file's size is
        // taken. A failed ASSERT leaves the lambda and not writeEveryKind; that step then adds
        // nothing to either vector.
        const auto step = [&](std::optional<std::string> error) {
            ASSERT_FALSE(error) << *error;
            m_states.push_back(list);
            m_ends.push_back(fs::file_size(m_path));
        };
        step(writer.writeSnapshot(list.toCodeList(), true));
        CodeData inserted = record(" new, code ", "7", {{2, "\"two\""}, {8, std::string("\0", 1)}});
        list.codes.insert(list.codes.begin() + 2, inserted);
        step(writer.writeInsert(2, inserted));
        list.codes.push_back(list.codes[0]);
        // An insert may also append. The list had 10 codes, the copy makes it 11, and position 10
        // equals the size before the insert.
        step(writer.writeInsert(list.codes.size() - 1, list.codes[0]));
        list.codes[4].Default5 = " changed ";
        step(writer.writeUpdate(4, list.codes[4]));
        list.codes.erase(list.codes.begin() + 1);
        step(writer.writeRemove(1));
        // Between neighbours a move is the same as a swap. Moving 3 to 4 and then 4 to 3 covers
        // both directions.
        std::swap(list.codes[3], list.codes[4]);
        step(writer.writeMove(3, 4));
        std::swap(list.codes[3], list.codes[4]);
        step(writer.writeMove(4, 3));
        list.name = "";
        step(writer.writeName(""));
        list.filePath = "/another place/a.crf";
        step(writer.writePath(list.filePath));
        list.modified = false;
        step(writer.writeModified(false));
        list.modified = true;
        step(writer.writeModified(true));
    }

    fs::path m_folder;
    std::string m_path;
    // Runs parallel to m_ends: element i is the list after record i, and m_ends[i] is the file's
    // size then. Element 0 belongs to the snapshot, so record i, from 1 on, fills the bytes from
    // m_ends[i - 1] up to m_ends[i].
    std::vector<RecoveredList> m_states;
    std::vector<std::uintmax_t> m_ends;
};

TEST_F(RecoveryJournalTest, RebuildsEveryByteOfEveryRecordAfterEachKindOfChange)
{
    RecoveryJournalWriter writer(m_path);
    writeEveryKind(writer);
    // The writer is still open, so its records must reach the file without waiting for it to be
    // closed.
    const RecoveryJournalReading reading = readRecoveryJournalFile(m_path);
    ASSERT_EQ(reading.status, Status::Restorable);
    EXPECT_EQ(reading.list, m_states.back());
    // The snapshot counts as a record too: one snapshot and ten changes make 11.
    EXPECT_EQ(reading.records, m_states.size());
    EXPECT_FALSE(reading.droppedTail);
    // And as a code list, whose repeated code keeps its own defaults.
    const CodeList list = reading.list.toCodeList();
    EXPECT_EQ(list.records(), m_states.back().codes);
    EXPECT_EQ(list.name, m_states.back().name);
    EXPECT_EQ(list.author, m_states.back().author);
    EXPECT_EQ(list.filePath, m_states.back().filePath);
}

TEST_F(RecoveryJournalTest, ACutAnywhereInARecordKeepsEveryRecordBeforeIt)
{
    {
        RecoveryJournalWriter writer(m_path);
        writeEveryKind(writer);
    }
    const std::string bytes = fileContent(m_path);
    // Each record, the last one above all, cut at every byte it has.
    for (std::size_t record = 1; record < m_ends.size(); ++record) {
        // If the record before ends at 100 and this one at 130, the cuts run from 100 to 129. At
        // 100 nothing of this record is left, so no tail is dropped; from 101 on a part is left
        // and reported as dropped. The readable length stays 100 throughout.
        for (std::size_t cut = m_ends[record - 1]; cut < m_ends[record]; ++cut) {
            const RecoveryJournalReading reading = readRecoveryJournal(std::string_view(bytes).substr(0, cut));
            ASSERT_EQ(reading.status, Status::Restorable) << "cut at " << cut;
            ASSERT_EQ(reading.list, m_states[record - 1]) << "record " << record << " cut at " << cut;
            ASSERT_EQ(reading.readableBytes, m_ends[record - 1]);
            ASSERT_EQ(reading.droppedTail, cut > m_ends[record - 1]);
        }
    }
}

TEST_F(RecoveryJournalTest, ADamagedRecordEndsTheJournalBeforeIt)
{
    {
        RecoveryJournalWriter writer(m_path);
        writeEveryKind(writer);
    }
    const std::string bytes = fileContent(m_path);
    for (std::size_t record = 1; record < m_ends.size(); ++record) {
        // Touches the record's first and last byte and two between. The records after the damaged
        // one are intact but must go as well, since a change makes sense only on the list it was
        // made to.
        for (std::size_t at : {m_ends[record - 1], m_ends[record - 1] + 4, m_ends[record - 1] + 8, m_ends[record] - 1}) {
            std::string damaged = bytes;
            // Flipping one bit changes the byte whatever it held.
            damaged[at] = char(damaged[at] ^ 0x20);
            const RecoveryJournalReading reading = readRecoveryJournal(damaged);
            EXPECT_EQ(reading.list, m_states[record - 1]) << "byte " << at << " of record " << record;
            EXPECT_TRUE(reading.droppedTail);
        }
    }
}

TEST_F(RecoveryJournalTest, TellsAnEmptyJournalFromOneThatCannotBeRead)
{
    const std::string header = RecoveryJournalFormat::header();
    std::string tornFirst = header;
    RecoveryJournalFormat::appendSnapshot(tornFirst, awkwardList(), true);
    // One byte short, as when writing stopped early. Below, the last byte is altered instead and
    // the length kept: the cut record counts as an empty journal, the altered one as unreadable.
    tornFirst.resize(tornFirst.size() - 1);
    std::string damagedFirst = header;
    RecoveryJournalFormat::appendSnapshot(damagedFirst, awkwardList(), true);
    damagedFirst.back() = char(damagedFirst.back() ^ 1);
    std::string otherHeaderCheck = header;
    otherHeaderCheck[13] = char(otherHeaderCheck[13] ^ 1);
    std::string changeFirst = header;
    RecoveryJournalFormat::appendRemove(changeFirst, 0);
    // The line drawn here: bytes that could be the start of a sound journal are Empty, bytes that
    // contradict one are Unreadable. "QUILX" is shorter than the header but already differs from
    // it.
    const struct
    {
        const char *what;
        std::string bytes;
        Status status;
    } cases[] = {
        {"no bytes", "", Status::Empty},
        {"the header alone", header, Status::Empty},
        {"a header cut short", header.substr(0, 10), Status::Empty},
        {"a header cut short that is no journal's", "QUILX", Status::Unreadable},
        {"another file", "NAME,list\r\nCODE,1\r\n", Status::Unreadable},
        {"a damaged header", otherHeaderCheck, Status::Unreadable},
        {"the first record cut short", tornFirst, Status::Empty},
        {"the first record's frame cut short", tornFirst.substr(0, header.size() + 5), Status::Empty},
        {"the first record damaged", damagedFirst, Status::Unreadable},
        {"a change without a snapshot", changeFirst, Status::Unreadable},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readRecoveryJournal(c.bytes).status, c.status) << c.what;
}

TEST_F(RecoveryJournalTest, AJournalOfAnotherFormatVersionIsRefusedWithItsVersion)
{
    // The snapshot that follows is well formed, so the refusal must come from the version in the
    // header.
    std::string bytes = RecoveryJournalFormat::header(2);
    RecoveryJournalFormat::appendSnapshot(bytes, awkwardList(), true);
    const RecoveryJournalReading reading = readRecoveryJournal(bytes);
    EXPECT_EQ(reading.status, Status::OtherVersion);
    EXPECT_EQ(reading.version, 2u);
    EXPECT_TRUE(reading.list.codes.empty());
}

TEST_F(RecoveryJournalTest, AChangeThatDoesNotFitTheListEndsTheJournal)
{
    CodeList two;
    two.appendCode("A", "1");
    two.appendCode("B", "2");
    // With two codes the valid positions are 0 and 1, and an insert may also use 2, so 2 and 3 are
    // the first that do not fit. std::size_t(-1) is the largest value and would wrap to 0 if a
    // range check added 1 to it.
    const std::function<void(std::string &)> misfits[] = {
        [](std::string &out) { RecoveryJournalFormat::appendRemove(out, 2); },
        [](std::string &out) { RecoveryJournalFormat::appendUpdate(out, 2, CodeData{}); },
        [](std::string &out) { RecoveryJournalFormat::appendInsert(out, 3, CodeData{}); },
        [](std::string &out) { RecoveryJournalFormat::appendMove(out, 0, 2); },
        [](std::string &out) { RecoveryJournalFormat::appendMove(out, std::size_t(-1), 0); },
    };
    for (const auto &misfit : misfits) {
        std::string bytes = RecoveryJournalFormat::header();
        RecoveryJournalFormat::appendSnapshot(bytes, two, true);
        misfit(bytes);
        // A sound record after the misfit; the name "after" must not turn up in the list.
        RecoveryJournalFormat::appendName(bytes, "after");
        const RecoveryJournalReading reading = readRecoveryJournal(bytes);
        EXPECT_EQ(reading.status, Status::Restorable);
        EXPECT_EQ(reading.list, recoveredOf(two, true));
        EXPECT_TRUE(reading.droppedTail);
    }
}

TEST_F(RecoveryJournalTest, ASnapshotReplacesWhatCameBefore)
{
    RecoveryJournalWriter writer(m_path);
    // The writer's calls return an error text or nothing, so false means success.
    ASSERT_FALSE(writer.writeSnapshot(awkwardList(), true));
    CodeList other;
    other.name = "other";
    other.appendCode("X", "");
    ASSERT_FALSE(writer.writeSnapshot(other, false));
    ASSERT_FALSE(writer.writeInsert(0, record("Y", "3")));
    // Builds the expected codes Y, X: a second X is added here and the first is overwritten with Y
    // below. None of the awkward list may remain.
    other.appendCode("X", "");
    const RecoveryJournalReading reading = readRecoveryJournalFile(m_path);
    RecoveredList expected = recoveredOf(other, false);
    expected.codes[0] = record("Y", "3");
    EXPECT_EQ(reading.list, expected);
}

TEST_F(RecoveryJournalTest, KeepsTheListsEncodingThroughEachSnapshot)
{
    RecoveryJournalWriter writer(m_path);
    ASSERT_FALSE(writer.writeSnapshot(awkwardList(), true, "Windows-1252"));
    // A change record carries no encoding, so the one from the snapshot must stay in force.
    ASSERT_FALSE(writer.writeName("M\xFCller"));
    EXPECT_EQ(readRecoveryJournalFile(m_path).list.encoding, "Windows-1252");
    // A later snapshot names its own, or none.
    ASSERT_FALSE(writer.writeSnapshot(awkwardList(), true, "UTF-8"));
    EXPECT_EQ(readRecoveryJournalFile(m_path).list.encoding, "UTF-8");
    ASSERT_FALSE(writer.writeSnapshot(awkwardList(), true));
    EXPECT_EQ(readRecoveryJournalFile(m_path).list.encoding, "");
}

TEST_F(RecoveryJournalTest, AFailedWriteReportsItselfAndKeepsTheRecordsBefore)
{
    RecoveryJournalWriter writer(m_path);
    const CodeList list = awkwardList();
    ASSERT_FALSE(writer.writeSnapshot(list, true));
    ASSERT_FALSE(writer.writeRemove(0));
    // A full disk takes half of the next record.
    FileCalls halfThenFull;
    halfThenFull.write = [written = false](int fd, const char *data, std::size_t size) mutable -> long {
        // std::exchange returns the old value while setting the flag, so the first call writes and
        // later ones fail.
        if (std::exchange(written, true)) {
            errno = ENOSPC;
            return -1;
        }
        return PlatformFile::writeSome(fd, data, size / 2);
    };
    // Set after the snapshot and the removal, so those two records are written in full.
    writer.setFileCalls(halfThenFull);
    const auto error = writer.writeName("lost");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, std::strerror(ENOSPC));
    const RecoveryJournalReading reading = readRecoveryJournalFile(m_path);
    RecoveredList expected = recoveredOf(list, true);
    // The half-written name is dropped as a torn tail, which leaves the list as it was after the
    // removal.
    expected.codes.erase(expected.codes.begin());
    EXPECT_EQ(reading.list, expected);
    EXPECT_TRUE(reading.droppedTail);
}

TEST_F(RecoveryJournalTest, ASnapshotThatCannotBeWrittenLeavesNoJournal)
{
    RecoveryJournalWriter writer(m_path);
    FileCalls fullDisk;
    fullDisk.write = failingFileCall(ENOSPC);
    writer.setFileCalls(fullDisk);
    EXPECT_TRUE(writer.writeSnapshot(awkwardList(), true));
    EXPECT_FALSE(writer.isOpen());
    // The file must go as well, because changes cannot be replayed without a snapshot.
    EXPECT_FALSE(fs::exists(m_path));
    EXPECT_TRUE(writer.writeRemove(0)) << "a change without a snapshot is refused";
}

TEST_F(RecoveryJournalTest, AJournalInAFolderThatIsNotThereCannotBeWritten)
{
    RecoveryJournalWriter writer((m_folder / "missing" / "editor.journal").string());
    EXPECT_TRUE(writer.writeSnapshot(awkwardList(), true));
}

TEST_F(RecoveryJournalTest, FlushingAndDroppingLeaveNothingBehind)
{
    RecoveryJournalWriter writer(m_path);
    ASSERT_FALSE(writer.writeSnapshot(awkwardList(), true));
    EXPECT_TRUE(writer.needsFlush());
    EXPECT_FALSE(writer.flush());
    EXPECT_FALSE(writer.needsFlush());
    writer.drop();
    EXPECT_FALSE(fs::exists(m_path));
    // An empty folder also rules out helper files left beside the journal.
    EXPECT_TRUE(fs::is_empty(m_folder));
}

// A folder that cannot be changed keeps the journal of a list that was
// saved: the journal then says that its list needs no restore.
TEST_F(RecoveryJournalTest, AJournalThatCannotBeRemovedIsMarkedAsOfASavedList)
{
    const CodeList list = awkwardList();
    RecoveryJournalWriter writer(m_path);
    ASSERT_FALSE(writer.writeSnapshot(list, true));
    ASSERT_FALSE(writer.writeName("renamed"));
    FileCalls folderReadOnly;
    // Writing still works here, which is what lets drop() leave its mark in the journal.
    folderReadOnly.remove = failingFileCall(EACCES);
    writer.setFileCalls(folderReadOnly);

    // Marking counts as success, so no error is returned although the file is still there.
    EXPECT_EQ(writer.drop(), std::nullopt);

    EXPECT_FALSE(writer.isOpen());
    const RecoveryJournalReading reading = readRecoveryJournalFile(m_path);
    ASSERT_EQ(reading.status, Status::Restorable);
    EXPECT_FALSE(reading.droppedTail);
    // The flag is the one thing that drop() changes; the renaming recorded earlier stays.
    RecoveredList expected = recoveredOf(list, false);
    expected.name = "renamed";
    EXPECT_EQ(reading.list, expected);
}

TEST_F(RecoveryJournalTest, AJournalThatCanNeitherBeRemovedNorMarkedSaysSo)
{
    RecoveryJournalWriter writer(m_path);
    ASSERT_FALSE(writer.writeSnapshot(awkwardList(), true));
    FileCalls stuck;
    stuck.remove = failingFileCall(EACCES);
    stuck.write = failingFileCall(ENOSPC);
    writer.setFileCalls(stuck);

    const auto error = writer.drop();

    ASSERT_TRUE(error.has_value());
    // Both reasons must be in the text, the failed removal and the failed marking.
    EXPECT_NE(error->find(std::strerror(EACCES)), std::string::npos) << *error;
    EXPECT_NE(error->find(std::strerror(ENOSPC)), std::string::npos) << *error;
    // With no mark written, the journal still describes a list with unsaved changes.
    EXPECT_TRUE(readRecoveryJournalFile(m_path).list.modified);
}

TEST_F(RecoveryJournalTest, RenamingNeverReplacesAFile)
{
    const std::string aside = m_path + ".aside";
    std::ofstream(m_path) << "journal";
    std::ofstream(aside) << "kept";
    // Here true means success, unlike the writer's calls. A plain POSIX rename would silently
    // replace the existing file, so renameFile has to refuse by itself.
    EXPECT_FALSE(JournalFiles::renameFile(m_path, aside));
    EXPECT_EQ(fileContent(aside), "kept");
    fs::remove(aside);
    EXPECT_TRUE(JournalFiles::renameFile(m_path, aside));
    EXPECT_EQ(fileContent(aside), "journal");
    EXPECT_FALSE(fs::exists(m_path));
}

}
