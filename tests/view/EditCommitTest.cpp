// How finished table edits reach the code list and the tree: commits at the
// end-of-edit step, the duplicate check, the shortcut cut, and the rows that
// stay aligned with their records.

#include "ViewFixture.h"

#include "CrfWriter.h"

#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

const QString IllegalCodeName = QStringLiteral("Illegal code name!");

using EditCommit = ViewFixture;

std::vector<std::string> attributeLines(const std::string &code)
{
    std::vector<std::string> lines{"  " + code};
    for (int k = 1; k <= 8; ++k)
        lines.push_back("    Info " + std::to_string(k));
    return lines;
}

TEST_F(EditCommit, EnterAloneKeepsTheCodeInTheTableOnly)
{
    newList("L");
    typeInCell(1, 1, "A");
    press(Qt::Key_Return);

    EXPECT_FALSE(grid().isEditing());
    EXPECT_EQ(grid().currentCell(), (GridCellId{1, 1}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(treeShape(), std::vector<std::string>{"L"});
    EXPECT_FALSE(view->isModified());
}

TEST_F(EditCommit, ClickInTheTableCommitsTheCode)
{
    newList("L");
    typeInCell(1, 1, "A");
    press(Qt::Key_Return);
    clickCell(2, 2);

    EXPECT_EQ(records(), std::vector<std::string>{"A|"});
    CodeData expectedRecord;
    expectedRecord.Code = "A";
    EXPECT_EQ(list().recordAt(0), expectedRecord);
    std::vector<std::string> expected{"L"};
    const auto node = attributeLines("A");
    expected.insert(expected.end(), node.begin(), node.end());
    EXPECT_EQ(treeShape(), expected);
    EXPECT_FALSE(codeNode(0)->isExpanded());
    EXPECT_FALSE(codeNode(0)->isSelected());
    EXPECT_EQ(grid().currentCell(), (GridCellId{2, 2}));
    EXPECT_TRUE(view->isModified());
}

TEST_F(EditCommit, ExtraRowOnlyForANewCodeInTheLastRow)
{
    struct Case
    {
        const char *what;
        std::function<void(ViewFixture &)> edit;
        int rowsAfter;  // data rows
    };
    // Each case starts from a list with the code "A" committed: rows "A", "".
    const std::vector<Case> cases{
        {"code typed into the last row", [](ViewFixture &f) { f.typeInCell(2, 1, "B"); }, 3},
        {"last row's code edited but unchanged",
         [](ViewFixture &f) { f.typeInCell(2, 1, ""); }, 2},
        {"short cut of the last row", [](ViewFixture &f) { f.typeInCell(2, 2, "7"); }, 2},
        {"code of another row", [](ViewFixture &f) { f.typeInCell(1, 1, "Z"); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (view->isModified())
            ui.answers.push_back(UserInteraction::Answer::No);
        newList("L");
        enterCodes({{"A", ""}});
        ASSERT_EQ(grid().rowCount(), 3);

        c.edit(*this);
        press(Qt::Key_Return);

        EXPECT_EQ(grid().rowCount() - 1, c.rowsAfter);
        EXPECT_EQ(cell(grid().rowCount() - 1, 0), std::to_string(c.rowsAfter));
        EXPECT_EQ(cell(grid().rowCount() - 1, 1), "");
    }

    // No extra row in the attribute table.
    clickNode(codeNode(0));
    typeInCell(8, 2, "value");
    press(Qt::Key_Return);
    EXPECT_EQ(grid().rowCount(), 9);
}

TEST_F(EditCommit, DuplicateIsRejectedAndNothingChanges)
{
    newList("L");
    enterCodes({{"A", "1"}, {"B", "2"}});
    const auto shapeBefore = treeShape();

    typeInCell(3, 1, "A");
    press(Qt::Key_Return);
    ASSERT_EQ(grid().rowCount(), 5);
    clickCell(1, 2);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, IllegalCodeName);
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::Warning);
    EXPECT_EQ(grid().currentCell(), (GridCellId{3, 1}));
    ASSERT_TRUE(grid().isEditing());
    EXPECT_EQ(editor()->text(), QStringLiteral("A"));
    EXPECT_EQ(editor()->cursorPosition(), 1);
    EXPECT_FALSE(editor()->hasSelectedText());
    EXPECT_EQ(cell(3, 1), "A");
    EXPECT_EQ(records(), (std::vector<std::string>{"A|1", "B|2"}));
    EXPECT_EQ(treeShape(), shapeBefore);

    // Rejected again at every later step while row 1 still shows "A".
    clickCell(2, 1);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(grid().currentCell(), (GridCellId{3, 1}));

    // Fixed by the user: committed.
    type("C");
    clickCell(2, 1);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(records(), (std::vector<std::string>{"A|1", "B|2", "C|"}));
}

TEST_F(EditCommit, CodesCompareByteForByte)
{
    struct Case
    {
        std::string existing;
        std::string typed;
        bool rejected;
    };
    const std::vector<Case> cases{
        {"ABC", "abc", false},
        {"abc", "abc ", false},
        {"abc", " abc", false},
        {"abc", "abc", true},
        {"a b", "a b", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("'" + c.existing + "' then '" + c.typed + "'");
        if (view->isModified())
            ui.answers.push_back(UserInteraction::Answer::No);
        newList("L");
        ui.messages.clear();
        enterCodes({{c.existing, ""}});

        typeInCell(2, 1, c.typed);
        clickCell(1, 1);

        EXPECT_EQ(ui.messages.size(), c.rejected ? 1u : 0u);
        EXPECT_EQ(list().count(), c.rejected ? 1u : 2u);
        if (!c.rejected) {
            EXPECT_EQ(bytes(codeNode(1)), c.typed);
        }
    }
}

TEST_F(EditCommit, EmptyCodes)
{
    newList("L");
    enterCodes({{"A", "1"}});

    // The empty last row reported at a step: nothing to commit, no message.
    clickCell(2, 1);
    clickCell(1, 2);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(records(), std::vector<std::string>{"A|1"});

    // A shortcut without a code is not committed.
    typeInCell(2, 2, "5");
    clickCell(1, 2);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(records(), std::vector<std::string>{"A|1"});

    // Emptying a code while the last row's code is empty too: rejected.
    typeInCell(1, 1, "");
    clickCell(1, 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, IllegalCodeName);
    EXPECT_EQ(grid().currentCell(), (GridCellId{1, 1}));
    EXPECT_EQ(records(), std::vector<std::string>{"A|1"});

    // Left through its "Short cut" cell: nothing is committed, and the record
    // and its node keep the code.
    press(Qt::Key_Tab);
    ASSERT_EQ(grid().currentCell(), (GridCellId{1, 2}));
    clickCell(2, 1);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(records(), std::vector<std::string>{"A|1"});
    EXPECT_EQ(bytes(codeNode(0)), "A");
}

TEST_F(EditCommit, RenamingACodeKeepsItsDefaults)
{
    newList("L");
    enterCodes({{"A", "1"}, {"B", "2"}});
    clickNode(codeNode(0));
    typeInCell(1, 2, "first");
    typeInCell(8, 2, "last");
    clickNode(root());

    typeInCell(1, 1, "Z");
    clickCell(2, 2);

    EXPECT_EQ(records(), (std::vector<std::string>{"Z|1", "B|2"}));
    EXPECT_EQ(list().recordAt(0).Default1, "first");
    EXPECT_EQ(list().recordAt(0).Default8, "last");
    EXPECT_EQ(bytes(codeNode(0)), "Z");
    EXPECT_EQ(bytes(codeNode(1)), "B");
    EXPECT_EQ(root()->childCount(), 2);
}

TEST_F(EditCommit, RenamingOneOfTwoEqualCodesRenamesItsOwnNode)
{
    CodeList source;
    source.appendCode("A", "1");
    source.appendCode("A", "2");
    writeFile("twice.crf", writeCrf(source));
    ASSERT_TRUE(view->openFile(path("twice.crf")));

    typeInCell(2, 1, "C");
    clickCell(1, 2);

    EXPECT_EQ(records(), (std::vector<std::string>{"A|1", "C|2"}));
    EXPECT_EQ(bytes(codeNode(0)), "A");
    EXPECT_EQ(bytes(codeNode(1)), "C");
}

TEST_F(EditCommit, ShortcutIsCutToTwoDigits)
{
    newList("L");
    typeInCell(1, 1, "A");
    typeInCell(1, 2, "123");
    clickCell(2, 1);

    EXPECT_EQ(cell(1, 2), "12");
    EXPECT_EQ(records(), std::vector<std::string>{"A|12"});

    typeInCell(1, 2, "a9b");
    EXPECT_EQ(editor()->text(), QStringLiteral("9"));
}

TEST_F(EditCommit, ShortcutIsCutWhicheverCellOfItsRowIsReported)
{
    newList("L");
    enterCodes({{"A", ""}});

    // Typed, then left for the row's "Code" cell by keyboard: the step
    // reports the code's cell, and the record still gets two digits.
    typeInCell(2, 1, "B");
    press(Qt::Key_Return);
    typeInCell(2, 2, "345");
    press(Qt::Key_Return);
    press(Qt::Key_Left);
    ASSERT_EQ(grid().currentCell(), (GridCellId{2, 1}));
    clickCell(1, 1);
    EXPECT_EQ(records(), (std::vector<std::string>{"A|", "B|34"}));
    EXPECT_EQ(cell(2, 2), "34");

    // A row turned down through its "Short cut" cell has its shortcut cut too.
    typeInCell(3, 1, "A");
    press(Qt::Key_Tab);
    typeOnCurrent("678");
    press(Qt::Key_Return);
    ASSERT_EQ(grid().currentCell(), (GridCellId{3, 2}));
    clickCell(1, 2);
    EXPECT_EQ(ui.messageTexts(), QStringList{IllegalCodeName});
    EXPECT_EQ(cell(3, 2), "67");
    EXPECT_EQ(records(), (std::vector<std::string>{"A|", "B|34"}));
}

TEST_F(EditCommit, RowLeftThroughItsShortCutCellIsCommittedAndChecked)
{
    newList("L");
    enterCodes({{"A", ""}, {"B", ""}});

    // A new code, then Tab to its shortcut: committed from there.
    typeInCell(3, 1, "C");
    press(Qt::Key_Tab);
    ASSERT_EQ(grid().currentCell(), (GridCellId{3, 2}));
    clickCell(1, 1);
    EXPECT_EQ(records(), (std::vector<std::string>{"A|", "B|", "C|"}));

    // A repeated code left the same way is turned down like in its own cell.
    typeInCell(4, 1, "A");
    press(Qt::Key_Tab);
    ASSERT_EQ(grid().currentCell(), (GridCellId{4, 2}));
    clickCell(2, 2);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, IllegalCodeName);
    EXPECT_EQ(grid().currentCell(), (GridCellId{4, 1}));
    ASSERT_TRUE(grid().isEditing());
    EXPECT_EQ(editor()->text(), QStringLiteral("A"));
    EXPECT_EQ(records(), (std::vector<std::string>{"A|", "B|", "C|"}));
    EXPECT_EQ(root()->childCount(), 3);
}

TEST_F(EditCommit, TreeClickAfterRejectionLeavesNoStrayEditor)
{
    newList("L");
    enterCodes({{"A", ""}, {"B", ""}});
    typeInCell(3, 1, "A");

    clickNode(codeNode(1));

    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(grid().isEditing());
    EXPECT_EQ(grid().editor(), nullptr);
    for (QLineEdit *edit : grid().findChildren<QLineEdit *>())
        EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    EXPECT_EQ(column(2), std::vector<std::string>(8, ""));
    EXPECT_EQ(records(), (std::vector<std::string>{"A|", "B|"}));

    // Typing now reaches no hidden editor; the tables come from the model.
    typeInCell(1, 2, "x");
    clickNode(root());
    EXPECT_EQ(column(1), (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(list().recordAt(1).Default1, "x");
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(EditCommit, KeyboardMovesToAnotherRowCommitInOrder)
{
    newList("L");
    typeInCell(1, 1, "A");
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    EXPECT_EQ(records(), std::vector<std::string>{"A|"});
    EXPECT_EQ(grid().currentCell(), (GridCellId{2, 1}));

    typeInCell(2, 1, "B");
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    EXPECT_EQ(records(), (std::vector<std::string>{"A|", "B|"}));

    // A rejected row change keeps the current cell in its row.
    typeInCell(1, 1, "B");
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(grid().currentCell(), (GridCellId{1, 1}));
    EXPECT_EQ(records(), (std::vector<std::string>{"A|", "B|"}));
}

TEST_F(EditCommit, NewCodeBelowAnEmptiedNewRowKeepsItsOwnRecord)
{
    newList("L");
    // "A" typed and emptied again without a commit leaves two new rows.
    typeInCell(1, 1, "A");
    press(Qt::Key_Return);
    ASSERT_EQ(grid().rowCount(), 3);
    press(Qt::Key_F2);
    ASSERT_TRUE(grid().isEditing());
    type("");
    press(Qt::Key_Tab);
    ASSERT_EQ(grid().currentCell(), (GridCellId{1, 2}));

    clickCell(2, 1);
    typeOnCurrent("B");
    press(Qt::Key_Return);
    clickCell(3, 2);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(records(), std::vector<std::string>{"B|"});
    // The table shows the list's order at once: "B", then the emptied row.
    EXPECT_EQ(column(1), (std::vector<std::string>{"B", "", ""}));

    // The emptied row then gets a record of its own instead of overwriting "B".
    clickCell(2, 1);
    typeOnCurrent("A");
    clickCell(2, 2);
    EXPECT_EQ(records(), (std::vector<std::string>{"B|", "A|"}));
    clickCell(1, 2);
    typeOnCurrent("5");
    clickCell(1, 1);
    EXPECT_EQ(records(), (std::vector<std::string>{"B|5", "A|"}));
    EXPECT_EQ(bytes(codeNode(0)), "B");
    EXPECT_EQ(bytes(codeNode(1)), "A");

    // The code table rebuilt from the model shows the list order.
    clickNode(root());
    EXPECT_EQ(column(1), (std::vector<std::string>{"B", "A", ""}));
}

TEST_F(EditCommit, ScrollingRunsTheStep)
{
    CodeList source;
    for (int i = 0; i < 30; ++i)
        source.appendCode("C" + std::to_string(i), "");
    writeFile("long.crf", writeCrf(source));
    // Opened into an empty editor, and again over the list it shows.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(view->openFile(path("long.crf")));
        QCoreApplication::processEvents();
        ASSERT_GT(grid().verticalScrollBar()->maximum(), 0);

        typeInCell(1, 1, "renamed");
        press(Qt::Key_Return);
        grid().verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);

        EXPECT_EQ(list().recordAt(0).Code, "renamed");
        ui.answers.push_back(UserInteraction::Answer::No);  // not saved
    }
}

TEST_F(EditCommit, BytesThatAreNotUtf8SurviveACommit)
{
    CodeList source;
    source.name = "n\xe4me";
    source.appendCode("\xe9t\xe9", "1");
    source.setDefault("\xe9t\xe9", 2, "\xff\xfe");
    writeFile("latin.crf", writeCrf(source));
    ASSERT_TRUE(view->openFile(path("latin.crf")));

    clickCell(1, 1);
    clickCell(1, 2);
    clickCell(2, 1);
    clickNode(codeNode(0));
    clickCell(2, 2);
    clickCell(3, 2);
    clickNode(root());

    EXPECT_EQ(list().recordAt(0), source.recordAt(0));
    EXPECT_EQ(bytes(codeNode(0)), "\xe9t\xe9");
    EXPECT_EQ(bytes(root()), "n\xe4me");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(view->isModified());
}

}
