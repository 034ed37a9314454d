#include "CodeTable.h"

#include "CGridCtrl.h"
#include "CodeRules.h"
#include "EditedCodeList.h"
#include "UserInteraction.h"

#include <QFontMetrics>

#include <algorithm>
#include <utility>

namespace {

const char *const IllegalCodeName = "Illegal code name!";

constexpr int RowNumberColumnWidth = 40;
constexpr int TextColumnWidth = 150;
constexpr int RowHeight = 24;
constexpr int ColumnCount = 3;
// The table's text is Arial whose lines are 15 pixels high, letters and
// the room above and below them together.
constexpr int TableLineHeight = 15;

QFont tableFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Letters take a little less than their line: find the letter size
    // whose line is the wanted height.
    font.setPixelSize(TableLineHeight);
    const int line = QFontMetrics(font).height();
    if (line > 0)
        font.setPixelSize(std::max(1, (TableLineHeight * TableLineHeight + line / 2) / line));
    return font;
}

}

CodeTable::CodeTable(EditedCodeList &codes, CGridCtrl &grid, UserInteraction &ui, QObject *parent)
    : QObject(parent)
    , m_codes(codes)
    , m_grid(grid)
    , m_ui(ui)
    , m_rows(codes)
{
    m_grid.setRowSource(&m_rows);
    m_grid.setEndEditHandler([this](GridCellId cell) { return endEdit(cell); });
    connect(&m_grid, &CGridCtrl::cellEdited, this, &CodeTable::cellEdited);
    connect(&m_grid, &CGridCtrl::contextMenuRequested, this, [this](int row, int column, const QPoint &position) {
        // The number cell of a code-table row; a row that shows no record
        // yet offers the commands disabled.
        if (m_mode == Mode::Codes && column == 0 && row >= 1 && m_grid.fixedColumnCount() > 0)
            emit codeMenuRequested(m_rows.recordOfRow(row), position);
    });

    // A new list empties the table at once: its rows stand for records that
    // are gone. Then it shows the new list's codes.
    connect(&codes, &EditedCodeList::aboutToReset, this, [this] {
        m_grid.deleteAllItems();
        m_rows.clear();
    });
    connect(&codes, &EditedCodeList::reset, this, &CodeTable::showCodes);
    connect(&codes, &EditedCodeList::codeAboutToBeRemoved, this, [this](std::size_t index) {
        m_shownRecordRemoved = shownRecord() == index;
    });
    connect(&codes, &EditedCodeList::codeRemoved, this, &CodeTable::followRemovedCode);
    connect(&codes, &EditedCodeList::codeMoved, this, &CodeTable::followMovedCode);
    connect(&codes, &EditedCodeList::codesSorted, this, &CodeTable::followSortedCodes);
}

void CodeTable::initialize()
{
    m_font = tableFont();
    m_rows.setFont(m_font);
    m_grid.setTextDragAndDrop(true);
    m_grid.setFixedCellSelection(true);
    m_grid.setColumnsCollapsible(true);
    m_grid.setRowCount(0);
    m_grid.setColumnCount(0);
}

std::size_t CodeTable::currentCodeRecord() const
{
    const GridCellId cell = m_grid.currentCell();
    if (m_mode != Mode::Codes || !cell.isValid())
        return NotFound;
    const std::size_t record = m_rows.recordOfRow(cell.row);
    return record < m_codes.count() ? record : NotFound;
}

// --- building ------------------------------------------------------------------

void CodeTable::startTable(const char *secondHeader, const char *thirdHeader)
{
    m_grid.deleteAllItems();
    m_grid.setRowCount(1);
    m_grid.setColumnCount(ColumnCount);
    setHeaderCell("No.", 0);
    setHeaderCell(secondHeader, 1);
    setHeaderCell(thirdHeader, 2);
    m_grid.setFixedRowCount(1);
    m_grid.setFixedColumnCount(1);
}

