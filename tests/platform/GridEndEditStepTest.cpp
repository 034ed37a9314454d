// The end-of-edit step of the table control and the moments it runs at:
// left press, right release, every scroll, resize, a keyboard move to another
// row, and the owner's demand.

#include "GridFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <set>

namespace {

// Adds what the step tests need on top of the shared fixture: the selection in grid coordinates,
// and a defined starting point with an empty record of notifications.
class GridStep : public GridFixture
{
public:
    // Selected indexes come from the inner model, which leaves out the fixed row and column;
    // adding their counts turns index (0, 0) into cell (1, 1). A set is returned so that the order
    // of selection does not matter.
    std::set<std::pair<int, int>> selectedCells() const
    {
        std::set<std::pair<int, int>> cells;
        const int fixedRows = grid->fixedRowCount();
        const int fixedColumns = grid->fixedColumnCount();
        for (const QModelIndex &index : table()->selectionModel()->selectedIndexes())
            cells.insert({index.row() + fixedRows, index.column() + fixedColumns});
        return cells;
    }

    // Puts the current cell and the keyboard focus in place and clears the record last, so that a
    // test sees just what its own action causes.
    void start(int row, int column)
    {
        grid->setCurrentCell(row, column);
        table()->setFocus();
        seen.clear();
    }
};

TEST_F(GridStep, OnDemandReportsTheCurrentCellAfterEndingTheEditor)
{
    buildCodeTable(3);
    EXPECT_TRUE(grid->runEndEditStep()) << "no current cell";
    EXPECT_TRUE(seen.empty());

    grid->editCell(2, 1);
    type("x");
    // The receiver looks at the table from inside the step. By then the editor must be closed and
    // its text stored: "C2" with "x" behind it.
    onNotified = [&](const Seen &n, int *) {
        if (n.code == Seen::Step) {
            EXPECT_FALSE(grid->isEditing()) << "the editor is closed before the step is notified";
            EXPECT_EQ(grid->cellText(2, 1), "C2x");
            // A step asked for during a step answers true at once and notifies nothing, which
            // keeps a receiver from calling itself without end. The record below therefore holds a
            // single step.
            EXPECT_TRUE(grid->runEndEditStep()) << "no step inside the step";
        }
    };
    EXPECT_TRUE(grid->runEndEditStep());
    EXPECT_EQ(seen, (std::vector<Seen>{label(2, 1), step(2, 1)}));

    seen.clear();
    // A negative answer from the receiver becomes false for the caller, which is then expected to
    // give up its move.
    endEditAnswer = -1;
    EXPECT_FALSE(grid->runEndEditStep());
    EXPECT_EQ(seen, (std::vector<Seen>{step(2, 1)})) << "an unchanged cell is not label-notified";
}

TEST_F(GridStep, LeftPressEndsTheEditorThenReportsTheCellCurrentBeforeThePress)
{
    buildCodeTable(5);
    click(1, 1);
    EXPECT_TRUE(seen.empty()) << "no current cell before the first press";
    grid->editCell(1, 1);
    type("x");
    // During the step the pressed cell (3, 2) is not yet current, so the receiver can still read
    // and check the row that is being left.
    onNotified = [&](const Seen &n, int *) {
        if (n.code == Seen::Step) {
            EXPECT_FALSE(grid->isEditing());
            EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1}));
        }
    };
    click(3, 2);
    EXPECT_EQ(seen, (std::vector<Seen>{label(1, 1), step(1, 1)}));
    EXPECT_EQ(grid->cellText(1, 1), "C1x");
    EXPECT_EQ(grid->currentCell(), (GridCellId{3, 2}));
}

TEST_F(GridStep, RejectedPressIsDroppedEntirely)
{
    buildCodeTable(5);
    click(1, 1);
    endEditAnswer = -1;
    const auto selectedBefore = selectedCells();

    // The refusal covers the whole gesture: press, drag and release together run one step, select
    // nothing and leave the current cell in place.
    press(3, 2);
    QTest::mouseMove(grid->cellSurface(4, 2), grid->cellCentre(4, 2));
    release(4, 2);
    EXPECT_EQ(endEdits(), (std::vector<Seen>{step(1, 1)}));
    EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1}));
    EXPECT_EQ(selectedCells(), selectedBefore);

    // Not even a press on the current cell or a double click starts an edit.
    click(1, 1);
    // Both presses of the double click are refused, so no editor may open on either cell.
    QTest::mouseDClick(grid->cellSurface(2, 1), Qt::LeftButton, {}, grid->cellCentre(2, 1));
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1}));
    EXPECT_EQ(selectedCells(), selectedBefore);

    // A refusal has no lasting effect; as soon as the receiver agrees, the next click works as
    // usual.
    endEditAnswer = 0;
    click(3, 2);
    EXPECT_EQ(grid->currentCell(), (GridCellId{3, 2}));
}

