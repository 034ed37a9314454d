// Deleting and moving codes, from the code tree (keys and context menu) and
// from the code table's number cells.

#include "ViewFixture.h"

#include "CodeTable.h"
#include "CodeTreeView.h"
#include "CrfWriter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using Answer = UserInteraction::Answer;

class EditList : public ViewFixture
{
public:
    // The list that holds these records of the opened file, in this order.
    static CodeList expectedList(const std::vector<std::pair<std::string, int>> &codes)
    {
        CodeList list;
        list.name = "L";
        for (const auto &[code, shortcut] : codes) {
            list.appendCode(code, std::to_string(shortcut));
            list.setDefault(code, 1, "d" + code);
        }
        return list;
    }

    void pressOnTree(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        tree().setFocus();
        QTest::keyClick(&tree(), key, modifiers);
    }

    // Makes the code node current in the tree, as the arrow keys do, without
    // changing the table.
    void codeTreeSelect(int index)
    {
        static_cast<CodeTreeView &>(tree()).selectNode(codeNode(index).index());
    }

    void rightClickNode(const TreeNode &node)
    {
        tree().scrollTo(node.index());
        QTest::mouseClick(tree().viewport(), Qt::RightButton, Qt::NoModifier,
                          tree().visualRect(node.index()).center());
    }

    QMenu *openMenu() const { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    QAction *menuAction(const char *name) const
    {
        QMenu *menu = openMenu();
        if (!menu)
            return nullptr;
        const QList<QAction *> items = menu->actions();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [name](QAction *item) { return item->objectName() == QLatin1String(name); });
        return found == items.end() ? nullptr : *found;
    }

    // Chooses an item of the open context menu with the mouse.
    void choose(const char *name)
    {
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr) << "no context menu";
        QAction *action = menuAction(name);
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        EXPECT_EQ(openMenu(), nullptr);
    }

    void closeMenu()
    {
        if (QMenu *menu = openMenu())
            menu->close();
    }

    void saveAs(const QString &name)
    {
        ui.savePaths.push_back(path(name));
        view->OnFileSaveAs();
    }

    std::vector<std::string> treeCodes() const
    {
        std::vector<std::string> codes;
        for (int i = 0; i < root()->childCount(); ++i)
            codes.push_back(bytes(codeNode(i)));
        return codes;
    }
};

TEST_F(EditList, DeleteRemovesTheCodeEverywhereAndSaveWritesTheRest)
{
    struct Route
    {
        const char *what;
        std::function<void(EditList &, int)> deleteCode;
    };
    const std::vector<Route> routes{
        {"Delete key on the selected node",
         [](EditList &t, int i) {
             t.clickNode(t.codeNode(i));
             t.pressOnTree(Qt::Key_Delete);
         }},
        {"the node's context menu",
         [](EditList &t, int i) {
             t.rightClickNode(t.codeNode(i));
             t.choose("deleteCode");
         }},
        {"the context menu of the row's number cell",
         [](EditList &t, int i) {
             t.clickCell(i + 1, 0, Qt::RightButton);
             t.choose("deleteCode");
         }},
    };
    struct Position
    {
        int index;
        std::vector<std::string> left;
        std::vector<std::pair<std::string, int>> expected;
    };
    const std::vector<Position> positions{
        {0, {"B", "C"}, {{"B", 2}, {"C", 3}}},
        {1, {"A", "C"}, {{"A", 1}, {"C", 3}}},
        {2, {"A", "B"}, {{"A", 1}, {"B", 2}}},
    };
    for (const Route &route : routes) {
        for (const Position &p : positions) {
            SCOPED_TRACE(std::string(route.what) + ", code " + std::to_string(p.index));
            openCodes({"A", "B", "C"});
            clickNode(root());
            ui.answers.push_back(Answer::Yes);

            route.deleteCode(*this, p.index);

            EXPECT_EQ(ui.questions.last(),
                      QStringLiteral("Delete code %1?").arg(QLatin1Char(char('A' + p.index))));
            EXPECT_TRUE(ui.messages.empty());
            const CodeList expected = expectedList(p.expected);
            EXPECT_EQ(list().records(), expected.records());
            EXPECT_EQ(treeCodes(), p.left);
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(codeNode(i)->childCount(), 8);
            EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
            EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3"}));
            EXPECT_EQ(column(1), (std::vector<std::string>{p.left[0], p.left[1], ""}));
            EXPECT_TRUE(view->isModified());

            view->OnFileSave();
            const std::string saved = readFile("list.crf");
            EXPECT_EQ(saved, writeCrf(expected));
            EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 14 + 9 * 2);
            EXPECT_FALSE(view->isModified());
            ui.questions.clear();
        }
    }
}

