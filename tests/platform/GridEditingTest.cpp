// In-place editing of the table control and its end-of-label-edit
// notification.

#include "GridFixture.h"
#include "GridTextDrag.h"
#include "TextCodec.h"

#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Typed text as the table stores it: in the system's 8-bit encoding.
std::string systemBytes(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

// Each test starts with three records: column 1 holds "C1" to "C3" and takes any text, column 2
// holds "1" to "3" and takes digits only. Nothing is current and no editor is open.
class GridEditing : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        buildCodeTable(3);
    }

    // Drags `data` over cell (row, column) and drops it there; returns
    // whether the table took the drop.
    bool drop(QMimeData *rawData, int row, int column)
    {
        // Takes ownership at once, so that the data is freed on each way out, a refused drop
        // included. The events below only point to it and must not outlive it.
        const std::unique_ptr<QMimeData> owned(rawData);
        const QMimeData *data = owned.get();
        QWidget *viewport = grid->cellSurface(row, column);
        const QPoint at = grid->cellCentre(row, column);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        // As in a real drag, a place that refuses the move gets no drop event.
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(GridEditing, EditorOpensAsTheUserAsks)
{
    struct Case
    {
        const char *how;
        std::function<void(GridEditing &)> open;
        QString expected;
    };
    // The first click on a cell only makes it current; the second opens the editor. Typing
    // replaces the old text, so "x" is expected there and not "C2x".
    const std::vector<Case> cases = {
        {"double click", [](GridEditing &t) { QTest::mouseDClick(t.grid->cellSurface(2, 1), Qt::LeftButton, {}, t.grid->cellCentre(2, 1)); }, "C2"},
        {"click on the current cell", [](GridEditing &t) { t.click(2, 1); t.click(2, 1); }, "C2"},
        {"F2", [](GridEditing &t) { t.grid->setCurrentCell(2, 1); t.key(Qt::Key_F2); }, "C2"},
        {"Enter", [](GridEditing &t) { t.grid->setCurrentCell(2, 1); t.key(Qt::Key_Return); }, "C2"},
        {"typing", [](GridEditing &t) { t.grid->setCurrentCell(2, 1); QTest::keyClicks(t.table(), "x"); }, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts without an editor and with another cell current, so nothing left over
        // from the case before can make it pass.
        grid->discardEditor();
        grid->setCurrentCell(1, 1);
        table()->setFocus();
        c.open(*this);
        ASSERT_NE(lineEditor(), nullptr);
        EXPECT_EQ(lineEditor()->text(), c.expected);
        // The cursor stands behind the text and nothing is selected, so that further keys add to
        // the text and do not replace it.
        EXPECT_EQ(lineEditor()->cursorPosition(), c.expected.size());
        EXPECT_FALSE(lineEditor()->hasSelectedText());
        EXPECT_EQ(grid->currentCell(), (GridCellId{2, 1}));
        EXPECT_EQ(lineEditor()->geometry().center(), grid->cellCentre(2, 1));
    }
}

TEST_F(GridEditing, FixedAndReadOnlyCellsCannotBeEdited)
{
    model->setReadOnly(2, 1);
    // The three kinds of fixed cell, the header row, the number column and the corner, are tried
    // together with the read-only cell, first by the owner's call and then by a double click.
    for (const GridCellId cell : {GridCellId{0, 1}, GridCellId{1, 0}, GridCellId{0, 0}, GridCellId{2, 1}}) {
        grid->editCell(cell.row, cell.column);
        EXPECT_FALSE(grid->isEditing()) << cell;
        QTest::mouseDClick(grid->cellSurface(cell.row, cell.column), Qt::LeftButton, {},
                           grid->cellCentre(cell.row, cell.column));
        EXPECT_FALSE(grid->isEditing()) << cell;
    }
    // A read-only cell may still become current. What it refuses is each key that would change it:
    // typing, F2 and Delete.
    grid->setCurrentCell(2, 1);
    table()->setFocus();
    QTest::keyClicks(table(), "x");
    key(Qt::Key_F2);
    key(Qt::Key_Delete);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(2, 1), "C2");
    EXPECT_TRUE(labelEdits().empty());
}

TEST_F(GridEditing, OnlyAChangedTextIsStoredAndNotified)
{
    // These bytes are no valid UTF-8. Where the system's encoding is UTF-8, decoding and encoding
    // them again would not give them back, so an unchanged edit must leave the cell alone.
    const std::string notUtf8("\xe9t\xe9", 3);
    model->setText(1, 1, notUtf8);

    grid->editCell(1, 1);
    key(Qt::Key_Return);  // unchanged
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(1, 1), notUtf8) << "an unchanged text keeps its exact bytes";
    EXPECT_TRUE(labelEdits().empty());

    grid->editCell(1, 1);
    lineEditor()->selectAll();
    // Typing over the selection and then removing the "x" empties the field, so the whole text
    // that follows comes from the keys.
    QTest::keyClicks(lineEditor(), "x");
    QTest::keyClick(lineEditor(), Qt::Key_Backspace);
    // Typed back as screen text.
    QTest::sendKeyEvent(QTest::Click, lineEditor(), Qt::Key_Eacute, QStringLiteral("\u00e9"), {});
    QTest::keyClicks(lineEditor(), "t");
    QTest::sendKeyEvent(QTest::Click, lineEditor(), Qt::Key_Eacute, QStringLiteral("\u00e9"), {});
    QTest::keyClicks(lineEditor(), "s");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cellText(1, 1), systemBytes(QStringLiteral("\u00e9t\u00e9s")))
        << "a changed text is stored in the system's encoding";
    EXPECT_EQ(labelEdits(), (std::vector<Seen>{label(1, 1)}));

    seen.clear();
    grid->editCell(2, 2);
    QTest::keyClicks(lineEditor(), "7");
    // The receiver reads the cell while the notification runs, so the new text must be in the
    // model by then: "2" with "7" typed behind it gives "27".
    onNotified = [&](const Seen &n, int *) {
        if (n.code == Seen::Label) {
            EXPECT_EQ(grid->cellText(n.row, n.column), "27") << "notified after the text is stored";
        }
    };
    key(Qt::Key_Return);
    EXPECT_EQ(labelEdits(), (std::vector<Seen>{label(2, 2)}));
    EXPECT_TRUE(endEdits().empty()) << "Enter alone runs no end-of-edit step";
    EXPECT_EQ(grid->currentCell(), (GridCellId{2, 2})) << "Enter does not move";
}