TEST_F(GridStep, ReceiverMayReopenTheEditorInsideTheStep)
{
    // As the editor does with a duplicate code: message, focus, editor
    // reopened on the "Code" cell of the reported row, answer -1.
    buildCodeTable(40);
    // The receiver gives its answer through `result`, and -1 refuses the move. It opens a new
    // editor while the table is still handling the press, key or scroll that led to the step.
    onNotified = [&](const Seen &n, int *result) {
        if (n.code != Seen::Step)
            return;
        *result = -1;
        // The focus goes to the table before the editor opens; in the other order it would be
        // taken from the new editor.
        grid->setFocus();
        grid->editCell(n.row, 1);
    };
    auto expectEditorOn = [&](int row, const char *text) {
        // An ASSERT macro returns from the enclosing function, here just the lambda, and needs
        // that function to return void.
        ASSERT_TRUE(grid->isEditing());
        EXPECT_EQ(grid->currentCell(), (GridCellId{row, 1}));
        EXPECT_EQ(lineEditor()->text(), QString::fromLatin1(text));
        EXPECT_TRUE(lineEditor()->isVisible());
        EXPECT_TRUE(lineEditor()->hasFocus());
    };

    grid->editCell(2, 1);
    type("d");
    // The press closes the editor and stores "C2d". The step then reopens the editor in row 2, and
    // the press on (4, 2) is dropped.
    click(4, 2);  // a press
    expectEditorOn(2, "C2d");
    type("e");
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("C2de")) << "the reopened editor takes keys";

    key(Qt::Key_Down, Qt::ControlModifier);  // a move to another row
    expectEditorOn(2, "C2de");

    // A scroll cannot be refused, so the table moves although the answer is -1. The editor must
    // nevertheless stay open, with its text and the focus.
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);  // a scroll
    expectEditorOn(2, "C2de");
    EXPECT_GT(grid->verticalScrollBar()->value(), 0) << "the scroll goes on after a rejection";

    EXPECT_FALSE(grid->runEndEditStep());  // the tree click
    expectEditorOn(2, "C2de");
    // ... which then rebuilds the table: the editor's text goes nowhere.
    seen.clear();
    // The receiver is taken away first, so that the rebuild is tested without anything that opens
    // an editor again. The pending text "C2de" must not reach the new table.
    onNotified = nullptr;
    buildCodeTable(40);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(2, 1), "C2");
    EXPECT_TRUE(grid->findChildren<QLineEdit *>().isEmpty());
}

TEST_F(GridStep, HeaderPressesRunTheStepThenSelect)
{
    buildCodeTable(3);
    grid->setFixedCellSelection(true);
    using Cells = std::set<std::pair<int, int>>;
    struct Case
    {
        GridCellId pressed;
        Cells selected;
    };
    // The header of column 2 selects that column, the number of row 2 selects that row, and the
    // corner selects all cells. Fixed cells are never part of the selection.
    const std::vector<Case> cases = {
        {{0, 2}, {{1, 2}, {2, 2}, {3, 2}}},
        {{2, 0}, {{2, 1}, {2, 2}}},
        {{0, 0}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed);
        endEditAnswer = -1;
        start(1, 1);
        click(c.pressed.row, c.pressed.column);
        EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1)}));
        EXPECT_EQ(selectedCells(), (Cells{{1, 1}})) << "a rejected header press selects nothing";

        // The same press with consent runs the step once as well, but then the selection follows.
        endEditAnswer = 0;
        start(1, 1);
        click(c.pressed.row, c.pressed.column);
        EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1)}));
        EXPECT_EQ(selectedCells(), c.selected);
    }

    // With selection by fixed cells switched off the step still runs for each press, and both
    // steps name (1, 1), because the current cell has not moved.
    grid->setFixedCellSelection(false);
    start(1, 1);
    click(0, 2);
    click(0, 0);
    EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1), step(1, 1)}));
    EXPECT_EQ(selectedCells(), (Cells{{1, 1}}));
}

TEST_F(GridStep, NoStepForPressesWhereNoCellIs)
{
    buildCodeTable(2);
    grid->setFixedCellSelection(true);
    start(1, 1);
    QWidget *viewport = grid->cellSurface(1, 1);
    // The three points lie below the last row, to the right of the last column, and in the header
    // row beyond the last column. A left press there belongs to no cell and runs no step.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 10));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 10, 10));
    QWidget *header = grid->cellSurface(0, 1);
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() - 10, 10));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1}));
}