TEST_F(EditList, TheNodeThatTakesADeletedNodesPlaceIsSelected)
{
    openCodes({"A", "B", "C"});
    clickNode(codeNode(1));
    ui.answers.push_back(Answer::Yes);
    pressOnTree(Qt::Key_Delete);
    ASSERT_EQ(treeCodes(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(TreeNode::current(tree()), codeNode(1));
    EXPECT_TRUE(codeNode(1)->isSelected());
    EXPECT_TRUE(codeNode(1)->isExpanded());
    EXPECT_FALSE(codeNode(0)->isExpanded());
}

TEST_F(EditList, AnsweringNoChangesNothing)
{
    openCodes({"A", "B"});
    clickNode(codeNode(1));
    ui.answers.push_back(Answer::No);
    pressOnTree(Qt::Key_Delete);

    EXPECT_EQ(ui.questions, QStringList{"Delete code B?"});
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list().count(), 2u);
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
}

TEST_F(EditList, DeletingTheCodeOfTheAttributeTableShowsTheCodeTable)
{
    openCodes({"A", "B", "C"});
    clickNode(codeNode(1)->child(2));
    ASSERT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    typeInCell(3, 2, "typed before the delete");

    // Another code's deletion leaves the attribute table as it is.
    ui.answers.push_back(Answer::Yes);
    rightClickNode(codeNode(0));
    choose("deleteCode");
    EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    EXPECT_EQ(list().recordAt(0).Default3, "typed before the delete");  // the step ran first
    EXPECT_EQ(cell(1, 2), "dB");

    ui.answers.push_back(Answer::Yes);
    rightClickNode(codeNode(0));
    choose("deleteCode");
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
    EXPECT_EQ(cell(0, 1), "Code");
    EXPECT_EQ(column(1), (std::vector<std::string>{"C", ""}));
    EXPECT_FALSE(grid().currentCell().isValid());
    // The node that took the deleted one's place is selected.
    EXPECT_EQ(TreeNode::current(tree()), codeNode(0));
    EXPECT_TRUE(codeNode(0)->isSelected());
    EXPECT_TRUE(codeNode(0)->isExpanded());
}

TEST_F(EditList, ARejectedEditCancelsTheCommand)
{
    openCodes({"A", "B"});
    // Keys on the tree run the command, which runs the step; a right click
    // runs the step before its menu opens, and a refused step opens none.
    const std::vector<std::function<void()>> commands{
        [&] {
            pressOnTree(Qt::Key_Down);
            pressOnTree(Qt::Key_Delete);
        },
        [&] {
            pressOnTree(Qt::Key_Down);
            pressOnTree(Qt::Key_Down, Qt::AltModifier);
        },
        [&] {
            rightClickNode(codeNode(1));
            EXPECT_EQ(openMenu(), nullptr);
        },
        [&] {
            clickCell(1, 0, Qt::RightButton);
            EXPECT_EQ(openMenu(), nullptr);
        },
    };
    for (const auto &command : commands) {
        clickNode(root());
        typeInCell(3, 1, "A");  // a code that row 1 shows
        ui.messages.clear();
        command();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Illegal code name!"});
        EXPECT_TRUE(ui.questions.isEmpty());
        EXPECT_EQ(treeCodes(), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(list().count(), 2u);
        closeMenu();
    }
}

TEST_F(EditList, ADeleteFollowedByANewCodeCommitsToTheRightRecords)
{
    openCodes({"A", "B", "C"});
    clickNode(root());
    ui.answers.push_back(Answer::Yes);
    clickCell(2, 0, Qt::RightButton);
    choose("deleteCode");
    ASSERT_EQ(column(1), (std::vector<std::string>{"A", "C", ""}));

    typeInCell(3, 1, "D");
    press(Qt::Key_Return);
    typeInCell(2, 1, "C2");  // the row of C, renamed
    clickCell(1, 2);
    clickCell(3, 1);

    EXPECT_EQ(records(), (std::vector<std::string>{"A|1", "C2|3", "D|"}));
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"A", "C2", "D"}));
    EXPECT_EQ(list().recordAt(1).Default1, "dC");
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(EditList, MoveSwapsNeighboursAndSaveWritesTheNewOrder)
{
    openCodes({"A", "B", "C"});
    clickNode(root());
    clickNode(codeNode(2));
    // Alt+Up on C, then its menu's Move Up: C goes to the top.
    pressOnTree(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(TreeNode::current(tree()), codeNode(1));  // the selection follows
    EXPECT_TRUE(codeNode(1)->isSelected());
    rightClickNode(codeNode(1));
    choose("moveUp");
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"C", "A", "B"}));

    // At the top, Move Up does nothing and is disabled.
    clickNode(codeNode(0));
    pressOnTree(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"C", "A", "B"}));
    rightClickNode(codeNode(0));
    ASSERT_NE(menuAction("moveUp"), nullptr);
    EXPECT_FALSE(menuAction("moveUp")->isEnabled());
    EXPECT_TRUE(menuAction("moveDown")->isEnabled());
    closeMenu();
    rightClickNode(codeNode(2));
    EXPECT_FALSE(menuAction("moveDown")->isEnabled());
    closeMenu();

    // From the code table, with its current cell following the code.
    clickNode(root());
    clickCell(1, 2);
    clickCell(1, 0, Qt::RightButton);
    choose("moveDown");
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"A", "C", "B", ""}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"1", "3", "2", ""}));
    EXPECT_EQ((grid().currentCell()), (GridCellId{2, 2}));
    clickNode(codeNode(1));
    pressOnTree(Qt::Key_Down, Qt::AltModifier);

    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"A", "B", "C"}));
    clickNode(root());
    EXPECT_EQ(column(1), (std::vector<std::string>{"A", "B", "C", ""}));
    EXPECT_TRUE(view->isModified());
    view->OnFileSave();
    EXPECT_EQ(readFile("list.crf"), writeCrf(expectedList({{"A", 1}, {"B", 2}, {"C", 3}})));

    clickNode(codeNode(0));
    pressOnTree(Qt::Key_Down, Qt::AltModifier);
    view->OnFileSave();
    EXPECT_EQ(readFile("list.crf"), writeCrf(expectedList({{"B", 2}, {"A", 1}, {"C", 3}})));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditList, TypedTextMovesWithItsRow)
{
    openCodes({"A", "B"});
    clickNode(root());
    typeInCell(1, 1, "A-typed");
    press(Qt::Key_Return);
    // The step before the move commits the row being edited.
    clickNode(codeNode(0));
    pressOnTree(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(records(), (std::vector<std::string>{"B|2", "A-typed|1"}));
    clickNode(root());
    EXPECT_EQ(column(1), (std::vector<std::string>{"B", "A-typed", ""}));
}

// A code moved to an end passes every row between at once; a row the user
// typed into (which the table holds itself) goes with its record.
TEST_F(EditList, TypedTextMovesWithItsRowWhenACodeGoesToAnEnd)
{
    struct Case
    {
        int moved;  // the code node
        Qt::Key key;
        std::vector<std::string> shown;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {3, Qt::Key_Home, {"D", "A", "B-typed", "C", ""}, {"D|4", "A|1", "B-typed|2", "C|3"}},
        {0, Qt::Key_End, {"B-typed", "C", "D", "A", ""}, {"B-typed|2", "C|3", "D|4", "A|1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moved);
        openCodes({"A", "B", "C", "D"});
        clickNode(root());
        typeInCell(2, 1, "B-typed");
        press(Qt::Key_Return);
        ASSERT_EQ(list().recordAt(1).Code, "B") << "Enter commits nothing";

        static_cast<CodeTreeView &>(tree()).selectNode(codeNode(c.moved).index());
        pressOnTree(c.key, Qt::AltModifier);
        EXPECT_EQ(column(1), c.shown);
        EXPECT_EQ(records(), c.records);
        EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The record of the code table's current row, which the commands act on.
TEST_F(EditList, TheCurrentRowOfTheCodeTableNamesItsRecord)
{
    openCodes({"A", "B", "C"});
    const auto *table = view->findChild<::CodeTable *>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->currentCodeRecord(), NotFound) << "no cell is current after Open";
    const std::pair<GridCellId, std::size_t> cases[] = {
        {{2, 1}, 1},
        {{3, 2}, 2},
        {{1, 2}, 0},
        {{4, 1}, NotFound},  // the row of a new code
    };
    for (const auto &[cell, record] : cases) {
        clickCell(cell.row, cell.column);
        ASSERT_EQ(grid().currentCell(), cell);
        EXPECT_EQ(table->currentCodeRecord(), record) << cell.row << "," << cell.column;
    }
    // The current row follows its record when another code moves past it.
    clickCell(2, 1);
    static_cast<CodeTreeView &>(tree()).selectNode(codeNode(2).index());
    pressOnTree(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(bytes(codeNode(2)), "B");
    EXPECT_EQ(table->currentCodeRecord(), 2u);
    EXPECT_EQ(cell(grid().currentCell().row, 1), "B");
    // The attribute table has no code rows.
    clickNode(codeNode(0));
    EXPECT_EQ(table->currentCodeRecord(), NotFound);
}

TEST_F(EditList, CommandsAreAbsentOrDisabledWhereThereIsNoCode)
{
    openCodes({"A"});
    clickNode(root());
    // The root, an attribute node: no code menu (the root's has none of
    // its commands), and Delete does nothing.
    for (const TreeNode &node : {root(), codeNode(0)->child(0)}) {
        clickNode(node);
        rightClickNode(node);
        EXPECT_EQ(menuAction("deleteCode"), nullptr);
        closeMenu();
        pressOnTree(Qt::Key_Delete);
        EXPECT_TRUE(ui.questions.isEmpty());
    }
    clickNode(root());
    // The empty row offers the commands disabled; header cells offer none.
    clickCell(2, 0, Qt::RightButton);
    ASSERT_NE(openMenu(), nullptr);
    for (const char *name : {"deleteCode", "moveUp", "moveDown", "moveToTop", "moveToBottom"})
        EXPECT_FALSE(menuAction(name)->isEnabled()) << name;
    closeMenu();
    clickCell(0, 1, Qt::RightButton);
    EXPECT_EQ(openMenu(), nullptr);
    // So does the attribute table.
    clickNode(codeNode(0));
    clickCell(1, 0, Qt::RightButton);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(list().count(), 1u);
}

TEST_F(EditList, EnterOnANodeActsAsAClick)
{
    openCodes({"A", "B"});
    clickNode(root());
    typeInCell(1, 2, "7");
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Down);
    QTest::keyClick(&tree(), Qt::Key_End);
    ASSERT_EQ(TreeNode::current(tree()), codeNode(1));
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);  // keys only move the selection
    QTest::keyClick(&tree(), Qt::Key_Return);
    EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    EXPECT_EQ(view->currentCode(), "B");
    EXPECT_EQ(list().recordAt(0).Shortcut, "7");  // the step ran first
    QTest::keyClick(&tree(), Qt::Key_Home);
    QTest::keyClick(&tree(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
}

TEST_F(EditList, NoCurrentCellAfterOpenWithARepeatedFirstCode)
{
    std::vector<std::string> codes{"DUP"};
    for (int i = 0; i < 30; ++i)
        codes.push_back((i < 10 ? "K0" : "K") + std::to_string(i));
    codes.push_back("DUP");
    openCodes(codes);
    grid().setFocus();
    QTest::qWait(0);
    EXPECT_FALSE(grid().currentCell().isValid());

    // A scroll and a tree click run the step: it has nothing to report.
    QTest::keyClick(static_cast<QWidget *>(grid().verticalScrollBar()), Qt::Key_PageDown);
    clickNode(codeNode(5));
    clickNode(root());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(grid().currentCell().isValid());

    ui.savePaths.push_back(path("saved.crf"));
    view->OnFileSaveAs();
    EXPECT_EQ(readFile("saved.crf"), writeCrf(list()));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditList, ARepeatedCodeKeepsItsValuesWhenItsFirstCopyMovesOrGoes)
{
    // A, B, A: reading gives the values of A to its first copy.
    CodeList source;
    source.name = "L";
    source.appendCode("A", "1");
    source.appendCode("B", "2");
    source.appendCode("A", "3");
    source.setDefault("A", 1, "a1second");
    writeFile("list.crf", writeCrf(source));
    ASSERT_TRUE(view->openFile(path("list.crf")));
    const auto info1Of = [&](int node) {
        clickNode(codeNode(node));
        return cell(1, 2);
    };
    EXPECT_EQ(info1Of(0), "a1second");
    EXPECT_EQ(info1Of(2), "a1second");

    // The first A moves below the other, which is first now and has them.
    clickNode(codeNode(0));
    pressOnTree(Qt::Key_Down, Qt::AltModifier);
    pressOnTree(Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(treeCodes(), (std::vector<std::string>{"B", "A", "A"}));
    EXPECT_EQ(cell(1, 2), "a1second");
    EXPECT_EQ(info1Of(1), "a1second");
    EXPECT_EQ(info1Of(2), "a1second");
    saveAs("moved.crf");
    CodeList moved;
    moved.name = "L";
    moved.appendCode("B", "2");
    moved.appendCode("A", "3");
    moved.appendCode("A", "1");
    moved.setDefault("A", 1, "a1second");
    EXPECT_EQ(readFile("moved.crf"), writeCrf(moved));

    // Deleting the first A from the table: the question says which copy,
    // and the other copy keeps the values.
    clickNode(root());
    ui.answers.push_back(Answer::Yes);
    clickCell(2, 0, Qt::RightButton);
    choose("deleteCode");
    EXPECT_EQ(ui.questions.back(), QStringLiteral("Delete code A (No. 2)?"));
    ASSERT_EQ(treeCodes(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(info1Of(1), "a1second");
    saveAs("deleted.crf");
    CodeList deleted;
    deleted.name = "L";
    deleted.appendCode("B", "2");
    deleted.appendCode("A", "1");
    deleted.setDefault("A", 1, "a1second");
    EXPECT_EQ(readFile("deleted.crf"), writeCrf(deleted));

    // A code that is not repeated: the question names the code only.
    clickNode(root());
    ui.answers.push_back(Answer::No);
    clickCell(1, 0, Qt::RightButton);
    choose("deleteCode");
    EXPECT_EQ(ui.questions.back(), QStringLiteral("Delete code B?"));
    EXPECT_TRUE(ui.messages.empty());
}

// Whichever copy of a repeated code is deleted or moved, the table shows the
// record of the node in bold, or the code table with the root in bold, and a
// value typed afterwards reaches only the code on screen.
TEST_F(EditList, TheTableFollowsTheBoldNodeWhenACopyOfARepeatedCodeGoesOrMoves)
{
    struct Case
    {
        int shown;    // the code node clicked
        int changed;  // the code node deleted or moved
        const char *command;
        int boldAfter;  // the code node in bold afterwards; -1: the root
    };
    const Case cases[] = {
        {2, 2, "delete", -1},  // the later copy, shown and deleted
        {0, 0, "delete", -1},
        {2, 0, "delete", -1},  // the copy whose values were shown
        {2, 1, "delete", 1},   // another code above it
        {2, 2, "top", 0},
        {0, 0, "bottom", 2},
        {2, 1, "top", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + " " + c.command + " " + std::to_string(c.changed));
        CodeList source;
        source.name = "L";
        source.appendCode("A", "1");
        source.appendCode("B", "2");
        source.appendCode("A", "3");
        source.setDefault("A", 1, "a");
        source.setDefault("B", 1, "b");
        writeFile("list.crf", writeCrf(source));
        ASSERT_TRUE(view->openFile(path("list.crf")));

        clickNode(codeNode(c.shown));
        ASSERT_EQ(static_cast<CodeTreeView &>(tree()).shownNode(), codeNode(c.shown).index());
        codeTreeSelect(c.changed);
        if (std::string(c.command) == "delete") {
            ui.answers.push_back(Answer::Yes);
            pressOnTree(Qt::Key_Delete);
        } else {
            pressOnTree(std::string(c.command) == "top" ? Qt::Key_Home : Qt::Key_End, Qt::AltModifier);
        }

        const QModelIndex bold = static_cast<CodeTreeView &>(tree()).shownNode();
        if (c.boldAfter < 0) {
            EXPECT_EQ(bold, root().index());
            EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
            EXPECT_EQ(cell(0, 1), "Code");
            continue;
        }
        ASSERT_EQ(bold, codeNode(c.boldAfter).index());
        const std::string boldCode = bytes(codeNode(c.boldAfter));
        EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
        EXPECT_EQ(view->currentCode(), boldCode);
        EXPECT_EQ(cell(1, 2), boldCode == "A" ? "a" : "b");

        // A value typed now goes to the code in bold, and to no other.
        const CodeList before = list();
        typeInCell(2, 2, "typed");
        clickNode(root());
        const std::size_t holder = list().findFirst(boldCode);
        ASSERT_NE(holder, NotFound);
        for (std::size_t i = 0; i < list().count(); ++i)
            EXPECT_EQ(list().recordAt(i).Default2, i == holder ? "typed" : before.recordAt(i).Default2) << i;
    }
}

TEST_F(EditList, MoveToTopAndBottomTakeACodeToAnEndAndSaveWritesTheNewOrder)
{
    openCodes({"A", "B", "C", "D"});
    clickNode(root());
    clickNode(codeNode(2));
    pressOnTree(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"C", "A", "B", "D"}));
    EXPECT_EQ(TreeNode::current(tree()), codeNode(0));  // the selection follows

    // At the top, Alt+Home does nothing and Move to Top is disabled.
    pressOnTree(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"C", "A", "B", "D"}));
    rightClickNode(codeNode(0));
    ASSERT_NE(menuAction("moveToTop"), nullptr);
    EXPECT_FALSE(menuAction("moveToTop")->isEnabled());
    for (const auto &[name, text, keys] : {std::tuple{"moveToTop", "Move to Top", "Alt+Home"},
                                           std::tuple{"moveToBottom", "Move to Bottom", "Alt+End"}}) {
        EXPECT_EQ(menuAction(name)->text(), QLatin1String(text));
        EXPECT_EQ(menuAction(name)->shortcut(), QKeySequence(QLatin1String(keys)));
        EXPECT_TRUE(menuAction(name)->isShortcutVisibleInContextMenu());
    }
    choose("moveToBottom");
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"A", "B", "D", "C"}));
    rightClickNode(codeNode(3));
    EXPECT_FALSE(menuAction("moveToBottom")->isEnabled());
    closeMenu();
    clickNode(codeNode(3));
    pressOnTree(Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"A", "B", "D", "C"}));

    // From the code table's number cells; text typed into a row moves with
    // its row, once the step has committed it.
    clickNode(root());
    typeInCell(2, 2, "9");
    clickCell(4, 0, Qt::RightButton);
    choose("moveToTop");
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"C", "A", "B", "D", ""}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"3", "1", "9", "4", ""}));
    clickCell(2, 0, Qt::RightButton);
    choose("moveToBottom");
    EXPECT_EQ(column(1), (std::vector<std::string>{"C", "B", "D", "A", ""}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"3", "9", "4", "1", ""}));
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"C", "B", "D", "A"}));

    EXPECT_TRUE(view->isModified());
    view->OnFileSave();
    EXPECT_EQ(readFile("list.crf"), writeCrf(expectedList({{"C", 3}, {"B", 9}, {"D", 4}, {"A", 1}})));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditList, SortCodesAsksThenOrdersTheCodesByTheirBytes)
{
    openCodes({"b", "B", "a", "B"});
    clickNode(root());

    ui.answers.push_back(Answer::No);
    rightClickNode(root());
    choose("sortCodes");
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Sort the codes of L by code?")});
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"b", "B", "a", "B"}));
    EXPECT_FALSE(view->isModified());

    // What is being typed is committed first; repeated codes keep their
    // order, and the first B keeps the code's values.
    typeInCell(1, 2, "7");
    ui.answers.push_back(Answer::Yes);
    rightClickNode(root());
    choose("sortCodes");
    EXPECT_EQ(treeCodes(), (std::vector<std::string>{"B", "B", "a", "b"}));
    EXPECT_EQ(records(), (std::vector<std::string>{"B|2", "B|4", "a|3", "b|7"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"B", "B", "a", "b", ""}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"2", "4", "3", "7", ""}));
    EXPECT_TRUE(view->isModified());

    view->OnFileSave();
    EXPECT_EQ(readFile("list.crf"), writeCrf(expectedList({{"B", 2}, {"B", 4}, {"a", 3}, {"b", 7}})));
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
