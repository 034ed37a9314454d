// Cells of the table control: structure, bytes, cell types, sizes, colours.

#include "GridFixture.h"

#include <QHeaderView>
#include <QImage>

namespace {

class GridCells : public GridFixture
{
};

TEST_F(GridCells, TheTableFollowsItsModel)
{
    // The fixed header row and number column count as cells, so two records make three rows, and
    // the first record is row 1.
    buildCodeTable(2);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->columnCount(), 3);
    // The header row and the number column come from the model's headers.
    EXPECT_EQ(grid->cellText(0, 0), "No.");
    EXPECT_EQ(grid->cellText(0, 2), "Short cut");
    EXPECT_EQ(grid->cellText(2, 0), "2");
    EXPECT_EQ(grid->cellText(2, 1), "C2");
    EXPECT_EQ(grid->cellText(9, 9), "");  // no such cell

    // Rows the model gains or loses come and go, and cells show changes.
    model->appendRow("C3", "3");
    model->setText(1, 1, "kept");
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->cellText(3, 0), "3");
    EXPECT_EQ(grid->cellText(1, 1), "kept");
    // One record leaves rows 0 and 1. Row 2 is then outside the table and reads as an empty text,
    // just as (9, 9) did.
    model->setRows(1);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cellText(2, 1), "");

    // A cell without the editable flag cannot be edited.
    model->setReadOnly(1, 2);
    // The flag belongs to the single cell: (1, 1) in the same row stays editable. Cells of the
    // fixed row and column are refused whatever the flag says.
    EXPECT_TRUE(grid->isCellEditable(1, 1));
    EXPECT_FALSE(grid->isCellEditable(1, 2));
    EXPECT_FALSE(grid->isCellEditable(0, 1));
    EXPECT_FALSE(grid->isCellEditable(1, 0));
}

TEST_F(GridCells, TextsAreKeptByteForByte)
{
    buildCodeTable(1);
    // The length is given because the literal would otherwise end at its zero byte. The bytes 0xFF
    // and 0xFE never occur in UTF-8, so a trip through decoded text could lose them.
    const std::string bytes("a\xff\xfe\0b", 5);  // not UTF-8, with a zero byte
    model->setText(1, 1, bytes);
    EXPECT_EQ(grid->cellText(1, 1), bytes);
    // An editor opened and closed without a change gives nothing back.
    grid->editCell(1, 1);
    // Return closes the editor as an accepted edit. The stored bytes survive only if the unchanged
    // text is not converted back and written.
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cellText(1, 1), bytes);
    EXPECT_TRUE(labelEdits().empty());
}

TEST_F(GridCells, TheCellsLookAndTheirEditorsComeFromTheModel)
{
    buildCodeTable(1);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    model->setFont(font);
    // The inner table's model does not count the fixed row and column, so its index (0, 0) is grid
    // cell (1, 1).
    const QModelIndex index = table()->model()->index(0, 0);
    EXPECT_EQ(index.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_EQ(index.data(Qt::FontRole).value<QFont>(), font);

    // The editor in the cell's font and colours; in a numeric cell, digits only.
    grid->editCell(1, 1);
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_EQ(lineEditor()->font(), font);
    EXPECT_EQ(lineEditor()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(lineEditor()->palette().color(QPalette::Text), QColor(Qt::black));
    key(Qt::Key_Escape);
    grid->editCell(1, 2);
    ASSERT_NE(lineEditor(), nullptr);
    // The editor opens on "1" with the cursor at the end. "4" and "2" are added and "x" is
    // refused, which gives "142"; Escape then leaves the cell at "1".
    QTest::keyClicks(lineEditor(), "4x2");
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("142"));
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->cellText(1, 2), "1");
}

TEST_F(GridCells, WithoutAModelThereIsNothing)
{
    buildCodeTable(3);
    // A cell is made current first, so that taking the model away has a current cell to clear.
    grid->setCurrentCell(2, 1);
    grid->setModel(nullptr);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->columnCount(), 0);
    EXPECT_EQ(grid->fixedRowCount(), 0);
    EXPECT_EQ(grid->fixedColumnCount(), 0);
    EXPECT_FALSE(grid->currentCell().isValid());
    EXPECT_EQ(grid->cellText(1, 1), "");
    // With no current cell the step has nothing to report: it answers true, which lets the caller
    // go on, and sends no notification.
    EXPECT_TRUE(grid->runEndEditStep());
    EXPECT_TRUE(seen.empty());
}

TEST_F(GridCells, FixedRowAndColumnShowTheirCellsAtTheirSizes)
{
    buildCodeTable(2);
    ASSERT_EQ(grid->cellSurface(0, 0), grid->cellSurface(0, 0));
    // Each fixed cell lies on its own surface: corner, header row, row numbers.
    EXPECT_NE(grid->cellSurface(0, 0), grid->cellSurface(0, 1));
    EXPECT_NE(grid->cellSurface(0, 1), grid->cellSurface(1, 0));
    EXPECT_NE(grid->cellSurface(1, 0), grid->cellSurface(1, 1));
    // The corner is as wide as the fixed column, 40, and as high as a row, 24.
    EXPECT_EQ(grid->cellSurface(0, 0)->size(), QSize(40, 24));
    auto *header = qobject_cast<QHeaderView *>(grid->cellSurface(0, 1)->parentWidget());
    ASSERT_NE(header, nullptr);
    // Header sections count from 0 without the fixed column, so section 1 is grid column 2.
    EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Short cut"));

    for (int column : {1, 2})
        EXPECT_EQ(grid->columnWidth(column), 150);
    EXPECT_EQ(table()->rowHeight(0), 24);
    EXPECT_EQ(table()->columnWidth(0), 150);
    EXPECT_EQ(table()->columnWidth(1), 150);

    // The height holds for the fixed row as well, which is why the corner ends at 55 by 40 after
    // both calls.
    grid->setRowHeights(40);
    grid->setColumnWidth(0, 55);
    EXPECT_EQ(table()->rowHeight(0), 40);
    EXPECT_EQ(table()->rowHeight(1), 40);
    EXPECT_EQ(grid->cellSurface(0, 0)->size(), QSize(55, 40));
}

