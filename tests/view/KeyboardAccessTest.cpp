// The editor for keyboard-only users and screen readers: leaving the table,
// context menus from the keyboard, the mark on the shown node, the names that
// screen readers read, and where the file choosers start.

#include "ViewFixture.h"

#include "CGridCtrl.h"
#include "CodeTreeView.h"
#include "CrfWriter.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

class KeyboardAccess : public ViewFixture
{
public:
    void SetUp() override
    {
        ViewFixture::SetUp();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    // A key as the user presses it: to whatever has the focus.
    static void key(QKeyCombination keys)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
    }

    bool focusInTable() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && grid().isAncestorOf(focus);
    }
    bool focusInTree() const { return QApplication::focusWidget() == &tree(); }

    static QMenu *openMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
    static void closeMenu()
    {
        if (QMenu *menu = openMenu())
            menu->close();
    }

    CodeTreeView &codeTree() const { return static_cast<CodeTreeView &>(tree()); }

    static QString accessibleName(QObject *object)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(QAccessible::Name) : QStringLiteral("<none>");
    }
    QWidget *tableView() const { return grid().focusProxy(); }
};

TEST_F(KeyboardAccess, CtrlTabLeavesTheTableFromAnyStateAndComesBack)
{
    newList("L");
    const QKeyCombination keys[] = {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab,
                                    Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab};
    for (QKeyCombination leave : keys) {
        SCOPED_TRACE(QKeySequence(leave).toString().toStdString());
        // A cell being edited: leaving commits it as a click elsewhere does.
        const int row = grid().rowCount() - 1;
        ASSERT_NE(openEditor(row, 1), nullptr);
        type("C" + std::to_string(row));
        ASSERT_TRUE(focusInTable());
        key(leave);
        EXPECT_TRUE(focusInTree());
        EXPECT_FALSE(grid().isEditing());
        ASSERT_EQ(list().count(), std::size_t(row));
        EXPECT_EQ(list().recordAt(std::size_t(row - 1)).Code, "C" + std::to_string(row));
        key(leave);
        EXPECT_TRUE(focusInTable());
        // A current cell without an editor.
        key(leave);
        EXPECT_TRUE(focusInTree());
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KeyboardAccess, LeavingWithARefusedCodeShowsTheMessageOnceAndStays)
{
    openCodes({"A"});
    typeInCell(2, 1, "A");
    key(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Illegal code name!"});
    // The editor is open again on the refused code.
    EXPECT_TRUE(grid().isEditing());
    EXPECT_TRUE(focusInTable());
    EXPECT_EQ(list().count(), 1u);
}

// A file may hold a code twice. Its rows are what was read: leaving one of
// them untouched, or after retyping the same code, is no duplicate of the
// user's, so no key may be held back by a refusal there.
TEST_F(KeyboardAccess, RowsOfARepeatedCodeAreLeftFreelyWhenTheirCodeIsUnchanged)
{
    openCodes({"A", "B", "A"});
    // `to`: the cell current afterwards; row 0 for the focus in the tree, -1
    // for the row's menu open.
    struct Case
    {
        GridCellId from;
        bool retype;  // the same code typed again into the editor
        QKeyCombination leave;
        GridCellId to;
    };
    const Case cases[] = {
        {{1, 1}, false, Qt::CTRL | Qt::Key_Tab, {0, 0}},
        {{1, 1}, false, QKeyCombination(Qt::Key_Down), {2, 1}},
        {{1, 2}, false, QKeyCombination(Qt::Key_Tab), {2, 1}},
        {{1, 2}, false, QKeyCombination(Qt::Key_Down), {2, 2}},
        {{1, 1}, false, Qt::SHIFT | Qt::Key_F10, {-1, -1}},
        {{1, 1}, true, Qt::CTRL | Qt::Key_Tab, {0, 0}},
        {{1, 1}, true, QKeyCombination(Qt::Key_Tab), {1, 2}},
        {{3, 1}, false, QKeyCombination(Qt::Key_Up), {2, 1}},
        {{3, 2}, false, Qt::SHIFT | Qt::Key_Tab, {3, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from.row) + "," + std::to_string(c.from.column)
                     + (c.retype ? " retyped " : " ") + QKeySequence(c.leave).toString().toStdString());
        clickNode(root());
        ui.messages.clear();
        if (c.retype)
            typeInCell(c.from.row, c.from.column, "A");
        else
            clickCell(c.from.row, c.from.column);
        ASSERT_EQ(grid().currentCell(), c.from);
        key(c.leave);
        EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(",").toStdString();
        EXPECT_FALSE(grid().isEditing());
        if (c.to.row == 0) {
            EXPECT_TRUE(focusInTree());
        } else if (c.to.row < 0) {
            EXPECT_NE(openMenu(), nullptr) << "no menu for the row";
            closeMenu();
        } else {
            EXPECT_EQ(grid().currentCell(), c.to);
        }
        EXPECT_EQ(list().count(), 3u);
        EXPECT_EQ(list().recordAt(std::size_t(c.from.row - 1)).Code, "A");
    }
    // A code the user changes to one that another row shows is still refused.
    clickNode(root());
    ui.messages.clear();
    typeInCell(2, 1, "A");
    key(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Illegal code name!"});
    EXPECT_TRUE(grid().isEditing());
    EXPECT_EQ(list().recordAt(1).Code, "B");
}

TEST_F(KeyboardAccess, MenuKeyAndShiftF10OpenTheMenuOfTheCurrentRow)
{
    openCodes({"A", "B"});
    for (QKeyCombination menuKey : {QKeyCombination(Qt::Key_Menu), Qt::SHIFT | Qt::Key_F10}) {
        SCOPED_TRACE(QKeySequence(menuKey).toString().toStdString());
        clickCell(2, menuKey.key() == Qt::Key_Menu ? 1 : 2);  // current, not editing
        key(menuKey);
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        const auto action = [menu](const char *name) -> QAction * {
            for (QAction *item : menu->actions()) {
                if (item->objectName() == QLatin1String(name))
                    return item;
            }
            return nullptr;
        };
        ASSERT_NE(action("deleteCode"), nullptr);
        EXPECT_EQ(menu->actions().first(), action("deleteCode"));
        EXPECT_TRUE(action("moveUp")->isEnabled());     // B is second
        EXPECT_FALSE(action("moveDown")->isEnabled());  // and last
        // The menu stands at the row's number cell.
        const QRect number(grid().cellSurface(2, 0)->mapToGlobal(grid().cellRect(2, 0).topLeft()),
                           grid().cellRect(2, 0).size());
        EXPECT_TRUE(number.contains(menu->pos())) << menu->pos().x() << "," << menu->pos().y();
        closeMenu();
    }
}

TEST_F(KeyboardAccess, FromFileOpenEveryCommandIsReachableByKeys)
{
    openCodes({"A", "B", "C"});
    // The window starts with the focus in the tree, and File Open leaves it
    // there. Down to B, Enter: B's attributes.
    ASSERT_TRUE(focusInTree());
    for (int i = 0; i < 20 && tree().currentIndex() != codeNode(1).index(); ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(tree().currentIndex(), codeNode(1).index());
    key(Qt::Key_Return);
    ASSERT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    EXPECT_EQ(view->currentCode(), "B");

    // Into the table, where the first cell becomes current so the user
    // sees the focus: Info 1's default value becomes "new".
    key(Qt::CTRL | Qt::Key_Tab);
    ASSERT_TRUE(focusInTable());
    EXPECT_EQ(grid().currentCell(), (GridCellId{1, 1}));
    for (int i = 0; i < 4 && grid().currentCell().row != 1; ++i)
        key(Qt::Key_Down);
    for (int i = 0; i < 4 && grid().currentCell().column != 2; ++i)
        key(Qt::Key_Right);
    ASSERT_EQ(grid().currentCell(), (GridCellId{1, 2}));
    for (char letter : std::string("new"))
        key(Qt::Key(Qt::Key_A + (letter - 'a')));
    key(Qt::Key_Return);

    // Back to the tree, which commits the value: B moves up, A is deleted.
    key(Qt::CTRL | Qt::Key_Tab);
    ASSERT_TRUE(focusInTree());
    EXPECT_EQ(list().recordAt(1).Default1, "new");
    key(Qt::ALT | Qt::Key_Up);
    EXPECT_EQ(list().recordAt(0).Code, "B");
    for (int i = 0; i < 20 && tree().currentIndex() != codeNode(1).index(); ++i)
        key(Qt::Key_Down);
    ui.answers.push_back(UserInteraction::Answer::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(ui.questions, QStringList{"Delete code A?"});
    ASSERT_EQ(list().count(), 2u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KeyboardAccess, TheShownNodeIsMarkedAndTheTableNamedAfterIt)
{
    openCodes({"TREE", "FENCE"});
    EXPECT_EQ(codeTree().shownNode(), root().index());
    EXPECT_EQ(accessibleName(tableView()), "Code table");

    clickNode(codeNode(0));
    EXPECT_EQ(codeTree().shownNode(), codeNode(0).index());
    EXPECT_EQ(accessibleName(tableView()), "Attributes of TREE");

    // The arrows move the highlight, not the table or the mark.
    tree().setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(view->currentCode(), "TREE");
    EXPECT_EQ(codeTree().shownNode(), codeNode(0).index());

    // An attribute node marks its code; the mark follows a moved code.
    clickNode(codeNode(1)->child(3));
    EXPECT_EQ(codeTree().shownNode(), codeNode(1).index());
    EXPECT_EQ(accessibleName(tableView()), "Attributes of FENCE");
    tree().setFocus();
    codeTree().selectNode(codeNode(1).index());
    key(Qt::ALT | Qt::Key_Up);
    EXPECT_EQ(codeTree().shownNode(), codeNode(0).index());
    EXPECT_EQ(bytes(codeNode(0)), "FENCE");

    clickNode(root());
    EXPECT_EQ(codeTree().shownNode(), root().index());
    EXPECT_EQ(accessibleName(tableView()), "Code table");
}

TEST_F(KeyboardAccess, ScreenReadersGetNamesRowHeadersAndTheCellEditor)
{
    openCodes({"A", "B"});
    EXPECT_EQ(accessibleName(&tree()), "Codes");
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    QStringList rowHeaders;
    QStringList columnHeaders;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface *child = table->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(table->indexOfChild(child), i);
        if (child->role() == QAccessible::RowHeader)
            rowHeaders << child->text(QAccessible::Name);
        else if (child->role() == QAccessible::ColumnHeader)
            columnHeaders << child->text(QAccessible::Name);
    }
    EXPECT_EQ(rowHeaders, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(columnHeaders, (QStringList{"No.", "Code", "Short cut"}));

    // A cell knows its headers, and its place on screen is where it is drawn.
    QAccessibleInterface *second = cells->cellAt(1, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(QAccessible::Name), "B");
    QAccessibleTableCellInterface *place = second->tableCellInterface();
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->rowHeaderCells().size(), 1);
    EXPECT_EQ(place->rowHeaderCells().first()->text(QAccessible::Name), "2");
    ASSERT_EQ(place->columnHeaderCells().size(), 1);
    EXPECT_EQ(place->columnHeaderCells().first()->text(QAccessible::Name), "Code");
    const QRect onScreen = second->rect();
    EXPECT_EQ(table->childAt(onScreen.center().x(), onScreen.center().y()), second);
    // The current cell is focused while the table has the focus.
    clickCell(2, 2);
    EXPECT_TRUE(cells->cellAt(1, 1)->state().focused);
    EXPECT_FALSE(second->state().focused);

    // The cell editor: a focused text field named after its column, whose
    // text is the typed text.
    QLineEdit *edit = openEditor(2, 2);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "7");
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), "Short cut");
    EXPECT_TRUE(field->state().focused);
    EXPECT_FALSE(cells->cellAt(1, 1)->state().focused);
    ASSERT_NE(field->parent(), nullptr);
    EXPECT_EQ(field->parent()->role(), QAccessible::Table);
    EXPECT_EQ(field->parent()->text(QAccessible::Name), "Code table");
    const int fieldIndex = field->parent()->indexOfChild(field);
    ASSERT_GE(fieldIndex, 0);
    EXPECT_EQ(field->parent()->child(fieldIndex), field);
    // The control around the table hands its focus on and is not reported
    // as a second focused object.
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(&grid());
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->state().focused);
    EXPECT_EQ(control->text(QAccessible::Name), "Code table");
    ASSERT_NE(field->textInterface(), nullptr);
    EXPECT_EQ(field->textInterface()->text(0, field->textInterface()->characterCount()),
              edit->text());
    press(Qt::Key_Escape);

    // The same table interface follows the table into an attribute table.
    clickNode(codeNode(1));
    EXPECT_EQ(table->text(QAccessible::Name), "Attributes of B");
    ASSERT_EQ(cells->rowCount(), 8);
    const auto childText = [table](int row, int column) { return table->child(row * 3 + column)->text(QAccessible::Name); };
    EXPECT_EQ((QStringList{childText(0, 0), childText(0, 1), childText(0, 2)}),
              (QStringList{"No.", "Attribute Name", "Default Value"}));
    EXPECT_EQ((QStringList{childText(8, 0), childText(8, 1)}), (QStringList{"8", "Info 8"}));
    EXPECT_EQ(table->child(table->childCount()), nullptr);
}

TEST_F(KeyboardAccess, FileChoosersStartInTheFolderOfTheFile)
{
    QDir(temp.path()).mkdir("sub");
    // No file yet: the working folder.
    CodeList first;
    first.name = "F";
    first.appendCode("A", "1");
    writeFile("sub/first.crf", writeCrf(first));
    ui.openPaths.push_back(path("sub/first.crf"));
    view->OnFileOpen();
    // The file's folder.
    ui.savePaths.push_back(path("second.crf"));
    view->OnFileSaveAs();
    // A new list has no file: the folder chosen last.
    newList("N");
    ui.openPaths.push_back(QString());
    view->OnFileOpen();
    EXPECT_EQ(ui.chooserFolders,
              (QStringList{QString(), QDir(path("sub")).absolutePath(), QDir(temp.path()).absolutePath()}));
}

} // namespace
