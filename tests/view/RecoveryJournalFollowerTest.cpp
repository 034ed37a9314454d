// The recovery journal following the edited list through the editor's own
// widgets: what the journal holds after each kind of change, and when it is
// there at all.
#include "ViewFixture.h"
#include "FailingFileCall.h"

#include "CodeTreeView.h"
#include "CrfWriter.h"
#include "EditedCodeList.h"
#include "RecoveryJournalFollower.h"
#include "RecoveryJournalReader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// Attaches a follower to the view's edited list, with the journal in a subfolder of the test's
// temporary folder. The tests change the list through the view and then read the journal file
// back, so what is compared is the file's content with the list in memory. The comparison does not
// wait first: a change has to be readable in the file by the time the editing call returns.
class RecoveryJournalFollowerTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        journalPath = path(QStringLiteral("recovery/editor.journal"));
        follower = std::make_unique<RecoveryJournalFollower>(view->editedList(), journalPath);
    }

    void TearDown() override
    {
        // The follower was built on the view's list, so it has to go before the base fixture is
        // taken down.
        follower.reset();
        ViewFixture::TearDown();
    }

    bool journalExists() const { return QFileInfo::exists(journalPath); }

    // The journal rebuilds the list exactly as the editor holds it.
    void expectJournalIsTheList() const
    {
        const RecoveryJournalReading reading = readRecoveryJournalFile(QFile::encodeName(journalPath).toStdString());
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // step.
        ASSERT_EQ(reading.status, RecoveryJournalReading::Status::Restorable);
        EXPECT_FALSE(reading.droppedTail);
        EXPECT_EQ(reading.list.codes, list().records());
        EXPECT_EQ(reading.list.name, list().name);
        EXPECT_EQ(reading.list.author, list().author);
        EXPECT_EQ(reading.list.filePath, list().filePath);
        EXPECT_TRUE(reading.list.modified);
    }

    // Deletes the code at `index` through its node's context menu route.
    void deleteCode(std::size_t index)
    {
        // The answer is queued first because deleteCode() asks its question before it returns.
        ui.answers.push_back(UserInteraction::Answer::Yes);
        view->deleteCode(index);
    }

    QString journalPath;
    std::unique_ptr<RecoveryJournalFollower> follower;
};

TEST_F(RecoveryJournalFollowerTest, HoldsTheListAsCommittedAfterEachKindOfChange)
{
    newList(" list, \"one\" ", "an author");
    EXPECT_FALSE(journalExists()) << "a new list is no unsaved work";

    // Blanks, commas and quotes inside the codes must come back unchanged. The first code is also
    // the beginning of the third, so the two differ only at their end.
    enterCodes({{" A,1 ", "12"}, {"\"B\"", ""}, {" A,1 x", "3"}});
    expectJournalIsTheList();

    // A default value typed into the attribute table.
    clickNode(codeNode(1));
    // Row 3 of the attribute table is Default3 of the second record. The click on the root that
    // follows leaves the cell and so commits the text.
    typeInCell(3, 2, " with blanks, and a comma ");
    clickNode(root());
    ASSERT_EQ(list().recordAt(1).Default3, " with blanks, and a comma ");
    expectJournalIsTheList();

    // A code typed over.
    typeInCell(1, 1, "C  ");
    press(Qt::Key_Return);
    clickNode(root());
    expectJournalIsTheList();

    view->moveCode(0, 1);
    expectJournalIsTheList();
    view->moveCode(2, -1);
    expectJournalIsTheList();
    deleteCode(1);
    expectJournalIsTheList();

    // An empty name is accepted, and the journal has to give it back as empty, not as the name
    // before it.
    ui.renames.push_back({true, ""});
    view->OnCodeName();
    expectJournalIsTheList();
}

TEST_F(RecoveryJournalFollowerTest, FollowsTheValuesOfARepeatedCodeThroughMovesDeletesAndSort)
{
    // A repeated code's values go with its first copy, whichever that is.
    CodeList source;
    source.name = "L";
    for (const char *code : {"B", "A", "C", "A"})
        source.appendCode(code, "1");
    source.setDefault("A", 1, "a1");
    writeFile("repeated.crf", writeCrf(source));
    ASSERT_TRUE(view->openFile(path("repeated.crf")));
    ASSERT_EQ(list().count(), 4u);

    // The Alt keys act on the tree's selected node, so the tree needs the focus and the node has
    // to be selected before the key is sent.
    const auto altKey = [this](std::size_t code, Qt::Key key) {
        tree().setFocus();
        static_cast<CodeTreeView &>(tree()).selectNode(codeNode(int(code)).index());
        QTest::keyClick(&tree(), key, Qt::AltModifier);
    };
    // B,A,C,A becomes B,C,A,A with the first key. The second key swaps the two copies of A, so the
    // codes read the same as before, and "a1" must still be found at index 2, the first copy.
    altKey(1, Qt::Key_Down);
    altKey(2, Qt::Key_Down);
    ASSERT_EQ(list().recordAt(2).Code, "A");
    EXPECT_EQ(list().recordAt(2).Default1, "a1");
    expectJournalIsTheList();
    altKey(3, Qt::Key_Home);
    expectJournalIsTheList();
    altKey(0, Qt::Key_End);
    expectJournalIsTheList();
    deleteCode(2);
    expectJournalIsTheList();

    // Sort Codes from the root node's menu.
    ui.answers.push_back(UserInteraction::Answer::Yes);
    // The click goes to a point in the viewport, so the root has to be scrolled into view before
    // its rectangle is used.
    tree().scrollTo(root().index());
    QTest::mouseClick(tree().viewport(), Qt::RightButton, Qt::NoModifier, tree().visualRect(root().index()).center());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction *sort = menu->actions().front();
    ASSERT_EQ(sort->objectName(), QStringLiteral("sortCodes"));
    // Runs the command without a click on the menu; the Yes queued above answers its question.
    sort->trigger();
    menu->close();
    ASSERT_EQ(list().recordAt(0).Code, "A");
    EXPECT_EQ(list().recordAt(0).Default1, "a1");
    expectJournalIsTheList();
}

