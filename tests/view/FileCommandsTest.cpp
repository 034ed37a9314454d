// Save, Save As and Open in the editor, and the question before unsaved
// changes are dropped.

#include "ViewFixture.h"
#include "FailingFileCall.h"

#include "CrfWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <functional>

namespace {

using Answer = UserInteraction::Answer;
using FileCommands = ViewFixture;

const QString SaveFailed = QStringLiteral("Save File False!");

// The order of the codes matters to the tests: TREE is record and node 0, WALL is 1. One default
// sits in the first slot and one in the eighth, so both ends of a code's attributes are used.
CodeList sampleList()
{
    CodeList list;
    list.name = "Sample";
    list.appendCode("TREE", "12");
    list.appendCode("WALL", "3");
    list.setDefault("TREE", 1, "oak");
    list.setDefault("WALL", 8, "brick");
    return list;
}

// Gives the same "code|shortcut" form that the tests expect from records(), so TREE with shortcut
// 12 becomes "TREE|12" and a code without a shortcut ends in the bar, as in "A|".
std::vector<std::string> codesOf(const CodeList &list)
{
    std::vector<std::string> result;
    for (const CodeData &record : list.records())
        result.push_back(record.Code + "|" + record.Shortcut);
    return result;
}

TEST_F(FileCommands, SaveAfterNewAsksForAPathAndWritesTheList)
{
    newList("Mine");
    enterCodes({{"A", "1"}, {"B", ""}});
    clickNode(codeNode(0));
    typeInCell(3, 2, "value");
    // Going back to the root takes the view out of the attribute table, so the typed value is no
    // longer in an open editor when the save starts. Saving with an open editor has its own test.
    clickNode(root());
    ASSERT_TRUE(view->isModified());

    // The fake chooser takes its results from this queue, so one entry covers one question for a
    // path.
    ui.savePaths.push_back(path("mine.crf"));
    view->OnFileSave();

    EXPECT_EQ(ui.saveChooserShown, 1);
    EXPECT_EQ(readFile("mine.crf"), writeCrf(list()));
    // The file is compared with what the writer makes of the same list, so a value lost before the
    // save would be missing on both sides. This line checks the list itself: row 3 of the
    // attribute table is Default3.
    EXPECT_EQ(list().recordAt(0).Default3, "value");
    EXPECT_EQ(list().filePath, path("mine.crf").toStdString());
    EXPECT_FALSE(view->isModified());
    EXPECT_TRUE(ui.messages.empty());

    // Saving again writes the same bytes without asking.
    view->OnFileSave();
    EXPECT_EQ(ui.saveChooserShown, 1);
    EXPECT_EQ(readFile("mine.crf"), writeCrf(list()));
}

TEST_F(FileCommands, OpenShowsTreeAndCodeTableAndSaveWritesBackWithoutAsking)
{
    const CodeList source = sampleList();
    writeFile("sample.crf", writeCrf(source));
    newList("Old", "keeper");
    clickNode(root());

    ui.openPaths.push_back(path("sample.crf"));
    view->OnFileOpen();

    EXPECT_EQ(list().name, "Sample");
    // The sample sets no author, so this is the one given to newList: opening a file leaves the
    // author of the previous list in place.
    EXPECT_EQ(list().author, "keeper");
    EXPECT_EQ(list().records(), source.records());
    EXPECT_EQ(list().filePath, path("sample.crf").toStdString());
    EXPECT_FALSE(view->isModified());
    // The codes can be seen at once, every time.
    EXPECT_TRUE(root()->isExpanded());
    // Puts the view into the opposite state, attribute table shown and root collapsed, so the
    // second opening has to bring back both the code table and the expanded tree.
    clickNode(codeNode(1));
    root()->setExpanded(false);
    ASSERT_TRUE(view->openFile(path("sample.crf")));
    EXPECT_TRUE(root()->isExpanded());
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
    // The last, empty entry is the blank row in which the next code is typed.
    EXPECT_EQ(column(1), (std::vector<std::string>{"TREE", "WALL", ""}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"12", "3", ""}));
    ASSERT_EQ(topLevelCount(), 1);
    EXPECT_EQ(bytes(root()), "Sample");
    ASSERT_EQ(root()->childCount(), 2);
    EXPECT_EQ(bytes(codeNode(1)), "WALL");
    EXPECT_EQ(codeNode(1)->childCount(), 8);

