// The code tree, the two tables, and how clicks in the tree switch between
// them; File New and CodeName.

#include "ViewFixture.h"

#include "CrfWriter.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

// The attribute names as both the tree and the "Attribute Name" column show them. The expected
// trees below are built from this list too, so a changed name or number of attributes is adapted
// here for both.
std::vector<std::string> infoNames()
{
    std::vector<std::string> names;
    for (int k = 1; k <= 8; ++k)
        names.push_back("Info " + std::to_string(k));
    return names;
}

// The nine lines one code adds to the expected tree: the code indented by two blanks and its
// attributes by four. The indent stands for the depth, so a node under the wrong parent makes the
// comparison fail.
std::vector<std::string> codeNodeShape(const std::string &code)
{
    std::vector<std::string> lines{"  " + code};
    for (const std::string &name : infoNames())
        lines.push_back("    " + name);
    return lines;
}

// The whole expected tree as flat lines in display order, the unindented root first. Three codes
// give 1 + 3 * 9 = 28 lines; no codes give the root alone.
std::vector<std::string> shape(const std::string &name, const std::vector<std::string> &codes)
{
    std::vector<std::string> lines{name};
    for (const std::string &code : codes) {
        const std::vector<std::string> node = codeNodeShape(code);
        lines.insert(lines.end(), node.begin(), node.end());
    }
    return lines;
}

using TableModes = ViewFixture;

TEST_F(TableModes, StartsEmptyAndTreeClicksDoNothing)
{
    EXPECT_EQ(topLevelCount(), 0);
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_EQ(grid().columnCount(), 0);
    EXPECT_EQ(grid().defaultCellBackground(), QColor(255, 255, 224));

    // A click into the tree before there is a node must neither fail nor build a table. CodeTable
    // is the mode from the start, even while the grid has no rows.
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
}

TEST_F(TableModes, FormPlacesTreeAndTableAndGrowsWithTheWindow)
{
    newList("L");
    const QRect treeRect = tree().geometry();
    const QRect gridRect = grid().geometry();
    EXPECT_EQ(treeRect.topLeft(), QPoint(11, 11));
    EXPECT_LT(treeRect.right(), gridRect.left());
    EXPECT_EQ(view->sizeHint(), QSize(617, 325));
    // The drawn width of the last column at the form's own size, the base for the stretched widths
    // below.
    const int lastColumn = grid().cellRect(0, 2).width();
    EXPECT_EQ(lastColumn, 150);

    // Larger: the tree grows in height, the table in both, and the table's
    // last column takes the extra width.
    view->resize(1000, 800);
    // Lets the pending layout events run; the geometry is read only after them.
    QTest::qWait(0);
    const QSize extra(1000 - 617, 800 - 325);
    EXPECT_EQ(tree().geometry(), treeRect.adjusted(0, 0, 0, extra.height()));
    EXPECT_EQ(grid().geometry(), gridRect.adjusted(0, 0, extra.width(), extra.height()));
    // The window is 383 pixels wider, so the last column is drawn 150 + 383 = 533 wide.
    // columnWidth() goes on reporting the 150 that was set: the stretch belongs to the drawing and
    // is not stored as the column's width.
    EXPECT_EQ(grid().cellRect(0, 2).width(), 150 + extra.width());
    EXPECT_EQ(grid().cellRect(0, 1).width(), 150);
    EXPECT_EQ(grid().columnWidth(2), 150);
    // A rebuilt table fills it as well; back at the form's size, all is as before.
    clickNode(root());
    EXPECT_EQ(grid().cellRect(0, 2).width(), 150 + extra.width());
    view->resize(view->sizeHint());
    QTest::qWait(0);
    EXPECT_EQ(tree().geometry(), treeRect);
    EXPECT_EQ(grid().geometry(), gridRect);
    EXPECT_EQ(grid().cellRect(0, 2).width(), 150);
}

TEST_F(TableModes, TheFormScrollsInAWindowSmallerThanIt)
{
    auto *scroller = view->findChild<QScrollArea *>();
    ASSERT_NE(scroller, nullptr);
    QTest::qWait(0);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

    // Smaller than the form's 617 x 325 in both directions, so both scroll bars are needed.
    view->resize(300, 150);
    QTest::qWait(0);
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    // Scrolled to its end, the form shows the table's right edge.
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    // mapTo() gives the position after scrolling. The x of the grid's width lies one past its last
    // pixel, so it may equal the viewport's width and the edge is still visible.
    const QPoint tableRight = grid().mapTo(scroller->viewport(), QPoint(grid().width(), 0));
    EXPECT_LE(tableRight.x(), scroller->viewport()->width());
}