void CodeTable::showCodes()
{
    m_mode = Mode::Codes;
    startTable("Code", "Short cut");
    // A row per record, read from the code list itself, then the row for a
    // new code.
    const std::size_t count = m_codes.count();
    m_rows.showAllRecords(count);
    m_grid.appendSourcedRows(int(count), RowHeight);
    appendRow(std::string(), std::string(), false);
    emit shown();
}

void CodeTable::showAttributes(std::size_t record)
{
    m_mode = Mode::Attributes;
    m_rows.clear();
    startTable("Attribute Name", "Default Value");
    m_shownRecord = record < m_codes.count() ? m_codes.list().findFirst(m_codes.recordAt(record).Code) : NotFound;
    if (m_shownRecord != NotFound) {
        const CodeData &record = m_codes.recordAt(m_shownRecord);
        for (int k = 1; k <= CodeRules::AttributeCount; ++k)
            appendRow(CodeRules::attributeLabel(k), record.defaultValue(k), true);
        m_lastShownCode = record.Code;
    }
    emit shown();
}

void CodeTable::setHeaderCell(const std::string &text, int column)
{
    if (column < 0 || column >= m_grid.columnCount())
        return;
    m_grid.setCellText(0, column, text);
    m_grid.setCellFont(0, column, m_font);
    m_grid.setColumnWidth(column, column == 0 ? RowNumberColumnWidth : TextColumnWidth);
    if (m_grid.rowCount() >= 1)
        m_grid.setRowHeight(0, RowHeight);
}

void CodeTable::appendRow(const std::string &first, const std::string &second, bool nameReadOnly)
{
    const int row = m_grid.rowCount();
    m_grid.setRowCount(row + 1);
    m_grid.setCellText(row, 0, std::to_string(row));
    m_grid.setCellFont(row, 0, m_font);

    const int columns = m_grid.columnCount();
    for (int column = 1; column < columns; ++column) {
        const std::string &text = column == 1 ? first : column == 2 ? second : std::string();
        m_grid.setCell(row, column, text, CodeTableRows::CellBackground, CodeTableRows::CellText);
        m_grid.setCellFont(row, column, m_font);
    }
    if (nameReadOnly)
        m_grid.setCellState(row, 1, m_grid.cellState(row, 1) | CGridCtrl::StateReadOnly);
    else if (columns > 2)
        m_grid.setCellType<CGridCellNumeric>(row, 2);
    m_grid.setRowHeight(row, RowHeight);
}

// --- editing ---------------------------------------------------------------------

void CodeTable::cellEdited(int row, int column)
{
    // A code typed into the last row gets a fresh empty row below it at once.
    if (m_mode == Mode::Codes && column == 1 && row == m_grid.rowCount() - 1)
        appendRow(std::string(), std::string(), false);
}

bool CodeTable::endEdit(GridCellId cell)
{
    if (cell.row <= 0)
        return true;
    if (m_mode == Mode::Attributes) {
        m_codes.setDefault(m_shownRecord, cell.row, m_grid.cellText(cell.row, 2));
        return true;
    }
    return endCodeRowEdit(cell.row, cell.column);
}

bool CodeTable::endCodeRowEdit(int row, int column)
{
    // A shortcut holds two characters whichever cell of its row the step
    // reports, and also when the row is turned down.
    const std::string typedShortcut = m_grid.cellText(row, 2);
    if (typedShortcut.size() > CodeRules::MaxShortcutLength)
        m_grid.setCellText(row, 2, CodeRules::cutShortcut(typedShortcut));

    // The code is checked through whichever cell the row is left by: a
    // repeated code would have attribute edits of the second reach the first.
    const std::string code = m_grid.cellText(row, 1);
    if ((column == 1 || !code.empty()) && isDuplicateCode(code, row)) {
        rejectCode(row);
        return false;
    }
    if (code.empty())
        return true;

    // A row keeps the record it was first committed to. New rows committed
    // in table order give row r record r - 1; a new row committed while a
    // new row above it is still empty gets the next record all the same,
    // and the row above later gets one of its own instead of overwriting it.
    std::size_t index = m_rows.recordOfRow(row);
    if (index == NotFound) {
        index = m_codes.count();
        m_rows.setRecordOfRow(row, index);
    }
    commitCode(index, code, m_grid.cellText(row, 2));
    return true;
}