    clickNode(codeNode(1));
    EXPECT_EQ(cell(8, 2), "brick");
    typeInCell(8, 2, "stone");
    // The edit of "stone" is still open here, so the save has to commit it before writing.
    view->OnFileSave();

    EXPECT_EQ(ui.saveChooserShown, 0);
    // Built from the source and not from the view's list, so an edit that never arrived would
    // show. The view's list also has the author "keeper" and this one has none, so equal bytes
    // mean the author does not reach the file.
    CodeList expected = source;
    expected.setDefault("WALL", 8, "stone");
    EXPECT_EQ(readFile("sample.crf"), writeCrf(expected));
}

TEST_F(FileCommands, SaveAsChangesThePathWhenAFileIsChosen)
{
    writeFile("sample.crf", writeCrf(sampleList()));
    ASSERT_TRUE(view->openFile(path("sample.crf")));
    const std::string opened = list().filePath;

    // A null string stands for a chooser that was cancelled, which must leave the path alone.
    ui.savePaths.push_back(QString());
    view->OnFileSaveAs();
    EXPECT_EQ(list().filePath, opened);

    ui.savePaths.push_back(path("copy.crf"));
    view->OnFileSaveAs();
    EXPECT_EQ(list().filePath, path("copy.crf").toStdString());
    EXPECT_EQ(readFile("copy.crf"), readFile("sample.crf"));
}

// One list goes through all the failures in turn, and the counts of messages and choosers add up
// over the whole test, so a step put in between shifts the numbers after it.
TEST_F(FileCommands, FailedSaveKeepsTheOldFile)
{
    // A folder where the file should go cannot be replaced by it.
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("taken.crf")));
    // Keeps the folder from being empty, and its text shows later that the failed saves did not
    // remove or replace the folder.
    writeFile("taken.crf/inside.txt", "keep");

    newList("L");
    enterCodes({{"A", ""}});

    ui.savePaths.push_back(path("taken.crf"));
    view->OnFileSave();
    ASSERT_EQ(ui.messageTexts(), QStringList{SaveFailed});
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::None);
    // The first save of a list without a path leaves it without one when it fails, so the next
    // Save asks again.
    EXPECT_TRUE(list().filePath.empty());
    EXPECT_TRUE(view->isModified());
    EXPECT_EQ(readFile("taken.crf/inside.txt"), "keep");

    // The folder "missing" is never created, so no file can be made in it.
    ui.savePaths.push_back(path("missing/folder.crf"));
    view->OnFileSave();
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(list().filePath.empty());

    // A failed Save As makes the chosen file the list's file all the same:
    // the next Save tries that file again and says so again, without
    // asking, and never writes over the file the list came from.
    ui.savePaths.push_back(path("good.crf"));
    view->OnFileSave();
    const std::string good = readFile("good.crf");
    ASSERT_EQ(good, writeCrf(list()));
    // Makes the list differ from good.crf. Without this, a save that wrongly went to good.crf
    // would write the same bytes and pass unseen.
    typeInCell(1, 2, "9");
    ui.savePaths.push_back(path("taken.crf"));
    view->OnFileSaveAs();
    EXPECT_EQ(ui.messageTexts(), (QStringList{SaveFailed, SaveFailed, SaveFailed}));
    EXPECT_EQ(list().filePath, path("taken.crf").toStdString());
    EXPECT_TRUE(view->isModified());
    view->OnFileSave();
    EXPECT_EQ(ui.messageTexts(), (QStringList{SaveFailed, SaveFailed, SaveFailed, SaveFailed}));
    // The four choosers are those for taken, missing and good, then the Save As to taken. The Save
    // after it adds a message but no chooser.
    EXPECT_EQ(ui.saveChooserShown, 4);
    EXPECT_EQ(readFile("good.crf"), good);
    EXPECT_EQ(readFile("taken.crf/inside.txt"), "keep");
    EXPECT_EQ(list().filePath, path("taken.crf").toStdString());
    EXPECT_TRUE(view->isModified());

    // A write that fails half way, as on a full disk, leaves the file whole.
    FileCalls fullDisk;
    // Replaces the write call alone; the other file calls keep their defaults, so the save gets as
    // far as writing before it fails.
    fullDisk.write = failingFileCall(ENOSPC);
    view->setSaveFileCalls(fullDisk);
    // good.crf still lacks the shortcut 9, so both a truncated file and a replaced one would
    // differ from the bytes kept in good.
    ui.savePaths.push_back(path("good.crf"));
    view->OnFileSaveAs();
    EXPECT_EQ(ui.messages.size(), 5u);
    EXPECT_EQ(ui.saveChooserShown, 5);
    EXPECT_EQ(readFile("good.crf"), good);
    EXPECT_EQ(list().filePath, path("good.crf").toStdString());
    EXPECT_TRUE(view->isModified());
}