TEST_F(GridStep, RightReleaseRunsTheStepAndMovesNothing)
{
    buildCodeTable(3);
    start(1, 1);
    // For the right button it is the release that counts, not the press. The step names the
    // current cell and not the one under the pointer, which does not become current.
    press(3, 2, Qt::RightButton);
    EXPECT_TRUE(seen.empty()) << "the press does nothing";
    release(3, 2, Qt::RightButton);
    EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1)}));
    EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1}));

    seen.clear();
    QWidget *viewport = grid->cellSurface(1, 1);
    // In contrast to the left button, the right one runs the step even where no cell is, and on
    // the header as well.
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, viewport->height() - 10));
    click(0, 1, Qt::RightButton);
    EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1), step(1, 1)})) << "anywhere over the table";
}

TEST_F(GridStep, EveryScrollRunsTheStepBeforeTheTableMoves)
{
    buildCodeTable(40);
    // With this width the move from column 1 to column 2 has to scroll sideways, which gives the
    // case of a key move within the row.
    grid->setColumnWidth(1, 300);  // column 2 lies beyond the right edge
    QScrollBar *vertical = grid->verticalScrollBar();
    QScrollBar *horizontal = grid->horizontalScrollBar();
    struct Case
    {
        const char *cause;
        std::function<void()> scroll;
        // Runs after the common start and before the record is cleared; it is for cases that need
        // the table scrolled already.
        std::function<void()> prepare = [] {};
    };
    // Each entry moves the table in another way, and each must run exactly one step first. In the
    // last one the current cell is scrolled out of view, so typing into it brings the table back.
    const std::vector<Case> cases = {
        {"arrow", [&] { vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"page", [&] { vertical->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"thumb drag", [&] {
             // The slider is held down while its position changes, as when the thumb is dragged,
             // and then let go.
             vertical->setSliderDown(true);
             vertical->setSliderPosition(7);
             vertical->setSliderDown(false);
         }},
        {"wheel", [&] {
             QWidget *viewport = grid->cellSurface(1, 1);
             const QPoint at(20, 20);
             // An angle of -120 is one notch of a usual mouse wheel, turned towards the user, so
             // the table scrolls down.
             QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport, &wheel);
         }},
        {"key move in the row", [&] { key(Qt::Key_Right); }},
        {"scroll bar moved by a program", [&] { vertical->setValue(5); }},
        {"edit of the current cell out of view", [&] { type("x"); },
         [&] { vertical->triggerAction(QAbstractSlider::SliderToMaximum); }},
    };
    // Where the table stands: how far its rows and columns are scrolled.
    auto topLeft = [&] {
        return std::make_pair(table()->verticalHeader()->offset(), table()->horizontalHeader()->offset());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cause);
        // The bars go back to the start for each case. Moving them can itself run a step, as can
        // prepare(), so the record is cleared after all of this.
        vertical->setValue(0);
        horizontal->setValue(0);
        start(1, 1);
        c.prepare();
        seen.clear();
        const auto before = topLeft();
        std::pair<int, int> atStep;
        // Notes where the table stood when the step ran. Equality with `before` shows that the
        // receiver saw the old position, and the later inequality shows that a scroll really
        // followed.
        onNotified = [&](const Seen &n, int *) {
            if (n.code == Seen::Step)
                atStep = topLeft();
        };
        c.scroll();
        onNotified = nullptr;
        EXPECT_EQ(endEdits(), (std::vector<Seen>{step(1, 1)}));
        EXPECT_EQ(atStep, before) << "the step ran after the table scrolled";
        EXPECT_NE(topLeft(), before) << "no scroll";
        // The typing case leaves an editor open; it is dropped so that its text is not stored
        // later.
        grid->discardEditor();
    }
    EXPECT_TRUE(grid->isCellVisible(1, 1));
}

