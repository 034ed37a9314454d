#pragma once

// The cells of the table control and their Qt item model. Rows and columns of
// the cell store are counted as the owner counts them (fixed row and column
// included); the item model shows only the scrolling part, while the fixed
// row and column are served as header data.

#include "GridTypes.h"

#include <QAbstractTableModel>

#include <memory>
#include <string>
#include <vector>

class CGridCell;
class GridRowSource;

class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int DefaultRowHeight = 24;
    static constexpr int DefaultColumnWidth = 64;

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // --- structure ---------------------------------------------------------
    int gridRows() const { return static_cast<int>(m_rows.size()); }
    int gridColumns() const { return m_columns; }
    int fixedRows() const { return m_fixedRows; }
    int fixedColumns() const { return m_fixedColumns; }
    void setGridRows(int rows);
    void setGridColumns(int columns);
    void setFixedRows(int rows);
    void setFixedColumns(int columns);
    void clearAll();
    // Rows whose cells come from the source until one of them is written.
    void setRowSource(const GridRowSource *source) { m_source = source; }
    void appendSourcedRows(int count, int height);
    bool isSourced(int row) const;
    void removeRow(int row);
    // The two rows change places; persistent indexes go with their rows.
    void swapRows(int first, int second);
    // The row at `from` goes to `to` and the rows between move by one, in
    // one step; persistent indexes go with their rows.
    void moveRowTo(int from, int to);

    // --- cells ---------------------------------------------------------------
    bool contains(int row, int column) const;
    bool isFixed(int row, int column) const { return row < m_fixedRows || column < m_fixedColumns; }
    bool isEditable(int row, int column) const;
    // A cell that does not exist, or was never written, reads as an empty cell.
    // For a sourced row this is the source's format of the column; its text
    // is textAt's.
    const CGridCell &cellAt(int row, int column) const;
    std::string textAt(int row, int column) const;
    // The cell to write to, or nullptr when it does not exist; a sourced row
    // becomes a stored one first. Call cellChanged() after writing.
    CGridCell *writableCell(int row, int column);
    void replaceCell(int row, int column, std::unique_ptr<CGridCell> cell);
    void cellChanged(int row, int column);

    // --- sizes ---------------------------------------------------------------
    int rowHeight(int row) const;
    int columnWidth(int column) const;
    void storeRowHeight(int row, int pixels);
    void storeColumnWidth(int column, int pixels);

    // --- between the owner's cells and the model's indexes ---------------------
    QModelIndex indexFor(int row, int column) const;
    GridCellId cellFor(const QModelIndex &index) const;

    void setDragAndDrop(bool on) { m_dragAndDrop = on; }

    // --- QAbstractItemModel ----------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // Cell (0, 0) of a table with a fixed row and a fixed column changed.
    void cornerChanged();
    // A cell of the fixed row (Qt::Horizontal) or fixed column (Qt::Vertical)
    // changed.
    void fixedCellsChanged(Qt::Orientation header);

private:
    struct Row
    {
        bool sourced = false;
        std::vector<std::unique_ptr<CGridCell>> cells;  // empty while sourced
    };

    QVariant cellData(int row, int column, int role, bool fixed) const;
    void resetStructure(int fixedRows, int fixedColumns);
    void storeRow(int row);
    void moveRow(int from, int to);

    std::vector<Row> m_rows;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    bool m_dragAndDrop = false;
    const GridRowSource *m_source = nullptr;
};