TEST_F(TableModes, TableTextLinesAreFifteenPixelsHigh)
{
    newList("L");
    // The font is read from an open cell editor, so a cell has to be in edit mode first.
    ASSERT_NE(openEditor(1, 1), nullptr);
    const QFont font = editor()->font();
    EXPECT_EQ(font.family(), "Arial");
    // family() returns the name asked for, while the metrics come from the font the system really
    // found. A substitute for Arial may differ slightly, hence the tolerance of one pixel.
    EXPECT_NEAR(QFontMetrics(font).height(), 15, 1);
}

TEST_F(TableModes, InitialUpdateShrinksTheWindowToTheFormButNeverGrowsIt)
{
    struct Case
    {
        QSize before;
        QSize after;
    };
    // Width and height are limited separately, each to the smaller of the window's and the form's.
    // 400 x 900 keeps its width of 400 and loses height down to 325; 300 x 200 is below the form
    // in both and stays.
    for (const Case &c : {Case{{1200, 900}, {617, 325}}, Case{{400, 900}, {400, 325}},
                          Case{{300, 200}, {300, 200}}}) {
        QMainWindow frame;
        auto *form = new CQuilletView(ui);
        // The frame takes ownership of the form here. This also has to come before
        // OnInitialUpdate(), which resizes the window that the form sits in.
        frame.setCentralWidget(form);
        frame.resize(c.before);
        form->OnInitialUpdate();
        EXPECT_EQ(frame.size(), c.after) << c.before.width() << "x" << c.before.height();
    }
}

TEST_F(TableModes, FileNewShowsRootAndCodeTable)
{
    newList("Survey");

    EXPECT_EQ(list().name, "Survey");
    EXPECT_EQ(list().author, "me");
    EXPECT_TRUE(list().filePath.empty());
    EXPECT_EQ(treeShape(), std::vector<std::string>{"Survey"});
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);

    // The heading row and one empty row, where the first code is typed.
    ASSERT_EQ(grid().rowCount(), 2);
    ASSERT_EQ(grid().columnCount(), 3);
    EXPECT_EQ(grid().fixedRowCount(), 1);
    EXPECT_EQ(grid().fixedColumnCount(), 1);
    EXPECT_EQ(cell(0, 0), "No.");
    EXPECT_EQ(cell(0, 1), "Code");
    EXPECT_EQ(cell(0, 2), "Short cut");
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(grid().columnWidth(0), 40);
    EXPECT_EQ(grid().columnWidth(1), 150);
    EXPECT_EQ(grid().columnWidth(2), 150);
    EXPECT_EQ(grid().rowHeight(0), 24);
    EXPECT_EQ(grid().rowHeight(1), 24);

    // The "Short cut" cell takes digits only.
    typeInCell(1, 2, "4x2");
    // The x is dropped as it is typed and the digits around it stay. The editor is still open, so
    // this is its text and not yet a committed value.
    EXPECT_EQ(editor()->text(), QStringLiteral("42"));
}

TEST_F(TableModes, FileNewCancelledChangesNothing)
{
    newList("First", "author");
    enterCodes({{"A", "1"}, {"B", ""}});
    clickNode(codeNode(1));
    ASSERT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    // Tree, records and the visible values are copied before the command, so that a partial reset
    // of any one of them would show.
    const auto shapeBefore = treeShape();
    const auto recordsBefore = records();
    const auto tableBefore = column(2);

    ui.answers.push_back(UserInteraction::Answer::No);
    ui.newNames.push_back({false, {}, {}});
    view->OnFileNew();

    // The first dialog came from newList(), the second is the cancelled one. It appears only after
    // the question about the unsaved changes was answered.
    EXPECT_EQ(ui.newNameDialogShown, 2);
    EXPECT_EQ(list().name, "First");
    EXPECT_EQ(list().author, "author");
    EXPECT_EQ(records(), recordsBefore);
    EXPECT_EQ(treeShape(), shapeBefore);
    EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
    EXPECT_EQ(column(2), tableBefore);
    EXPECT_TRUE(view->isModified());
}