TEST_F(GridEditing, EscapeDropsTheEdit)
{
    grid->editCell(1, 1);
    QTest::keyClicks(lineEditor(), "zz");
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(1, 1), "C1");
    EXPECT_TRUE(seen.empty());
}

TEST_F(GridEditing, NumericCellTakesDigitsOnly)
{
    grid->editCell(1, 2);
    lineEditor()->clear();
    // Keys arrive one at a time, so the digits get through and "a", "-" and the blank are refused
    // singly, leaving "45".
    QTest::keyClicks(lineEditor(), "4a-5 ");
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("45"));
    QGuiApplication::clipboard()->setText(QStringLiteral("6b"));
    // An insertion is accepted or refused as a whole: "6b" does not leave a "6" behind, and "x7"
    // does not leave a "7".
    lineEditor()->paste();
    lineEditor()->insert(QStringLiteral("x7"));
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("45")) << "a paste with a non-digit is refused";
    lineEditor()->insert(QStringLiteral("89"));
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("4589"));
    key(Qt::Key_Escape);

    // Typing on a numeric current cell: a letter opens nothing, a digit does.
    grid->setCurrentCell(2, 2);
    table()->setFocus();
    QTest::keyClicks(table(), "q");
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(2, 2), "2");
    // The digit opens the editor and is its first character, so the text is "3" and not "23".
    QTest::keyClicks(table(), "3");
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("3"));

    // Plain cells take anything.
    key(Qt::Key_Escape);
    grid->editCell(1, 1);
    QTest::keyClicks(lineEditor(), "a-1");
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("C1a-1"));
}