TEST_F(GridCells, DefaultBackgroundShowsWhereNoCellHasAColour)
{
    buildCodeTable(2);
    // A row whose column 1 has no colour of its own, column 2 white.
    model->appendRow("", "");
    model->setUncoloured(3, 1);
    const QColor paleYellow(255, 255, 224);
    EXPECT_EQ(grid->defaultCellBackground(), paleYellow);

    // Pending layout and paint events are handled first, so that the picture shows the table in
    // its final state.
    QApplication::processEvents();
    const QImage image = grid->grab().toImage();
    auto pixelAt = [&](int row, int column) {
        QWidget *surface = grid->cellSurface(row, column);
        // A cell centre is relative to the surface the cell lies on, while the picture covers the
        // whole grid, so the point has to be mapped before its pixel is read.
        return image.pixelColor(surface->mapTo(grid, grid->cellCentre(row, column)));
    };
    EXPECT_EQ(pixelAt(3, 1), paleYellow) << "a cell without its own colour";
    EXPECT_EQ(pixelAt(3, 2), QColor(Qt::white)) << "a cell with its own colour";
    EXPECT_NE(pixelAt(0, 1), paleYellow) << "fixed cells keep the fixed-cell colours";
    EXPECT_NE(pixelAt(3, 0), paleYellow);
    QWidget *viewport = grid->cellSurface(1, 1);
    // The point lies five pixels above the lower edge of the viewport, beneath the three rows, so
    // the colour there can come from no cell.
    const QPoint below = viewport->mapTo(grid, QPoint(60, viewport->height() - 5));
    EXPECT_EQ(image.pixelColor(below), paleYellow) << "the area where no cell is";
    QWidget *header = grid->cellSurface(0, 1);
    EXPECT_EQ(image.pixelColor(header->mapTo(grid, QPoint(header->width() - 3, 10))), paleYellow)
        << "the header row beyond the last column";
    QWidget *rowNumbers = grid->cellSurface(1, 0);
    EXPECT_EQ(image.pixelColor(rowNumbers->mapTo(grid, QPoint(10, rowNumbers->height() - 3))), paleYellow)
        << "the row-number column below the last row";
}

TEST_F(GridCells, CollapsibleColumnsCanBeDraggedToZeroWidth)
{
    buildCodeTable(2);
    grid->setColumnsCollapsible(true);
    QWidget *header = grid->cellSurface(0, 1);
    // The header cell's rectangle is worked back from its centre. For 150 by 24 pixels, QRect puts
    // the centre 74 right of and 11 below the top left corner, since it halves 149 and 23 and
    // rounds down.
    const QRect cell(grid->cellCentre(0, 1) - QPoint(74, 11), QSize(150, 24));
    const QPoint border(cell.left() + cell.width(), cell.center().y());
    QTest::mousePress(header, Qt::LeftButton, {}, border);
    // The border is pulled left by the full 150 pixels, to the column's own left edge, which
    // leaves a width of 0.
    QTest::mouseMove(header, QPoint(cell.left(), border.y()));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(cell.left(), border.y()));
    EXPECT_EQ(grid->columnWidth(1), 0);

    grid->setColumnWidth(2, 0);
    EXPECT_EQ(grid->columnWidth(2), 0);

    // The fixed column, by the right border of the corner cell.
    QWidget *corner = grid->cellSurface(0, 0);
    const QPoint cornerBorder(corner->width() - 1, corner->height() / 2);
    QTest::mousePress(corner, Qt::LeftButton, {}, cornerBorder);
    // The corner starts at x = 0, so -5 asks for less than no width; the result must stop at 0.
    QTest::mouseMove(corner, QPoint(-5, cornerBorder.y()));
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(-5, cornerBorder.y()));
    EXPECT_EQ(grid->columnWidth(0), 0);
}

TEST_F(GridCells, FixedColumnWidthStopsAtTheMinimumUnlessCollapsible)
{
    buildCodeTable(2);
    QWidget *corner = grid->cellSurface(0, 0);
    // The corner is 40 wide and is gripped at x = 38, two pixels inside its border. That distance
    // is kept during the drag, so the pointer at 60 gives a width of 62.
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(38, 12));
    QTest::mouseMove(corner, QPoint(60, 12));
    EXPECT_EQ(grid->columnWidth(0), 62) << "dragging the border widens the fixed column";
    // The same drag goes on to -30, which would give a negative width. Columns are not collapsible
    // here, so some width must remain, and the corner must have the same width as the column.
    QTest::mouseMove(corner, QPoint(-30, 12));
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(-30, 12));
    EXPECT_GT(grid->columnWidth(0), 0);
    EXPECT_EQ(grid->cellSurface(0, 0)->width(), grid->columnWidth(0));
}

} // namespace
