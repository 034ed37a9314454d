/*
 * Keeps the grid's rows, fixed ones included, and shows the rest to the view as a table model,
 * with fixed cells served as header data. Grid numbers and model numbers differ by the fixed
 * counts, and indexFor and cellFor convert between them. A row is either stored cell by cell or
 * sourced, with text and format read from m_source until the first write copies it in through
 * storeRow. m_rows and m_rowHeights run in parallel and must change together.
 */
#include "GridModel.h"

#include "CGridCell.h"
#include "GridRowSource.h"
#include "TextCodec.h"

#include <QBrush>

#include <algorithm>

namespace {

// One shared cell that lets cellAt return a reference even where no cell exists.
const CGridCell &emptyCell()
{
    static const CGridCell empty;
    return empty;
}

} // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

GridModel::~GridModel() = default;

// The view hears only of rows beyond the fixed one. With one fixed row, growing from 1 to 4 grid
// rows announces model rows 0 to 2, while growing from 0 to 1 announces nothing, as the model has
// no row before or after.
void GridModel::setGridRows(int rows)
{
    rows = std::max(rows, 0);
    const int oldRows = gridRows();
    if (rows == oldRows)
        return;
    const int oldModelRows = rowCount();
    const int newModelRows = std::max(rows - m_fixedRows, 0);
    if (rows > oldRows) {
        const bool shown = newModelRows > oldModelRows;
        if (shown)
            beginInsertRows(QModelIndex(), oldModelRows, newModelRows - 1);
        // New slots hold null pointers, and a cell is made on the first write. Each row is built
        // on its own because a vector of unique_ptr cannot be copied.
        for (int r = oldRows; r < rows; ++r)
            m_rows.push_back(Row{false, std::vector<std::unique_ptr<CGridCell>>(static_cast<std::size_t>(m_columns))});
        m_rowHeights.resize(static_cast<std::size_t>(rows), DefaultRowHeight);
        if (shown)
            endInsertRows();
    } else {
        const bool hidden = newModelRows < oldModelRows;
        if (hidden)
            beginRemoveRows(QModelIndex(), newModelRows, oldModelRows - 1);
        m_rows.resize(static_cast<std::size_t>(rows));
        m_rowHeights.resize(static_cast<std::size_t>(rows));
        if (hidden)
            endRemoveRows();
    }
}

void GridModel::setGridColumns(int columns)
{
    columns = std::max(columns, 0);
    if (columns == m_columns)
        return;
    const int oldModelColumns = columnCount();
    const int newModelColumns = std::max(columns - m_fixedColumns, 0);
    const bool grows = columns > m_columns;
    const bool changesModel = newModelColumns != oldModelColumns;
    if (changesModel) {
        if (grows)
            beginInsertColumns(QModelIndex(), oldModelColumns, newModelColumns - 1);
        else
            beginRemoveColumns(QModelIndex(), newModelColumns, oldModelColumns - 1);
    }
    for (Row &row : m_rows) {
        // A sourced row holds no cells of its own; storeRow sizes it to the column count of that
        // moment.
        if (!row.sourced)
            row.cells.resize(static_cast<std::size_t>(columns));
    }
    m_columnWidths.resize(static_cast<std::size_t>(columns), DefaultColumnWidth);
    // Set before the end call, because views ask columnCount as soon as that signal arrives.
    m_columns = columns;
    if (changesModel) {
        if (grows)
            endInsertColumns();
        else
            endRemoveColumns();
    }
}

void GridModel::setFixedRows(int rows)
{
    // At most one fixed row, which headerData relies on when it reads grid row 0.
    resetStructure(std::clamp(rows, 0, 1), m_fixedColumns);
}

void GridModel::setFixedColumns(int columns)
{
    resetStructure(m_fixedRows, std::clamp(columns, 0, 1));
}

// A change of the fixed counts shifts the index of the cells that stay, so the model is reset. The
// stored cells keep their grid positions.
void GridModel::resetStructure(int fixedRows, int fixedColumns)
{
    if (fixedRows == m_fixedRows && fixedColumns == m_fixedColumns)
        return;
    beginResetModel();
    m_fixedRows = fixedRows;
    m_fixedColumns = fixedColumns;
    endResetModel();
}

// The fixed counts go back to zero too, so they have to be set again for a new grid. The row
// source stays.
void GridModel::clearAll()
{
    beginResetModel();
    m_rows.clear();
    m_rowHeights.clear();
    m_columnWidths.clear();
    m_columns = 0;
    m_fixedRows = 0;
    m_fixedColumns = 0;
    endResetModel();
}