TEST_F(TableModes, TreeHasRootCodeNodesAndEightAttributeNodes)
{
    newList("L");
    enterCodes({{"A", ""}, {"B", ""}, {"C", ""}});

    EXPECT_EQ(treeShape(), shape("L", {"A", "B", "C"}));
    const QIcon rootImage = root()->icon(0);
    const QIcon codeImage = codeNode(0)->icon(0);
    const QIcon attributeImage = codeNode(0)->child(0)->icon(0);
    for (const QIcon &image : {rootImage, codeImage, attributeImage}) {
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.actualSize(QSize(16, 16)), QSize(16, 16));
    }
    // Compares as images because QPixmap has no comparison operator.
    const auto pixels = [](const QIcon &icon, QIcon::Mode mode) {
        return icon.pixmap(QSize(16, 16), mode).toImage();
    };
    EXPECT_NE(pixels(rootImage, QIcon::Normal), pixels(codeImage, QIcon::Normal));
    EXPECT_NE(pixels(codeImage, QIcon::Normal), pixels(attributeImage, QIcon::Normal));
    // White is transparent; a node looks the same when selected.
    for (const QIcon &image : {rootImage, codeImage, attributeImage}) {
        const QImage normal = pixels(image, QIcon::Normal);
        EXPECT_EQ(qAlpha(normal.pixel(0, 15)), 0);
        // Qt tints an icon for the selected state when it has no pixmap for it. Equal images mean
        // that the tint does not show.
        EXPECT_EQ(pixels(image, QIcon::Selected), normal);
    }
    // Nodes cannot be edited in place or dragged.
    EXPECT_FALSE(codeNode(0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(codeNode(0)->flags() & Qt::ItemIsDragEnabled);
    EXPECT_EQ(tree().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(tree().rootIsDecorated());
}

TEST_F(TableModes, CodeAndAttributeNodesShowTheAttributeTable)
{
    newList("L");
    enterCodes({{"A", "1"}, {"B", "2"}});
    clickNode(codeNode(1));
    // Stored as Default4 of B. The click on the root commits it, and each case below has to find
    // it in row 4.
    typeInCell(4, 2, "four");
    clickNode(root());

    struct Case
    {
        const char *what;
        // The nodes are looked up when the click is made, not when the table of cases is built.
        std::function<void()> click;
    };
    const std::vector<Case> cases{
        {"code node", [&] { clickNode(codeNode(1)); }},
        {"attribute node", [&] { clickNode(codeNode(1)->child(4)); }},
        {"expand button of the code node", [&] { clickExpandButton(codeNode(1)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the code table with B closed, so the switch can only come from its
        // own click.
        clickNode(root());
        root()->setExpanded(true);
        codeNode(1)->setExpanded(false);
        ASSERT_EQ(view->tableMode(), CQuilletView::CodeTable);

        c.click();

        EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
        EXPECT_EQ(view->currentCode(), "B");
        EXPECT_EQ(cell(0, 1), "Attribute Name");
        EXPECT_EQ(cell(0, 2), "Default Value");
        EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
        EXPECT_EQ(column(1), infoNames());
        EXPECT_EQ(column(2), (std::vector<std::string>{"", "", "", "four", "", "", "", ""}));
    }

    // "Attribute Name" cells cannot be edited, "Default Value" cells can.
    for (int row = 1; row <= 8; ++row)
        EXPECT_FALSE(grid().isCellEditable(row, 1)) << row;
    // Asks for an editor in a read-only cell; the grid must refuse and not enter edit mode.
    openEditor(2, 1);
    EXPECT_FALSE(grid().isEditing());
    typeInCell(2, 2, "some text, with; anything");
    // Leaving the cell for another one commits the value. It goes to B, the code shown, and A's
    // record stays empty.
    clickCell(1, 2);
    EXPECT_EQ(list().recordAt(1).Default2, "some text, with; anything");
    EXPECT_EQ(list().recordAt(0).Default2, "");
}

TEST_F(TableModes, RootNodeShowsAllCodesAndTheEmptyRow)
{
    newList("L");
    enterCodes({{"A", "1"}, {"B", "22"}});
    // Going through an attribute table first makes the click on the root build the code table
    // again from the list, where the rows would otherwise be those left from typing.
    clickNode(codeNode(0));
    clickNode(root());

    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"1", "22", ""}));
    EXPECT_EQ(view->currentCode(), "A");  // kept from the last attribute table
}

TEST_F(TableModes, AttributeLookupComparesCodesExactly)
{
    // Repeated codes can only come from a file; the first record is shown.
    CodeList source;
    source.name = "L";
    source.appendCode("abc", "");
    source.appendCode("ABC", "");
    source.setDefault("abc", 1, "lower");
    source.setDefault("ABC", 1, "upper");
    std::string content = writeCrf(source);
    // Adds a second "abc" after the defaults were set, so the records are abc, ABC, abc and the
    // last has no values of its own. If the marker were not found, insert() would throw and end
    // the test, so it cannot go on with two codes.
    content.insert(content.find("\t\tEND CODES"), "\t\t\"abc\",\t\"\",\tPOINT,\t;\r\n");
    writeFile("codes.crf", content);
    ASSERT_TRUE(view->openFile(path("codes.crf")));

    clickNode(codeNode(1));
    EXPECT_EQ(cell(1, 2), "upper");
    // The third node is the repeated "abc". Its table shows and edits the first record with
    // exactly that code, so "changed" arrives in record 0 while record 2 stays empty.
    clickNode(codeNode(2)->child(0));
    EXPECT_EQ(cell(1, 2), "lower");
    typeInCell(1, 2, "changed");
    clickNode(codeNode(1));
    EXPECT_EQ(list().recordAt(0).Default1, "changed");
    EXPECT_EQ(list().recordAt(1).Default1, "upper");
    EXPECT_EQ(list().recordAt(2).Default1, "");
}

TEST_F(TableModes, OnlyLeftClicksInTheTreeSwitchTables)
{
    newList("L");
    enterCodes({{"A", ""}});
    clickNode(root());
    tree().setFocus();
    // Down moves the current node from the root to the first code, which the ASSERT confirms. The
    // table must not follow the highlight.
    QTest::keyClick(&tree(), Qt::Key_Down);
    ASSERT_EQ(TreeNode::current(tree()), codeNode(0));

    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
    EXPECT_EQ(cell(0, 1), "Code");

    // Nor does the right button.
    QTest::mouseClick(tree().viewport(), Qt::RightButton, Qt::NoModifier,
                      tree().visualRect(codeNode(0).index()).center());
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
}

TEST_F(TableModes, SelectingANodeExpandsItAndCollapsesThePreviousBranch)
{
    newList("L");
    enterCodes({{"A", ""}, {"B", ""}});

    clickNode(codeNode(0));
    EXPECT_TRUE(codeNode(0)->isExpanded());
    // An attribute node belongs to its code's branch, so selecting it must not close that branch.
    clickNode(codeNode(0)->child(2));
    EXPECT_TRUE(codeNode(0)->isExpanded());

    // Closing A removes its eight attribute lines above B, so B moves up between the press and
    // whatever is handled after it.
    clickNode(codeNode(1));
    EXPECT_TRUE(codeNode(1)->isExpanded());
    EXPECT_FALSE(codeNode(0)->isExpanded());
    EXPECT_TRUE(root()->isExpanded());
    // The branch above closed under the pointer: the node clicked is the
    // one highlighted, and the one whose attributes the table shows.
    EXPECT_EQ(TreeNode::current(tree()), codeNode(1));
    EXPECT_TRUE(codeNode(1)->isSelected());
    EXPECT_EQ(view->currentCode(), "B");
}

TEST_F(TableModes, ClickBesideTheNodesOnlyEndsTheEdit)
{
    newList("L");
    typeInCell(1, 1, "A");
    // Five pixels above the bottom of the viewport, below the single root node, so the click hits
    // no node.
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, tree().viewport()->height() - 5));

    EXPECT_EQ(records(), std::vector<std::string>{"A|"});
    EXPECT_EQ(view->tableMode(), CQuilletView::CodeTable);
    // A was committed by the click, and a new empty row follows it.
    EXPECT_EQ(column(1), (std::vector<std::string>{"A", ""}));
}