TEST_F(FileCommands, SaveCommitsTheOpenEditFirst)
{
    newList("L");
    typeInCell(1, 1, "A");
    // Guards the point of the test: if the editor had already closed, the save would have nothing
    // left to commit.
    ASSERT_TRUE(grid().isEditing());

    ui.savePaths.push_back(path("a.crf"));
    view->OnFileSave();

    EXPECT_EQ(records(), std::vector<std::string>{"A|"});
    EXPECT_EQ(readFile("a.crf"), writeCrf(list()));
}

TEST_F(FileCommands, RejectedEditBlocksSave)
{
    newList("L");
    enterCodes({{"A", ""}});
    // Row 1 already holds A, so this duplicate is refused when the edit is committed, and the
    // editor stays open.
    typeInCell(2, 1, "A");

    // Both commands run against the same refused edit. The messages are cleared for each pass
    // because the refusal is reported again by each command, and the zero chooser count shows that
    // it comes before any path is asked for.
    for (const auto command : {&CQuilletView::OnFileSave, &CQuilletView::OnFileSaveAs}) {
        ui.messages.clear();
        (view.get()->*command)();
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Illegal code name!")});
        EXPECT_EQ(ui.saveChooserShown, 0);
        EXPECT_TRUE(grid().isEditing());
    }
    EXPECT_EQ(readFile("a.crf"), "<missing>");
}

// File New first tries to commit the edit, which gives the message, and then asks about changes.
// Yes leads to a save that the same edit blocks, so File New stops without a second message.
TEST_F(FileCommands, RejectedEditBeforeTheQuestionIsReportedOnceAndYesCancels)
{
    newList("L");
    enterCodes({{"A", ""}});
    typeInCell(2, 1, "A");

    ui.answers.push_back(Answer::Yes);
    view->OnFileNew();

    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Illegal code name!")});
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Save changes to L?")});
    EXPECT_EQ(ui.saveChooserShown, 0);
    EXPECT_EQ(ui.newNameDialogShown, 1);  // the first File New's only
    EXPECT_EQ(records(), std::vector<std::string>{"A|"});
    EXPECT_TRUE(grid().isEditing());
}

TEST_F(FileCommands, OpenStoppedByAnErrorKeepsWhatWasReadWithoutAPath)
{
    std::string content = writeCrf(sampleList());
    // The second code line loses the quotes of its code.
    const std::string quoted = "\"WALL\",";
    // If the writer no longer produced this quoted text, find would return npos and replace would
    // throw, so the test cannot go on with an undamaged file.
    content.replace(content.find(quoted), quoted.size(), "WALL,");
    writeFile("broken.crf", content);

    // The table shows what was read while the message is open, as it does
    // after it.
    std::vector<std::string> shownDuringMessage;
    ui.onMessage = [&](const FakeUserInteraction::Message &) { shownDuringMessage = column(1); };
    ui.openPaths.push_back(path("broken.crf"));
    view->OnFileOpen();

    EXPECT_EQ(shownDuringMessage, (std::vector<std::string>{"TREE", ""}));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("File data has error! ")});
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::None);
    EXPECT_EQ(records(), std::vector<std::string>{"TREE|12"});
    // One root, plus nine nodes for TREE: the code itself and its eight attributes.
    EXPECT_EQ(treeShape().size(), 1u + 9u);
    EXPECT_EQ(column(1), (std::vector<std::string>{"TREE", ""}));
    EXPECT_TRUE(list().filePath.empty());

    // So Save asks instead of writing the shorter list over the file.
    ui.savePaths.push_back(QString());
    view->OnFileSave();
    EXPECT_EQ(ui.saveChooserShown, 1);
    EXPECT_EQ(readFile("broken.crf"), content);
}

