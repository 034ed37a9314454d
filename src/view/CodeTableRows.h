#pragma once

// The rows of the code table and the records they show. Row r normally
// shows record r - 1; a row typed in after the last record shows none until
// it is committed, and then keeps the record it was committed to, also when
// a row below it was committed first.
//
// Rows that show a record and that nobody has typed into are not stored by
// the table: it reads their cells from here, that is from the code list.

#include "CGridCellNumeric.h"
#include "GridRowSource.h"
#include "NotFound.h"

#include <cstddef>
#include <string>
#include <vector>

#include <QColor>

class QFont;
class EditedCodeList;
struct CodeListChange;

class CodeTableRows : public GridRowSource
{
public:
    explicit CodeTableRows(const EditedCodeList &codes);

    // White cells with black text in the table font; the view gives rows it
    // stores itself the same look.
    static const QColor CellBackground;
    static const QColor CellText;

    // The cells' font; "Short cut" cells are numeric.
    void setFont(const QFont &font);

    // Row r (1..count) shows record r - 1; no other row shows a record
    // (NotFound).
    void showAllRecords(std::size_t count);
    void clear() { m_records.clear(); }

    std::size_t recordOfRow(int row) const;
    // The row that shows the record, or -1.
    int rowOfRecord(std::size_t record) const;
    void setRecordOfRow(int row, std::size_t record);
    // The change's record has left the list and its row the table.
    void recordRemoved(int row, const CodeListChange &change);
    // The change's record moved in the list, and its row from `fromRow` to
    // `toRow` in the table; the rows between moved by one.
    void recordMoved(int fromRow, int toRow, const CodeListChange &change);

    // --- GridRowSource ---------------------------------------------------------
    std::string cellText(int row, int column) const override;
    const CGridCell &cellFormat(int column) const override;

private:
    const EditedCodeList &m_codes;
    std::vector<std::size_t> m_records;  // per table row; row 0 is the header
    CGridCell m_numberCell;
    CGridCell m_codeCell;
    CGridCellNumeric m_shortcutCell;
};