TEST_F(GridEditing, DeleteClearsTheCurrentCell)
{
    grid->setCurrentCell(1, 1);
    table()->setFocus();
    // Delete works without an editor, yet it counts as an edit of the label: the text is stored
    // and the receiver is told.
    key(Qt::Key_Delete);
    EXPECT_EQ(grid->cellText(1, 1), "");
    EXPECT_EQ(labelEdits(), (std::vector<Seen>{label(1, 1)}));
    key(Qt::Key_Delete);
    EXPECT_EQ(labelEdits().size(), 1u) << "clearing an empty cell changes nothing";
    EXPECT_EQ(grid->cellText(1, 2), "1");
}

TEST_F(GridEditing, DroppedTextIsStoredAndNotified)
{
    grid->setTextDragAndDrop(true);
    // The literal is split because "C" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    const std::string bytes("\xff" "C", 2);
    EXPECT_TRUE(drop(GridTextDrag::mimeDataFor(bytes), 1, 1));
    EXPECT_EQ(grid->cellText(1, 1), bytes);
    // No cell was current before this drop, so there is no end-of-edit step, just the label
    // notification.
    EXPECT_EQ(seen, (std::vector<Seen>{label(1, 1)}));
    EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1})) << "the cell that took the text is current";

    seen.clear();
    // Cell (1, 1) is current now, so the step runs for it, although the drop lands on the same
    // cell and changes nothing.
    EXPECT_TRUE(drop(GridTextDrag::mimeDataFor(bytes), 1, 1));
    EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1)})) << "the same text again is no change";

    // Like a press, a drop runs the end-of-edit step for the current cell
    // first, so that the row left behind is reported.
    seen.clear();
    auto *plain = new QMimeData;
    plain->setText(QStringLiteral("\u00fc"));
    EXPECT_TRUE(drop(plain, 2, 1));
    EXPECT_EQ(grid->cellText(2, 1), systemBytes(QStringLiteral("\u00fc")));
    EXPECT_EQ(seen, (std::vector<Seen>{step(1, 1), label(2, 1)}));
    EXPECT_EQ(grid->currentCell(), (GridCellId{2, 1}));

    seen.clear();
    // A negative answer to the step turns the drop down: the text is not stored, and the current
    // cell stays where it was.
    endEditAnswer = -1;
    EXPECT_FALSE(drop(GridTextDrag::mimeDataFor("55"), 3, 2));
    EXPECT_EQ(grid->cellText(3, 2), "3");
    EXPECT_EQ(seen, (std::vector<Seen>{step(2, 1)}));
    EXPECT_EQ(grid->currentCell(), (GridCellId{2, 1}));

    seen.clear();
    endEditAnswer = 0;
    model->setReadOnly(3, 1);
    // A drop that the cell itself cannot take is refused before the step runs, which is why
    // nothing has been notified after these two attempts.
    EXPECT_FALSE(drop(GridTextDrag::mimeDataFor("no"), 3, 1));
    EXPECT_EQ(grid->cellText(3, 1), "C3");
    EXPECT_FALSE(drop(GridTextDrag::mimeDataFor("7x"), 3, 2)) << "a numeric cell takes digits only";
    EXPECT_EQ(grid->cellText(3, 2), "3");
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(drop(GridTextDrag::mimeDataFor("78"), 3, 2));
    EXPECT_EQ(grid->cellText(3, 2), "78");
}

