// The code commands as actions: the move keys in the code table and its cell
// editor, the enabled states, what stays in view after a command, and the
// node a right click names.

#include "ViewFixture.h"

#include "EditorActions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

using Command = EditorActions::Command;

class CommandActions : public ViewFixture
{
public:
    QAction *command(Command which) const { return view->actions()->action(which); }

    QMenu *openMenu() const { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    void closeMenu()
    {
        if (QMenu *menu = openMenu())
            menu->close();
    }

    void pressOnTree(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        tree().setFocus();
        QTest::keyClick(&tree(), key, modifiers);
    }

    std::vector<std::string> codes() const
    {
        std::vector<std::string> result;
        for (const CodeData &record : list().records())
            result.push_back(record.Code);
        return result;
    }

    // Codes "C0000", "C0001", ... in descending order, so that sorting
    // turns the list round.
    void openManyCodes(int count)
    {
        std::vector<std::string> names;
        for (int i = count - 1; i >= 0; --i) {
            char name[16];
            std::snprintf(name, sizeof name, "C%04d", i);
            names.emplace_back(name);
        }
        openCodes(names);
    }

    bool nodeInView(const TreeNode &node) const
    {
        const QRect rect = tree().visualRect(node.index());
        return rect.isValid() && tree().viewport()->rect().contains(rect);
    }
};

TEST_F(CommandActions, MoveKeysInTheCodeTableMoveTheCurrentRowsCodeAndTheRowFollows)
{
    struct Case
    {
        Qt::Key key;
        int row;
        std::vector<std::string> order;
        int rowAfter;
    };
    const Case cases[] = {
        {Qt::Key_Up, 3, {"A", "C", "B", "D"}, 2},
        {Qt::Key_Down, 2, {"A", "C", "B", "D"}, 3},
        {Qt::Key_Home, 4, {"D", "A", "B", "C"}, 1},
        {Qt::Key_End, 1, {"B", "C", "D", "A"}, 4},
    };
    for (const bool editing : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QKeySequence(Qt::ALT | c.key).toString().toStdString() + (editing ? ", editor open" : ""));
            openCodes({"A", "B", "C", "D"});
            clickNode(root());
            const std::string moved = list().recordAt(std::size_t(c.row - 1)).Code;
            if (editing) {
                // The typed shortcut is committed first and moves with its code.
                typeInCell(c.row, 2, "9");
                ASSERT_TRUE(grid().isEditing());
            } else {
                clickCell(c.row, 2);
            }
            press(c.key, Qt::AltModifier);

            EXPECT_EQ(codes(), c.order);
            EXPECT_EQ(column(1), (std::vector<std::string>{c.order[0], c.order[1], c.order[2], c.order[3], ""}));
            EXPECT_EQ(cell(c.rowAfter, 1), moved);
            EXPECT_EQ(list().recordAt(std::size_t(c.rowAfter - 1)).Shortcut,
                      editing ? "9" : std::to_string(moved[0] - 'A' + 1));
            EXPECT_EQ(grid().currentCell(), (GridCellId{c.rowAfter, 2}));
            EXPECT_FALSE(grid().isEditing());
            EXPECT_TRUE(view->isModified());
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

TEST_F(CommandActions, ARefusedEditCancelsAMoveKeyInTheCellEditor)
{
    openCodes({"A", "B"});
    clickNode(root());
    typeInCell(2, 1, "A");  // the code row 1 shows
    press(Qt::Key_Up, Qt::AltModifier);

    EXPECT_EQ(ui.messageTexts(), QStringList{"Illegal code name!"});
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(view->isModified());
    // The editor is open again on the refused code.
    EXPECT_TRUE(grid().isEditing());
    EXPECT_EQ(grid().currentCell(), (GridCellId{2, 1}));
}

TEST_F(CommandActions, DeleteInTheTableKeepsItsMeaningForTheCell)
{
    openCodes({"A", "B"});
    clickNode(root());
    // In the cell editor it deletes a character.
    openEditor(2, 1);
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    EXPECT_EQ(editor()->text(), QString());
    press(Qt::Key_Escape);
    // On a current cell it empties the cell; the code stays in the list.
    clickCell(2, 2);
    press(Qt::Key_Delete);
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CommandActions, EnabledStatesFollowTheListAndWhatIsCurrent)
{
    openCodes({"A", "B", "C"});
    struct State
    {
        const char *where;
        std::function<void(CommandActions &)> go;
        bool deleteCode, up, down;
    };
    const State states[] = {
        {"the root node", [](CommandActions &t) { t.clickNode(t.root()); }, false, false, false},
        {"the first code node", [](CommandActions &t) { t.clickNode(t.codeNode(0)); }, true, false, true},
        {"the second code node", [](CommandActions &t) { t.clickNode(t.codeNode(1)); }, true, true, true},
        {"an attribute node", [](CommandActions &t) { t.clickNode(t.codeNode(2)->child(0)); }, false, false, false},
        // In the table Delete belongs to the cell (see above).
        {"the last code row",
         [](CommandActions &t) {
             t.clickNode(t.root());
             t.clickCell(3, 1);
         },
         false, true, false},
        {"the new code's row", [](CommandActions &t) { t.clickCell(4, 1); }, false, false, false},
        {"the attribute table",
         [](CommandActions &t) {
             t.clickNode(t.codeNode(1));
             t.clickCell(1, 2);
         },
         false, false, false},
        {"the tree's selected code again",
         [](CommandActions &t) {
             t.tree().setFocus();
             t.tree().setCurrentIndex(t.codeNode(2).index());
         },
         true, true, false},
    };
    for (const State &state : states) {
        SCOPED_TRACE(state.where);
        state.go(*this);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);  // a key looks again
        EXPECT_EQ(command(Command::DeleteCode)->isEnabled(), state.deleteCode);
        EXPECT_EQ(command(Command::MoveUp)->isEnabled(), state.up);
        EXPECT_EQ(command(Command::MoveToTop)->isEnabled(), state.up);
        EXPECT_EQ(command(Command::MoveDown)->isEnabled(), state.down);
        EXPECT_EQ(command(Command::MoveToBottom)->isEnabled(), state.down);
    }
    // The file commands are always there; Sort Codes needs two codes.
    for (Command file : {Command::New, Command::Open, Command::Save, Command::SaveAs, Command::CodeName})
        EXPECT_TRUE(command(file)->isEnabled());
    EXPECT_TRUE(command(Command::SortCodes)->isEnabled());
    openCodes({"A"});
    EXPECT_FALSE(command(Command::SortCodes)->isEnabled());
    // A key of a disabled command goes on to the table: Alt+Down on the
    // attribute table changes no code.
    clickNode(codeNode(0));
    clickCell(1, 2);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(codes(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(view->isModified());
}

TEST_F(CommandActions, EveryMoveSortAndDeleteKeepsTheSelectedNodeAndTheCurrentRowInView)
{
    constexpr int Count = 5000;
    openManyCodes(Count);

    // The tree: the last node goes to the top and back.
    clickNode(codeNode(Count - 1));
    pressOnTree(Qt::Key_Home, Qt::AltModifier);
    ASSERT_EQ(list().recordAt(0).Code, "C0000");
    EXPECT_EQ(TreeNode::current(tree()), codeNode(0));
    EXPECT_TRUE(nodeInView(codeNode(0)));
    pressOnTree(Qt::Key_End, Qt::AltModifier);
    ASSERT_EQ(list().recordAt(Count - 1).Code, "C0000");
    EXPECT_TRUE(nodeInView(codeNode(Count - 1)));

    // A delete selects the node that takes the deleted one's place, in view.
    clickNode(codeNode(Count - 2));
    tree().scrollToTop();
    ui.answers.push_back(UserInteraction::Answer::Yes);
    pressOnTree(Qt::Key_Delete);
    ASSERT_EQ(list().count(), std::size_t(Count - 1));
    EXPECT_EQ(TreeNode::current(tree()), codeNode(Count - 2));
    EXPECT_TRUE(nodeInView(codeNode(Count - 2)));

    // The code table: the current row follows its code to either end.
    clickNode(root());
    const int last = Count - 1;
    grid().setFocus();
    // The first current cell after a rebuild is not scrolled to; the
    // second is.
    grid().setCurrentCell(last, 2);
    grid().setCurrentCell(last, 1);
    ASSERT_TRUE(grid().isCellVisible(last, 1));
    press(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(grid().currentCell(), (GridCellId{1, 1}));
    EXPECT_TRUE(grid().isCellVisible(1, 1));
    press(Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(grid().currentCell(), (GridCellId{last, 1}));
    EXPECT_TRUE(grid().isCellVisible(last, 1));

    // Sorting turns the list round; the current row goes with its code,
    // from the bottom to the top.
    const std::string moved = cell(last, 1);
    ui.answers.push_back(UserInteraction::Answer::Yes);
    command(Command::SortCodes)->trigger();
    ASSERT_EQ(list().recordAt(0).Code, "C0000");
    const GridCellId current = grid().currentCell();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(cell(current.row, 1), moved);
    EXPECT_EQ(current.row, 1);
    EXPECT_TRUE(grid().isCellVisible(current.row, 1));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CommandActions, ARightClickSelectsItsNodeBeforeTheMenuOpens)
{
    openCodes({"TREE", "FENCE", "POLE"});
    clickNode(codeNode(0));
    ASSERT_EQ(TreeNode::current(tree()), codeNode(0));

    const QRect fence = tree().visualRect(codeNode(1).index());
    QTest::mouseClick(tree().viewport(), Qt::RightButton, Qt::NoModifier, fence.center());
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TreeNode::current(tree()), codeNode(1));
    EXPECT_TRUE(codeNode(1)->isSelected());
    EXPECT_FALSE(codeNode(0)->isSelected());
    // The menu's commands are FENCE's, and the very actions of the keys.
    EXPECT_EQ(menu->actions(), (QList<QAction *>{command(Command::DeleteCode), command(Command::MoveUp),
                                                 command(Command::MoveDown), command(Command::MoveToTop),
                                                 command(Command::MoveToBottom)}));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(command(Command::MoveToTop)).center());
    EXPECT_EQ(codes(), (std::vector<std::string>{"FENCE", "TREE", "POLE"}));
    EXPECT_EQ(TreeNode::current(tree()), codeNode(0));
    // The table stays on TREE's attributes: a right click only selects.
    EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    EXPECT_EQ(view->currentCode(), "TREE");

    // The keys act on the selected node again once the menu is gone.
    pressOnTree(Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(codes(), (std::vector<std::string>{"TREE", "POLE", "FENCE"}));

    // The root node too, whose menu sorts.
    QTest::mouseClick(tree().viewport(), Qt::RightButton, Qt::NoModifier,
                      tree().visualRect(root().index()).center());
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(TreeNode::current(tree()), root());
    EXPECT_EQ(openMenu()->actions(), QList<QAction *>{command(Command::SortCodes)});
    closeMenu();
}

} // namespace