void CodeTable::commitCode(std::size_t index, const std::string &code, const std::string &shortcut)
{
    // The tree follows the code list: the record's node shows its new code,
    // a new record gets its node and eight attribute nodes under the root.
    if (index < m_codes.count())
        m_codes.updateCode(index, code, shortcut);
    else
        m_codes.appendCode(code, shortcut);
}

bool CodeTable::isDuplicateCode(const std::string &code, int row) const
{
    // The table's data rows, the empty row for a new code included; row 0
    // is the header.
    return CodeRules::isDuplicate(code, std::size_t(row - 1), std::size_t(m_grid.rowCount() - 1),
                                  [this](std::size_t i) { return m_grid.cellText(int(i) + 1, 1); });
}

void CodeTable::rejectCode(int row)
{
    m_ui.showMessage(m_grid.window(), QString::fromLatin1(IllegalCodeName), UserInteraction::Icon::Warning);
    m_grid.setFocus();
    m_grid.editCell(row, 1);
}

// --- following the code list ---------------------------------------------------------

void CodeTable::showFirstOfShownCode()
{
    if (m_shownRecord < m_codes.count())
        m_shownRecord = m_codes.list().findFirst(m_codes.recordAt(m_shownRecord).Code);
}

void CodeTable::followRemovedCode(std::size_t index)
{
    if (std::exchange(m_shownRecordRemoved, false)) {
        // The attributes of a code that is gone give way to the codes.
        showCodes();
        return;
    }
    if (m_mode == Mode::Attributes) {
        if (m_shownRecord != NotFound && m_shownRecord > index)
            --m_shownRecord;
        showFirstOfShownCode();
        return;
    }
    const int row = m_rows.rowOfRecord(index);
    m_rows.recordRemoved(row, index);
    if (row <= 0)
        return;
    m_grid.removeRow(row);
    renumberStoredRows(row, m_grid.rowCount() - 1);
}

void CodeTable::followMovedCode(std::size_t from, std::size_t to)
{
    if (m_mode == Mode::Attributes) {
        if (m_shownRecord == from)
            m_shownRecord = to;
        else if (from < to && m_shownRecord > from && m_shownRecord <= to)
            --m_shownRecord;
        else if (to < from && m_shownRecord >= to && m_shownRecord < from)
            ++m_shownRecord;
        showFirstOfShownCode();
        return;
    }
    // Rows keep their records; the records changed places, and the rows
    // with them, cells typed into included: the moved row passes the rows
    // between one by one.
    const int first = m_rows.rowOfRecord(from);
    const int last = m_rows.rowOfRecord(to);
    if (first <= 0 || last <= 0)
        return;
    const int step = first < last ? 1 : -1;
    for (int row = first; row != last; row += step)
        m_grid.swapRows(row, row + step);
    m_rows.recordMoved(first, last, from, to);
    renumberStoredRows(std::min(first, last), std::max(first, last));
}

void CodeTable::followSortedCodes(const std::vector<std::size_t> &newIndex)
{
    if (m_mode == Mode::Attributes) {
        if (m_shownRecord < newIndex.size())
            m_shownRecord = newIndex[m_shownRecord];
        return;
    }
    // The end-of-edit step ran before the sort: no row holds anything that
    // its record does not.
    showCodes();
}

// Rows read from the code list number themselves; stored rows carry their
// number as the text of their "No." cell.
void CodeTable::renumberStoredRows(int fromRow, int toRow)
{
    for (int row = fromRow; row <= toRow; ++row) {
        if (!m_grid.isRowSourced(row))
            m_grid.setCellText(row, 0, std::to_string(row));
    }
}
