/*
 * Keeps a vector that gives, for each table row, the index of the record it shows, and reads cell
 * texts from the code list through it. Row numbers and record indexes shift separately, so a
 * removal or move first rearranges the rows and then renumbers what they show with the change's
 * indexAfter. Both need a change that describes the same step the table has made.
 */
#include "CodeTableRows.h"

#include "CodeListChange.h"
#include "EditedCodeList.h"

#include <algorithm>

CodeTableRows::CodeTableRows(const EditedCodeList &codes) : m_codes(codes) {}

const QColor CodeTableRows::CellBackground(255, 255, 255);
const QColor CodeTableRows::CellText(0, 0, 0);

void CodeTableRows::setFont(const QFont &font)
{
    m_numberCell.font = font;
    // The casts give the list one element type, since the shortcut cell is of a derived class.
    for (CGridCell *cell : {static_cast<CGridCell *>(&m_codeCell), static_cast<CGridCell *>(&m_shortcutCell)}) {
        cell->font = font;
        cell->background = CellBackground;
        cell->foreground = CellText;
    }
}

void CodeTableRows::showAllRecords(std::size_t count)
{
    // One entry more than there are records: for a count of 3 the rows hold NotFound, 0, 1, 2.
    m_records.assign(count + 1, NotFound);
    for (std::size_t i = 0; i < count; ++i)
        m_records[i + 1] = i;
}

std::size_t CodeTableRows::recordOfRow(int row) const
{
    return row >= 0 && std::size_t(row) < m_records.size() ? m_records[std::size_t(row)] : NotFound;
}

int CodeTableRows::rowOfRecord(std::size_t record) const
{
    // Rows and records are aligned but for rows committed out of order.
    if (record + 1 < m_records.size() && m_records[record + 1] == record)
        return int(record + 1);
    const auto it = std::find(m_records.begin(), m_records.end(), record);
    return it == m_records.end() ? -1 : int(it - m_records.begin());
}

void CodeTableRows::setRecordOfRow(int row, std::size_t record)
{
    if (row < 0)
        return;
    // Rows skipped over show no record: setting row 5 when there are 3 entries adds rows 3 and 4
    // as NotFound.
    if (m_records.size() <= std::size_t(row))
        m_records.resize(std::size_t(row) + 1, NotFound);
    m_records[std::size_t(row)] = record;
}

void CodeTableRows::recordRemoved(int row, const CodeListChange &change)
{
    if (row >= 0 && std::size_t(row) < m_records.size())
        m_records.erase(m_records.begin() + row);
    for (std::size_t &shown : m_records)
        shown = change.indexAfter(shown);
}

void CodeTableRows::recordMoved(int fromRow, int toRow, const CodeListChange &change)
{
    const auto row = [this](int r) { return m_records.begin() + r; };
    if (fromRow <= 0 || toRow <= 0 || std::size_t(std::max(fromRow, toRow)) >= m_records.size())
        return;
    // Rotating shifts the rows between by one and keeps their order: moving row 1 to row 3 turns
    // records 0, 1, 2 into 1, 2, 0. The loop below then renumbers them.
    if (fromRow < toRow)
        std::rotate(row(fromRow), row(fromRow) + 1, row(toRow) + 1);
    else
        std::rotate(row(toRow), row(fromRow), row(fromRow) + 1);
    for (std::size_t &shown : m_records)
        shown = change.indexAfter(shown);
}

std::string CodeTableRows::cellText(int row, int column) const
{
    if (column == 0)
        return std::to_string(row);
    const std::size_t record = recordOfRow(row);
    // A row may hold an index that the list does not reach; its cell is then empty.
    if (record == NotFound || record >= m_codes.count())
        return {};
    const CodeData &data = m_codes.recordAt(record);
    return column == 1 ? data.Code : column == 2 ? data.Shortcut : std::string();
}

const CGridCell &CodeTableRows::cellFormat(int column) const
{
    return column == 0 ? m_numberCell : column == 1 ? m_codeCell : m_shortcutCell;
}