TEST_F(FileCommands, OpenOfAMissingFileChangesNothing)
{
    newList("L");
    enterCodes({{"A", "1"}});
    clickNode(codeNode(0));
    const auto shape = treeShape();

    // The typed code makes the list modified, so the question comes before the chooser. Even after
    // No the old list must survive, because the file cannot be opened.
    ui.answers.push_back(Answer::No);
    ui.openPaths.push_back(path("nowhere.crf"));
    view->OnFileOpen();

    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Open File False!")});
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::None);
    EXPECT_EQ(records(), std::vector<std::string>{"A|1"});
    EXPECT_EQ(treeShape(), shape);
    EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    EXPECT_EQ(column(1)[0], "Info 1");
    EXPECT_TRUE(list().filePath.empty());
    EXPECT_TRUE(view->isModified());

    // openFile called directly asks neither about changes nor for a path, so nothing is queued; it
    // reports the failure by its result and by a second message.
    EXPECT_FALSE(view->openFile(path("nowhere.crf")));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(records(), std::vector<std::string>{"A|1"});
}

TEST_F(FileCommands, FileWithoutNameLineGetsARootNode)
{
    std::string content = writeCrf(sampleList());
    const std::size_t name = content.find("\t\tNAME");
    // The count takes in the line break: with the tabs at 10 and the break at 25 it is 25 + 1 - 10
    // = 16 characters, so no empty line is left behind.
    content.erase(name, content.find('\n', name) + 1 - name);
    writeFile("noname.crf", content);
    newList("Previous");

    ui.openPaths.push_back(path("noname.crf"));
    view->OnFileOpen();

    EXPECT_TRUE(ui.messages.empty());
    // Without a name in the file the previous list's name stays, and the root node is labelled
    // with it.
    EXPECT_EQ(list().name, "Previous");
    ASSERT_EQ(topLevelCount(), 1);
    EXPECT_EQ(bytes(root()), "Previous");
    ASSERT_EQ(root()->childCount(), 2);
    EXPECT_EQ(codesOf(list()), (std::vector<std::string>{"TREE|12", "WALL|3"}));
}

TEST_F(FileCommands, CodeTypedAfterOpeningAnEmptyFileGoesUnderARootNode)
{
    writeFile("empty.crf", "");
    newList("Kept");
    ASSERT_TRUE(view->openFile(path("empty.crf")));
    // An empty file opens without error but leaves no root node, so the first code typed has to
    // bring one into being and the second has to go under the same one.
    EXPECT_EQ(topLevelCount(), 0);
    EXPECT_EQ(column(1), std::vector<std::string>{""});

    enterCodes({{"A", ""}, {"B", ""}});

    ASSERT_EQ(topLevelCount(), 1);
    EXPECT_EQ(bytes(root()), "Kept");
    EXPECT_EQ(root()->childCount(), 2);
}