TEST_F(GridEditing, ACharacterTheListsEncodingCannotHoldIsNeitherStoredNorDropped)
{
    // The encoding is a setting of TextCodec and not of the table, so it would carry over into
    // later tests; the last line sets the one for new lists again.
    TextCodec::setListEncoding(ListEncoding(1252));
    struct Refusal
    {
        int row;
        int column;
        QString text;
        QString reason;
    };
    std::vector<Refusal> refused;
    QObject::connect(grid, &CGridCtrl::textRefused, grid,
                     [&](int row, int column, const QString &text, const QString &reason) {
                         refused.push_back({row, column, text, reason});
                     });
    // Windows-1252 has no Greek letters, so U+03A9 cannot be stored, whereas U+00FC is its byte
    // 0xFC.
    const QString reason =
        QStringLiteral("The character \"\u03A9\" (U+03A9) cannot be stored in a Windows-1252 code list!");
    model->setText(1, 1, "M\xFCller");

    grid->editCell(1, 1);
    QTest::keyClick(lineEditor(), Qt::Key_End);
    // The editor takes the text that comes with the key event, so letters without a key code of
    // their own can be typed this way.
    QTest::sendKeyEvent(QTest::Click, lineEditor(), Qt::Key_unknown, QStringLiteral("\u03A9"), {});
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->isEditing());
    // The edit is dropped as a whole: the cell keeps its old bytes and gets no substitute for the
    // letter. The refusal is held back until the next end-of-edit step.
    EXPECT_EQ(grid->cellText(1, 1), "M\xFCller");
    EXPECT_TRUE(labelEdits().empty());
    EXPECT_TRUE(refused.empty()) << "reported by the end-of-edit step";

    // The step reports it, and turns the move down.
    EXPECT_FALSE(grid->runEndEditStep());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].row, 1);
    EXPECT_EQ(refused[0].column, 1);
    // The signal carries the full text as typed, because the cell holds just the old one.
    EXPECT_EQ(refused[0].text, QStringLiteral("M\u00FCller\u03A9"));
    EXPECT_EQ(refused[0].reason, reason);
    EXPECT_TRUE(grid->runEndEditStep()) << "reported once";

    // A letter it holds is stored as its byte.
    grid->editCell(1, 1);
    QTest::keyClick(lineEditor(), Qt::Key_End);
    QTest::sendKeyEvent(QTest::Click, lineEditor(), Qt::Key_unknown, QStringLiteral("\u00FC"), {});
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cellText(1, 1), "M\xFCller\xFC");

    // A drop of it stores nothing either.
    grid->setTextDragAndDrop(true);
    refused.clear();
    auto *plain = new QMimeData;
    plain->setText(QStringLiteral("A\u03A9"));
    // Unlike a refused edit, a refused drop is reported at once, without waiting for a step. Its
    // text is null, which tells the receiver that there is no typed text to go back to.
    EXPECT_FALSE(drop(plain, 2, 1));
    EXPECT_EQ(grid->cellText(2, 1), "C2");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].text.isNull());
    EXPECT_EQ(refused[0].reason, reason);
    TextCodec::setListEncoding(ListEncoding::forNewList());
}

TEST_F(GridEditing, DraggingASelectedCellCarriesItsBytes)
{
    grid->setTextDragAndDrop(true);
    const std::string bytes("a\xfe", 2);
    model->setText(2, 1, bytes);
    click(2, 1);  // select it
    press(2, 1);
    // A drag begins once the pointer has moved far enough from the press; 40 and 8 pixels are well
    // beyond Qt's default distance of 10.
    QTest::mouseMove(grid->cellSurface(2, 1), grid->cellCentre(2, 1) + QPoint(40, 8));
    QTest::mouseMove(grid->cellSurface(2, 1), grid->cellCentre(2, 2));
    // The running drag is a child object of the table, which makes it possible to find it here and
    // read the data it carries.
    auto *drag = table()->findChild<QDrag *>();
    ASSERT_NE(drag, nullptr) << "no drag started";
    EXPECT_EQ(GridTextDrag::bytesOf(drag->mimeData()).bytes, bytes);
    release(2, 2);
    // The cell was current when it was pressed, and a press and release there would have opened
    // the editor; a drag in between must prevent that.
    EXPECT_FALSE(grid->isEditing()) << "a drag is no click on the current cell";
}

TEST_F(GridEditing, EditorOpenedByTheOwnerKeepsArrowsInside)
{
    model->setText(1, 1, "abc");
    grid->editCell(1, 1);
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_TRUE(lineEditor()->hasFocus());
    EXPECT_EQ(lineEditor()->cursorPosition(), 3);
    EXPECT_FALSE(lineEditor()->hasSelectedText());

    key(Qt::Key_Left);
    EXPECT_EQ(lineEditor()->cursorPosition(), 2);
    // Right takes the cursor to 3 and the last Left back to 2, provided the four vertical keys
    // leave it alone. None of these keys may end an editor that was opened by editCell.
    for (int k : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left}) {
        key(k);
        ASSERT_TRUE(grid->isEditing()) << k;
    }
    EXPECT_EQ(lineEditor()->cursorPosition(), 2);
    EXPECT_EQ(grid->currentCell(), (GridCellId{1, 1}));
    QTest::keyClicks(lineEditor(), "X");
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("abXc"));
    EXPECT_TRUE(seen.empty());

    // With Ctrl the arrow leaves: the edit is stored and the table moves.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(1, 1), "abXc");
    EXPECT_EQ(grid->currentCell(), (GridCellId{2, 1}));
    EXPECT_EQ(seen, (std::vector<Seen>{label(1, 1), step(1, 1)}));
}