// Adds rows that cost no cells until they are written to. Without a source nothing is added, since
// reading a sourced row goes straight to m_source. A negative height becomes 0.
void GridModel::appendSourcedRows(int count, int height)
{
    if (count <= 0 || !m_source)
        return;
    const int oldRows = gridRows();
    const int oldModelRows = rowCount();
    const int newModelRows = std::max(oldRows + count - m_fixedRows, 0);
    const bool shown = newModelRows > oldModelRows;
    if (shown)
        beginInsertRows(QModelIndex(), oldModelRows, newModelRows - 1);
    const std::size_t first = m_rows.size();
    m_rows.resize(first + static_cast<std::size_t>(count));
    for (std::size_t r = first; r < m_rows.size(); ++r)
        m_rows[r].sourced = true;
    m_rowHeights.resize(m_rows.size(), std::max(height, 0));
    if (shown)
        endInsertRows();
}

bool GridModel::isSourced(int row) const
{
    return row >= 0 && row < gridRows() && m_rows[static_cast<std::size_t>(row)].sourced;
}

// Copies the whole row, format and text of every column, because the sourced flag covers a row and
// not single cells. A stored row is left as it is. The row number is not checked here, so callers
// do that first.
void GridModel::storeRow(int row)
{
    Row &slot = m_rows[static_cast<std::size_t>(row)];
    if (!slot.sourced)
        return;
    slot.cells.resize(static_cast<std::size_t>(m_columns));
    for (int column = 0; column < m_columns; ++column) {
        std::unique_ptr<CGridCell> cell = m_source->cellFormat(column).clone();
        cell->text = m_source->cellText(row, column);
        slot.cells[static_cast<std::size_t>(column)] = std::move(cell);
    }
    slot.sourced = false;
}

void GridModel::removeRow(int row)
{
    if (row < 0 || row >= gridRows())
        return;
    const bool shown = row >= m_fixedRows;
    if (shown)
        beginRemoveRows(QModelIndex(), row - m_fixedRows, row - m_fixedRows);
    m_rows.erase(m_rows.begin() + row);
    m_rowHeights.erase(m_rowHeights.begin() + row);
    if (shown)
        endRemoveRows();
}

// Moves row `from` so that it stands before row `to` of the old order.
void GridModel::moveRow(int from, int to)
{
    // beginMoveRows also counts its target as the row to stand before. It returns false for a move
    // that changes nothing, and endMoveRows must then not be called.
    const bool moved = beginMoveRows(QModelIndex(), from - m_fixedRows, from - m_fixedRows, QModelIndex(),
                                     to - m_fixedRows);
    Row row = std::move(m_rows[static_cast<std::size_t>(from)]);
    const int height = m_rowHeights[static_cast<std::size_t>(from)];
    m_rows.erase(m_rows.begin() + from);
    m_rowHeights.erase(m_rowHeights.begin() + from);
    // Erasing the row moves those after it up by one: moving 2 before 6 inserts at 5, moving 5
    // before 2 inserts at 2.
    const int at = to > from ? to - 1 : to;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    m_rowHeights.insert(m_rowHeights.begin() + at, height);
    if (moved)
        endMoveRows();
}

// Works by two moves. For rows 2 and 5, moving 2 before 6 gives the order 3, 4, 5, 2 from position
// 2 on; old row 5 is then at position 4 and moves before 2. For neighbours the first move is
// enough. Fixed rows and rows outside the grid are left alone.
void GridModel::swapRows(int first, int second)
{
    if (first > second)
        std::swap(first, second);
    if (first == second || first < m_fixedRows || second >= gridRows())
        return;
    moveRow(first, second + 1);   // first now stands where second stood
    if (second - 1 != first)
        moveRow(second - 1, first);  // and second where first stood
}

void GridModel::moveRowTo(int from, int to)
{
    if (from == to || std::min(from, to) < m_fixedRows || std::max(from, to) >= gridRows())
        return;
    // Here `to` is the final position, while moveRow wants the row to stand before, hence the 1
    // added on the way down: 2 to 5 becomes a move before 6.
    moveRow(from, to > from ? to + 1 : to);
}

bool GridModel::contains(int row, int column) const
{
    return row >= 0 && column >= 0 && row < gridRows() && column < m_columns;
}

bool GridModel::isEditable(int row, int column) const
{
    return contains(row, column) && !isFixed(row, column)
        && !(cellAt(row, column).state & GridCellState::ReadOnly);
}

// For a sourced row this is the column's format cell, so its text is not the text of the row;
// textAt gives that. A slot never written to yields the empty cell.
const CGridCell &GridModel::cellAt(int row, int column) const
{
    if (!contains(row, column))
        return emptyCell();
    const Row &slot = m_rows[static_cast<std::size_t>(row)];
    if (slot.sourced)
        return m_source->cellFormat(column);
    const auto &cell = slot.cells[static_cast<std::size_t>(column)];
    return cell ? *cell : emptyCell();
}

std::string GridModel::textAt(int row, int column) const
{
    if (!contains(row, column))
        return {};
    if (m_rows[static_cast<std::size_t>(row)].sourced)
        return m_source->cellText(row, column);
    return cellAt(row, column).text;
}

// Asking for a cell to write turns a sourced row into a stored one, even if nothing is written
// afterwards. No signal is sent from here, so a change made through the pointer shows only after
// cellChanged. The model keeps ownership. Null outside the grid.
CGridCell *GridModel::writableCell(int row, int column)
{
    if (!contains(row, column))
        return nullptr;
    storeRow(row);
    auto &cell = m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    if (!cell)
        cell = std::make_unique<CGridCell>();
    return cell.get();
}