// Runs each of the three commands with each of the four answers, twelve runs in all, and checks
// whether the command went on and whether the file was written.
TEST_F(FileCommands, UnsavedChangesAreAskedAbout)
{
    writeFile("other.crf", writeCrf(sampleList()));
    struct Case
    {
        const char *what;
        std::vector<Answer> answers;
        QString savePath;  // "" for none offered
        bool goesOn;
        bool saved;
    };
    const std::vector<Case> cases{
        {"Cancel stops", {Answer::Cancel}, {}, false, false},
        {"No discards", {Answer::No}, {}, true, false},
        {"Yes saves, then goes on", {Answer::Yes}, QStringLiteral("saved.crf"), true, true},
        {"Yes but the save is cancelled", {Answer::Yes}, QStringLiteral(""), false, false},
    };
    const std::vector<std::pair<const char *, std::function<void(ViewFixture &)>>> commands{
        {"File New",
         [](ViewFixture &f) {
             f.ui.newNames.push_back({true, "Next", ""});
             f.view->OnFileNew();
         }},
        {"File Open",
         [](ViewFixture &f) {
             f.ui.openPaths.push_back(f.path("other.crf"));
             f.view->OnFileOpen();
         }},
        {"Exit", [](ViewFixture &f) { f.view->saveModified(); }},
    };
    for (const auto &[command, run] : commands) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(command) + ": " + c.what);
            // A new view for each run, so no list, path or open edit carries over from the run
            // before.
            view = std::make_unique<CQuilletView>(ui);
            view->OnInitialUpdate();
            view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
            // Assigned in place because the view was built with this object. It drops the old
            // counts and queues, but also the handler for unexpected calls, which is therefore set
            // again.
            ui = FakeUserInteraction();
            ui.unexpected = [](const char *what) { ADD_FAILURE() << "unexpected " << what; };
            // A file left by an earlier Yes run would make this run look as if it had saved.
            QFile::remove(path("saved.crf"));
            newList("Draft");
            enterCodes({{"A", ""}});

            ui.answers.assign(c.answers.begin(), c.answers.end());
            // The empty path in the table means a cancelled chooser and is turned into a null
            // string; joined to the folder it would be a path instead.
            if (c.answers.front() == Answer::Yes)
                ui.savePaths.push_back(c.savePath.isEmpty() ? QString() : path(c.savePath));
            // newList has already shown a name dialog, so the check below looks for a rise and not
            // for a fixed count.
            const int dialogsBefore = ui.newNameDialogShown + ui.openChooserShown;
            run(*this);

            EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Save changes to Draft?")});
            EXPECT_EQ(readFile("saved.crf") != "<missing>", c.saved);
            if (std::string(command) != "Exit") {
                EXPECT_EQ(ui.newNameDialogShown + ui.openChooserShown > dialogsBefore, c.goesOn);
                // The draft's first record is "A|". File New leaves no records and File Open puts
                // TREE first, so either way the draft is gone exactly when the command went on.
                EXPECT_EQ(records().empty() || records()[0] != "A|", c.goesOn);
            }
            // A command stopped at the question never takes its queued name or path, so what is
            // left is dropped here.
            ui.newNames.clear();
            ui.openPaths.clear();
        }
    }
}

TEST_F(FileCommands, QuestionNamesTheFileAndComesOnlyForRealChanges)
{
    writeFile("sample.crf", writeCrf(sampleList()));
    ASSERT_TRUE(view->openFile(path("sample.crf")));

    // Steps that commit a row unchanged do not count as changes.
    clickCell(1, 1);
    clickCell(2, 2);
    clickNode(codeNode(0));
    clickCell(1, 2);
    clickCell(2, 2);
    clickNode(root());
    EXPECT_FALSE(view->isModified());
    // True means the caller may go on; with nothing changed this comes without a question, so no
    // answer is queued.
    EXPECT_TRUE(view->saveModified());
    EXPECT_TRUE(ui.questions.isEmpty());

    typeInCell(2, 2, "4");
    // Moving to another row commits the new shortcut, which changes WALL from 3 to 4.
    clickCell(1, 1);
    ASSERT_TRUE(view->isModified());
    ui.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(view->saveModified());
    // A list with a path is named by its file, without the folder, and not by its list name
    // "Sample".
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Save changes to sample.crf?")});
}

TEST_F(FileCommands, CodeStillBeingTypedCountsAsAChange)
{
    newList("Draft");
    typeInCell(1, 1, "A");
    ASSERT_TRUE(grid().isEditing());
    // The flag alone does not cover text in an open editor, so saveModified has to commit the edit
    // before it decides whether to ask.
    ASSERT_FALSE(view->isModified());

    ui.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(view->saveModified());
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Save changes to Draft?")});
    // Cancel stops the command but does not undo the commit.
    EXPECT_EQ(records(), std::vector<std::string>{"A|"});
}

}