TEST_F(GridEditing, EditorOpenedByTypingEndsOnArrowsAndTab)
{
    struct Case
    {
        int key;
        GridCellId after;
        std::vector<Seen> notified;
    };
    // Here plain arrows and Tab leave the editor, unlike after editCell. A move within the row
    // stores the text but runs no step.
    const std::vector<Case> cases = {
        {Qt::Key_Down, {2, 1}, {label(1, 1), step(1, 1)}},  // another row: the step runs
        {Qt::Key_Right, {1, 2}, {label(1, 1)}},
        {Qt::Key_Tab, {1, 2}, {label(1, 1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        grid->setCurrentCell(1, 1);
        // The case before left "vw" in the cell. Without the old text the same keys would change
        // nothing and no label notification would come.
        model->setText(1, 1, "C1");
        table()->setFocus();
        seen.clear();
        type("vw");
        ASSERT_TRUE(grid->isEditing());
        key(c.key);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->cellText(1, 1), "vw");
        EXPECT_EQ(grid->currentCell(), c.after);
        EXPECT_EQ(seen, c.notified);
    }

    // Tab at the end of a row goes on to the next row, after the step.
    grid->setCurrentCell(1, 2);
    seen.clear();
    // The "9" replaces the "1" of the last cell in row 1, so there is a changed text to store
    // before Tab moves on.
    type("9");
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentCell(), (GridCellId{2, 1}));
    EXPECT_EQ(seen, (std::vector<Seen>{label(1, 2), step(1, 2)}));
}

TEST_F(GridEditing, ReceiverMayAppendRowsWhileNotified)
{
    // As the editor does: a new last row when the "Code" cell of the last
    // row changed.
    onNotified = [&](const Seen &n, int *) {
        // Row 0 is the header row, so the last record has the index rowCount() - 1. The row
        // appended here must not disturb the edit that is just being stored.
        if (n.code == Seen::Label && n.row == grid->rowCount() - 1 && n.column == 1)
            appendRow("", "");
    };
    grid->editCell(3, 1);
    QTest::keyClicks(lineEditor(), "new");
    key(Qt::Key_Return);
    // The header row and three records made four rows; the receiver has added one.
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->cellText(3, 1), "C3new");
    EXPECT_EQ(grid->cellText(4, 1), "");

    // Also when the editor ends inside the end-of-edit step.
    grid->editCell(4, 1);
    QTest::keyClicks(lineEditor(), "more");
    // The step itself closes the editor, so the label notification, and with it the new row, comes
    // while the step is still running.
    EXPECT_TRUE(grid->runEndEditStep());
    EXPECT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->cellText(4, 1), "more");
    EXPECT_FALSE(grid->isEditing());
}

TEST_F(GridEditing, DiscardedEditorStoresNothing)
{
    // An editor can lose its cell in two ways, by discardEditor() or by the removal of the model.
    // Both must drop the typed text without any notification.
    for (bool deleteAll : {false, true}) {
        SCOPED_TRACE(deleteAll ? "no model" : "discardEditor");
        buildCodeTable(3);
        grid->editCell(2, 1);
        QTest::keyClicks(lineEditor(), "stray");
        if (deleteAll)
            grid->setModel(nullptr);
        else
            grid->discardEditor();
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->editor(), nullptr);
        EXPECT_TRUE(seen.empty());
        buildCodeTable(3);
        EXPECT_EQ(grid->cellText(2, 1), "C2");
        // The children are searched as well, because editor() returning null does not show that
        // the widget itself is gone.
        EXPECT_TRUE(grid->findChildren<QLineEdit *>().isEmpty()) << "no editor left in the table";
    }
}

} // namespace