void GridModel::replaceCell(int row, int column, std::unique_ptr<CGridCell> cell)
{
    if (!contains(row, column) || !cell)
        return;
    storeRow(row);
    auto &slot = m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    // The new cell brings its type, and the old one's text, colours, font and state are carried
    // over. In an empty slot the new cell keeps its own values.
    if (slot) {
        cell->text = std::move(slot->text);
        cell->background = slot->background;
        cell->foreground = slot->foreground;
        cell->font = slot->font;
        cell->state = slot->state;
    }
    // The old cell is destroyed here, so a pointer to it from writableCell is no longer valid.
    slot = std::move(cell);
    cellChanged(row, column);
}

void GridModel::cellChanged(int row, int column)
{
    if (!contains(row, column))
        return;
    // Fixed cells are drawn by the headers and the corner, which the owner of
    // this model repaints; header data change signals are not used because
    // the headers answer them with work that grows with the row count.
    if (isFixed(row, column)) {
        // With one fixed row and one fixed column, (0, 0) is the corner, (0, 3) belongs to the
        // horizontal header and (3, 0) to the vertical one.
        if (row < m_fixedRows && column < m_fixedColumns)
            emit cornerChanged();
        else
            emit fixedCellsChanged(row < m_fixedRows ? Qt::Horizontal : Qt::Vertical);
        return;
    }
    const QModelIndex index = indexFor(row, column);
    emit dataChanged(index, index);
}

int GridModel::rowHeight(int row) const
{
    if (row < 0 || row >= gridRows())
        return 0;
    return m_rowHeights[static_cast<std::size_t>(row)];
}

int GridModel::columnWidth(int column) const
{
    if (column < 0 || column >= m_columns)
        return 0;
    return m_columnWidths[static_cast<std::size_t>(column)];
}

// Only records the height, with negative values stored as 0; no signal tells the view.
void GridModel::storeRowHeight(int row, int pixels)
{
    if (row >= 0 && row < gridRows())
        m_rowHeights[static_cast<std::size_t>(row)] = std::max(pixels, 0);
}

void GridModel::storeColumnWidth(int column, int pixels)
{
    if (column >= 0 && column < m_columns)
        m_columnWidths[static_cast<std::size_t>(column)] = std::max(pixels, 0);
}

// With one fixed row and one fixed column, grid cell (3, 2) is model index (2, 1). Fixed cells
// have no index and give an invalid one.
QModelIndex GridModel::indexFor(int row, int column) const
{
    if (!contains(row, column) || isFixed(row, column))
        return QModelIndex();
    return index(row - m_fixedRows, column - m_fixedColumns);
}

GridCellId GridModel::cellFor(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    return {index.row() + m_fixedRows, index.column() + m_fixedColumns};
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no children. The lower limit matters when a row is
    // fixed but the grid has none: 0 - 1 must not come out as a count.
    return parent.isValid() ? 0 : std::max(gridRows() - m_fixedRows, 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(m_columns - m_fixedColumns, 0);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const GridCellId id = cellFor(index);
    if (!id.isValid())
        return {};
    return cellData(id.row, id.column, role, false);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (m_fixedRows == 0)
            return {};
        // Sections count model columns: with one fixed column, section 2 reads grid cell (0, 3).
        // Without a fixed row the header gets no data.
        return cellData(0, section + m_fixedColumns, role, true);
    }
    if (m_fixedColumns == 0)
        return {};
    return cellData(section + m_fixedRows, 0, role, true);
}

QVariant GridModel::cellData(int row, int column, int role, bool fixed) const
{
    if (!contains(row, column))
        return {};
    const CGridCell &cell = cellAt(row, column);
    switch (role) {
    case Qt::DisplayRole:
        // Text comes from textAt and not from the cell above, which for a sourced row is only the
        // column's format.
        return TextCodec::toDisplay(textAt(row, column));
    case Qt::EditRole:
        return TextCodec::toScreen(textAt(row, column));
    case Qt::BackgroundRole:
        if (cell.background)
            return QBrush(*cell.background);
        return {};
    case Qt::ForegroundRole:
        if (cell.foreground)
            return QBrush(*cell.foreground);
        return {};
    case Qt::FontRole:
        if (cell.font)
            return *cell.font;
        return {};
    case Qt::TextAlignmentRole:
        // The fixed flag decides nothing but this: header texts are centred, the others stand at
        // the left.
        return fixed ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    const GridCellId id = cellFor(index);
    if (!id.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is left out, so the view's own edit triggers open no editor.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_dragAndDrop) {
        flags |= Qt::ItemIsDragEnabled;
        // Text can be dragged out of a read-only cell but not dropped on one.
        if (isEditable(id.row, id.column))
            flags |= Qt::ItemIsDropEnabled;
    }
    return flags;
}
