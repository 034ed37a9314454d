/*
 * Holds rows of two byte strings in memory and serves them through Qt's model interface. Two ways
 * of counting meet here: setText, setReadOnly and setUncoloured count from 1, while the overrides
 * that take a QModelIndex count from 0. The marks are stored as given, so flags and cellData add 1
 * before looking them up. Changes to rows and texts are announced by signals; the marks and the
 * font change without one, so a view already showing the table is not told.
 */
#pragma once

// A table for the table control's tests, shaped like the editor's code table:
// columns "Code" and "Short cut" (numeric), a row number per row, "No." in
// the corner, white cells with black text. Rows and columns are addressed as
// the control's owner counts them: data rows from 1, columns 1 and 2.

#include "GridTableModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TestTableModel : public GridTableModel
{
public:
    using Row = std::array<std::string, 2>;

    void setRows(int count)
    {
        // Qt wants the first and last row of the change, counted from 0, before the data changes.
        // Growing from 2 to 5 rows announces 2 to 4, and shrinking back announces the same range.
        // An equal count announces nothing. New rows hold empty strings.
        const int now = int(m_rows.size());
        if (count > now) {
            beginInsertRows(QModelIndex(), now, count - 1);
            m_rows.resize(std::size_t(count));
            endInsertRows();
        } else if (count < now) {
            beginRemoveRows(QModelIndex(), count, now - 1);
            m_rows.resize(std::size_t(count));
            endRemoveRows();
        }
    }
    void appendRow(const std::string &code, const std::string &shortcut)
    {
        const int row = int(m_rows.size());
        beginInsertRows(QModelIndex(), row, row);
        m_rows.push_back({code, shortcut});
        endInsertRows();
    }
    // The text of cell (row, column) as the owner counts them.
    void setText(int row, int column, const std::string &bytes)
    {
        // Cell (3, 2) is m_rows[2][1]. The access is unchecked, so the row must exist already. The
        // signal goes out even when the text stays the same, unlike in setCellBytes.
        m_rows[std::size_t(row - 1)][std::size_t(column - 1)] = bytes;
        const QModelIndex cell = index(row - 1, column - 1);
        emit dataChanged(cell, cell);
    }
    void setReadOnly(int row, int column) { m_readOnly.insert({row, column}); }
    // A cell without a background of its own.
    void setUncoloured(int row, int column) { m_uncoloured.insert({row, column}); }
    void setFont(const QFont &font) { m_font = font; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::FontRole)
            return m_font;
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return QString::number(section + 1);
        return section == 0 ? QStringLiteral("Code") : QStringLiteral("Short cut");
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        // A read-only cell loses dropping as well as editing, but can still be selected and
        // dragged from.
        if (!m_readOnly.count({index.row() + 1, index.column() + 1}))
            flags |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
        return flags;
    }
    QString cornerTitle() const override { return QStringLiteral("No."); }
    std::string cellBytes(const QModelIndex &index) const override
    {
        return m_rows[std::size_t(index.row())][std::size_t(index.column())];
    }
    bool setCellBytes(const QModelIndex &index, const std::string &bytes) override
    {
        std::string &cell = m_rows[std::size_t(index.row())][std::size_t(index.column())];
        // Writing the same bytes returns false and sends no signal, so the result tells whether
        // the cell changed.
        if (cell == bytes)
            return false;
        cell = bytes;
        emit dataChanged(index, index);
        return true;
    }
    bool isNumeric(const QModelIndex &index) const override { return index.column() == 1; }

protected:
    QVariant cellData(const QModelIndex &index, int role) const override
    {
        switch (role) {
        case Qt::FontRole:
            return m_font;
        case Qt::BackgroundRole:
            if (m_uncoloured.count({index.row() + 1, index.column() + 1}))
                return {};
            return QBrush(Qt::white);
        case Qt::ForegroundRole:
            return QBrush(Qt::black);
        default:
            return {};
        }
    }

private:
    std::vector<Row> m_rows;
    std::set<std::pair<int, int>> m_readOnly;
    std::set<std::pair<int, int>> m_uncoloured;
    QFont m_font;
};