TEST_F(RecoveryJournalFollowerTest, IsMadeByTheFirstChangeNotByOpeningAndGoesWithSaveNewAndOpen)
{
    CodeList file;
    file.name = "Roads";
    file.appendCode("R1", "1");
    file.setDefault("R1", 2, "two");
    writeFile(QStringLiteral("roads.crf"), writeCrf(file));
    ASSERT_TRUE(view->openFile(path(QStringLiteral("roads.crf"))));
    EXPECT_FALSE(journalExists()) << "opening copies nothing";
    EXPECT_FALSE(QFileInfo::exists(journalPath + QStringLiteral(".lock")));

    enterCodes({{"R2", "2"}});
    expectJournalIsTheList();
    // Readable by its user alone. Windows keeps it so through the access
    // list of the user's own folder, which Qt does not report as permissions.
    if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows) {
        // With the user's and owner's read and write bits masked out, nothing may remain. Mode
        // 0600 passes; 0644 would leave the read bits of group and others.
        EXPECT_EQ(QFileInfo(journalPath).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner
                                                             | QFile::WriteOwner),
                  QFile::Permissions());
    }
    EXPECT_TRUE(QFileInfo::exists(journalPath + QStringLiteral(".lock"))) << "the journal is locked";

    view->OnFileSave();
    EXPECT_FALSE(journalExists()) << "Save";

    enterCodes({{"R3", ""}});
    expectJournalIsTheList();
    // No declines to save the changes, and the name dialog is then cancelled. Declining alone must
    // not remove the journal, because the list stays in the editor.
    ui.answers.push_back(UserInteraction::Answer::No);
    ui.newNames.push_back({false, {}, {}});
    view->OnFileNew();
    EXPECT_TRUE(journalExists()) << "the list is still there, unsaved, after New was cancelled";
    ui.answers.push_back(UserInteraction::Answer::No);
    newList("fresh");
    // One question for each New: the cancelled one left the list modified, so the second had to
    // ask again.
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_FALSE(journalExists()) << "New";

    enterCodes({{"N1", ""}});
    EXPECT_TRUE(journalExists());
    ui.answers.push_back(UserInteraction::Answer::No);
    ui.openPaths.push_back(path(QStringLiteral("roads.crf")));
    view->OnFileOpen();
    EXPECT_FALSE(journalExists()) << "Open";

    enterCodes({{"R4", ""}});
    follower->drop();
    EXPECT_FALSE(journalExists()) << "a normal close";
    follower.reset();
    // The lock file counts here too. A folder that is gone also lists as empty, so this holds
    // whether or not the folder itself is removed.
    EXPECT_EQ(QDir(path(QStringLiteral("recovery"))).entryList(QDir::Files), QStringList()) << "nothing is left";
}

TEST_F(RecoveryJournalFollowerTest, ReachesTheDiskSoonAfterAChange)
{
    newList("list");
    enterCodes({{"A", ""}});
    ASSERT_TRUE(follower->writer().needsFlush());
    // qWaitFor() runs the event loop while it polls, which lets the delayed flush happen. Ten
    // times the delay is the limit, not the time normally spent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !follower->writer().needsFlush(); }, 10 * RecoveryJournalFollower::FlushDelayMs));
}

TEST_F(RecoveryJournalFollowerTest, AFailedWriteIsToldAndEditingGoesOn)
{
    QSignalSpy told(follower.get(), &RecoveryJournalFollower::cannotProtect);
    newList("list");
    enterCodes({{"A", ""}});
    // Only the write call is replaced, and only after A has gone to the journal through the real
    // one.
    FileCalls fullDisk;
    fullDisk.write = failingFileCall(ENOSPC);
    follower->writer().setFileCalls(fullDisk);
    enterCodes({{"B", ""}, {"C", ""}});
    EXPECT_EQ(list().count(), 3u);
    // Two codes were entered while writing failed, yet the signal came once. The list in memory
    // took both, as the count of 3 shows.
    ASSERT_EQ(told.count(), 1) << "once until the list is saved or replaced";
    EXPECT_EQ(told[0][0].toString(), QString::fromLatin1(std::strerror(ENOSPC)));
    // What was written before the failure is kept.
    const RecoveryJournalReading reading = readRecoveryJournalFile(QFile::encodeName(journalPath).toStdString());
    // B and C never reached the file, but the reader still rebuilds the list up to the last change
    // that was written.
    ASSERT_EQ(reading.list.codes.size(), 1u);
    EXPECT_EQ(reading.list.codes[0].Code, "A");
}

}