TEST_F(GridStep, SelectingPastTheEdgeRunsTheStepBeforeTheTableMoves)
{
    buildCodeTable(40);
    start(1, 1);
    std::vector<int> topRowAtStep;
    // rowAt(0) is the row at the top edge of the viewport, counted from 0 without the header, so
    // the list records how far the table had moved at each step.
    onNotified = [&](const Seen &n, int *) {
        if (n.code == Seen::Step)
            topRowAtStep.push_back(table()->rowAt(0));
    };
    press(1, 1);
    QWidget *viewport = grid->cellSurface(1, 1);
    // Two pixels above the lower edge is close enough for the table to scroll by itself while the
    // button is held and the selection is being extended.
    const QPoint edge(grid->cellCentre(1, 1).x(), viewport->height() - 2);
    QTest::mouseMove(viewport, edge);
    QTest::mouseMove(viewport, edge + QPoint(1, 0));
    QTest::qWait(300);  // the table scrolls on a timer while the button is held there
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge);
    const int topRow = table()->rowAt(0);
    ASSERT_GT(topRow, 0) << "no scroll";
    // The first entry comes from the press and the second from the first automatic scroll. More
    // may follow, depending on how often the timer fires within the wait.
    ASSERT_GE(topRowAtStep.size(), 2u) << "the press, then the scroll";
    // At each scroll's step the table must still stand above its final position; a step run after
    // the last move would record the final row itself.
    for (std::size_t i = 1; i < topRowAtStep.size(); ++i)
        EXPECT_LT(topRowAtStep[i], topRow);
    EXPECT_EQ(topRowAtStep[1], 0) << "the first scroll's step ran before the table moved";
}

TEST_F(GridStep, PartlyShownCellComesIntoViewWhenItsEditBegins)
{
    buildCodeTable(40);
    int row = 1;
    // Finds the last row that is fully in view; the next one is cut off by the lower edge. The
    // loop ends because 40 rows do not fit into the viewport.
    while (grid->isCellVisible(row + 1, 1))
        ++row;
    const int partlyShown = row + 1;
    start(1, 1);
    click(partlyShown, 1);
    // Waits until the time for a double click is over, so that any delayed effect of the click
    // would have shown before the checks.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(endEdits(), (std::vector<Seen>{step(1, 1)})) << "a click does not scroll";
    EXPECT_FALSE(grid->isCellVisible(partlyShown, 1));

    // The cell became current with the click but stayed partly hidden. The editor needs it in full
    // view, so this scroll runs a step for the cell itself.
    type("a");
    EXPECT_EQ(endEdits(), (std::vector<Seen>{step(1, 1), step(partlyShown, 1)}))
        << "the scroll that opening the editor needs";
    ASSERT_TRUE(grid->isEditing());
    EXPECT_TRUE(grid->isCellVisible(partlyShown, 1));
    // The first key must survive the scroll and the step that it caused; the second then goes to
    // the open editor, which gives "ab".
    type("b");
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("ab"));
}

TEST_F(GridStep, KeyboardMoveThatScrollsRunsOneStep)
{
    buildCodeTable(40);
    start(1, 1);
    int stepsSeenBeforeScroll = 0;
    onNotified = [&](const Seen &n, int *) {
        // Counts the steps that run while the scroll bar is still at the top, that is, before the
        // table has moved.
        if (n.code == Seen::Step && grid->verticalScrollBar()->value() == 0)
            ++stepsSeenBeforeScroll;
    };
    key(Qt::Key_PageDown);
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    // Page Down both changes the row and scrolls. Each would call for a step on its own, but the
    // receiver may be asked just once.
    EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1)}));
    EXPECT_EQ(stepsSeenBeforeScroll, 1);
    EXPECT_TRUE(grid->isCellVisible(grid->currentCell().row, 1));
}