TEST_F(TableModes, CodeName)
{
    struct Case
    {
        const char *what;
        bool ok;
        std::string typed;
        std::string name;
        bool modified;
    };
    const std::vector<Case> cases{
        {"OK unchanged", true, "Survey", "Survey", false},
        {"OK renamed", true, "Other", "Other", true},
        {"OK emptied", true, "", "", true},
        {"Cancel after editing", false, "Other", "Survey", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only a list left modified makes New ask, and an answer nobody takes would stay queued
        // for a later question. The two renaming cases leave such a list, so the third and fourth
        // rounds queue a No.
        if (view->isModified())
            ui.answers.push_back(UserInteraction::Answer::No);
        newList("Survey");
        enterCodes({{"A", ""}});
        clickNode(codeNode(0));
        // A new list has no path, so each round's save asks for one. Saving clears the modified
        // mark, and what isModified() says later is then due to the dialog alone.
        ui.savePaths.push_back(path("s.crf"));
        view->OnFileSave();
        ASSERT_FALSE(view->isModified());

        ui.renames.push_back({c.ok, c.typed});
        view->OnCodeName();

        // The dialog is offered the current name in each case, also when it is cancelled
        // afterwards.
        EXPECT_EQ(ui.lastRenameOffered, "Survey");
        EXPECT_EQ(list().name, c.name);
        EXPECT_EQ(bytes(root()), c.name);
        EXPECT_EQ(view->isModified(), c.modified);
        // Renaming changes the root's text but leaves the attribute table of A in place.
        EXPECT_EQ(view->tableMode(), CQuilletView::AttributeTable);
        EXPECT_EQ(records(), std::vector<std::string>{"A|"});
    }
}

TEST_F(TableModes, CodeNameBeforeAnyFileNew)
{
    ui.renames.push_back({true, "Early"});
    view->OnCodeName();

    EXPECT_EQ(ui.lastRenameOffered, "");
    EXPECT_EQ(list().name, "Early");
    // The name is stored although no list was started, but no root node appears for it and the
    // table stays empty.
    EXPECT_EQ(topLevelCount(), 0);
    EXPECT_EQ(grid().rowCount(), 0);
}

}