TEST_F(GridStep, KeyboardMoveToAnotherRowRunsTheStepFirst)
{
    buildCodeTable(5);
    struct Case
    {
        GridCellId from;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool steps;
        GridCellId to;
    };
    // The step depends on whether the row changes, not on the key. Tab from (2, 2) wraps to (3, 1)
    // and runs it, while Tab from (2, 1) stays in the row. Up in the first row and Down in the
    // last go nowhere and run none.
    const std::vector<Case> cases = {
        {{2, 1}, Qt::Key_Down, {}, true, {3, 1}},
        {{2, 1}, Qt::Key_Up, {}, true, {1, 1}},
        {{2, 2}, Qt::Key_Tab, {}, true, {3, 1}},
        {{2, 1}, Qt::Key_Backtab, Qt::ShiftModifier, true, {1, 2}},
        {{2, 1}, Qt::Key_PageDown, {}, true, {5, 1}},
        {{4, 1}, Qt::Key_PageUp, {}, true, {1, 1}},
        {{3, 2}, Qt::Key_Home, Qt::ControlModifier, true, {1, 1}},
        {{2, 1}, Qt::Key_End, Qt::ControlModifier, true, {5, 2}},
        {{2, 1}, Qt::Key_Down, Qt::ControlModifier, true, {3, 1}},
        {{2, 1}, Qt::Key_Right, {}, false, {2, 2}},
        {{2, 2}, Qt::Key_Left, {}, false, {2, 1}},
        {{2, 1}, Qt::Key_Tab, {}, false, {2, 2}},
        {{2, 2}, Qt::Key_Home, {}, false, {2, 1}},
        {{2, 1}, Qt::Key_End, {}, false, {2, 2}},
        {{1, 1}, Qt::Key_Up, {}, false, {1, 1}},
        {{5, 1}, Qt::Key_Down, {}, false, {5, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.from);
        endEditAnswer = 0;
        start(c.from.row, c.from.column);
        key(c.key, c.modifiers);
        EXPECT_EQ(grid->currentCell(), c.to);
        EXPECT_EQ(seen, c.steps ? std::vector<Seen>{step(c.from.row, c.from.column)} : std::vector<Seen>{});
        // Without a step there is nobody to refuse the move, so the second half applies just to
        // moves to another row.
        if (!c.steps)
            continue;
        endEditAnswer = -1;
        start(c.from.row, c.from.column);
        key(c.key, c.modifiers);
        EXPECT_EQ(grid->currentCell(), c.from) << "a rejection keeps the current cell";
    }
}

TEST_F(GridStep, ResizeRunsTheStepBeforeTheNewLayout)
{
    buildCodeTable(3);
    start(2, 2);
    const QSize before = table()->size();
    // A default QSize is invalid, with -1 for both sides, so it can equal the old size only if the
    // step has really run.
    QSize atStep;
    onNotified = [&](const Seen &n, int *) {
        if (n.code == Seen::Step)
            atStep = table()->size();
    };
    grid->resize(300, 200);
    EXPECT_EQ(seen, (std::vector<Seen>{step(2, 2)}));
    // The receiver still sees the old size: the step has to run before the inner table gets its
    // new one.
    EXPECT_EQ(atStep, before);
    EXPECT_EQ(table()->size(), QSize(300, 200));
}

TEST_F(GridStep, TheOwnersCallsRunNoStep)
{
    buildCodeTable(40);
    start(30, 1);
    // This scroll runs a step of its own, which is cleared from the record. It is needed so that
    // the rows removed next force the bar back.
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    seen.clear();
    model->setRows(2);  // the scroll bar comes back to the top
    grid->setCurrentCell(2, 1);
    // Two records make rows 1 and 2, so this call names a cell that does not exist.
    grid->editCell(3, 2);
    model->setRows(59);
    // Row 59 is far out of view, so opening the editor has to scroll. When the user's typing
    // causes such a scroll a step runs, but not when the owner calls.
    grid->editCell(59, 1);
    grid->discardEditor();
    grid->setRowHeights(60);
    grid->setColumnWidth(1, 500);
    grid->setModel(nullptr);
    // Events still waiting are handled before the check, so that a notification sent late would be
    // seen as well.
    QApplication::processEvents();
    EXPECT_EQ(seen, std::vector<Seen>{});
}

// A rebuilt table has no current cell until the user picks one. Taking the
// keyboard focus picks none, whatever brought the focus (Tab, the window
// becoming active, a closed menu), so a step finds nothing to report.
TEST_F(GridStep, TakingTheFocusMakesNoCellCurrent)
{
    auto *other = new QLineEdit(window.get());
    other->setGeometry(420, 10, 60, 24);
    other->show();
    const Qt::FocusReason reasons[] = {Qt::TabFocusReason,         Qt::BacktabFocusReason,
                                       Qt::ActiveWindowFocusReason, Qt::PopupFocusReason,
                                       Qt::ShortcutFocusReason,     Qt::OtherFocusReason};
    for (const Qt::FocusReason reason : reasons) {
        SCOPED_TRACE(reason);
        // The focus is moved away before each rebuild, so that setFocus() below is a real change
        // of focus with the given reason.
        other->setFocus();
        buildCodeTable(3);
        grid->setFocus(reason);
        ASSERT_TRUE(table()->hasFocus());
        EXPECT_FALSE(grid->currentCell().isValid());
        EXPECT_TRUE(grid->runEndEditStep());
        EXPECT_TRUE(seen.empty());
    }

    // Tab from another widget into the table, as the user does it.
    other->setFocus();
    buildCodeTable(3);
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(table()->hasFocus());
    EXPECT_FALSE(grid->currentCell().isValid());

    // The user's keys still pick a cell: the first one.
    key(Qt::Key_Down);
    EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1}));
    EXPECT_TRUE(seen.empty());
}

} // namespace
