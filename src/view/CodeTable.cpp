#include "CodeTable.h"

#include "CGridCtrl.h"
#include "CodeRules.h"
#include "EditedCodeList.h"
#include "UserInteraction.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>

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
    connect(&m_grid, &CGridCtrl::textRefused, this,
            [this](int row, int column, const QString &text, const QString &reason) {
                // A refused drop never reached an editor: the message alone.
                if (text.isNull())
                    m_ui.showMessage(m_grid.window(), reason, UserInteraction::Icon::Warning);
                else
                    refuseText(row, column, reason.toStdString(), text);
            });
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
        // The attribute table stands for the chosen record, and shows the
        // values of its code's first record: when either goes, it gives way
        // to the code table.
        m_shownRecordRemoved = shownRecord() == index || chosenRecord() == index;
    });
    connect(&codes, &EditedCodeList::changed, this, &CodeTable::followChange);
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
    m_chosenRecord = record < m_codes.count() ? record : NotFound;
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
        if (const auto refused = m_codes.setDefault(m_shownRecord, cell.row, m_grid.cellText(cell.row, 2))) {
            refuseText(cell.row, 2, refused->message);
            return false;
        }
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
    // Only a code the user typed or changed is checked: a row that shows its
    // record's code as read or committed is never refused for repeating.
    const std::string code = m_grid.cellText(row, 1);
    if ((column == 1 || !code.empty()) && !isUnchangedCode(row, code) && isDuplicateCode(code, row)) {
        rejectCode(row);
        return false;
    }
    if (code.empty())
        return true;

    // A row keeps the record it was first committed to. New rows committed
    // in table order give row r record r - 1; a new row committed while a
    // new row above it is still empty gets the next record all the same,
    // and the row above later gets one of its own instead of overwriting it.
    const std::size_t index = m_rows.recordOfRow(row);
    if (const auto refused = commitCode(index, code, m_grid.cellText(row, 2))) {
        refuseText(row, refused->field == CodeRules::TextField::Shortcut ? 2 : 1, refused->message);
        return false;
    }
    if (index == NotFound)
        m_rows.setRecordOfRow(row, m_codes.count() - 1);
    return true;
}

std::optional<TextRefusal> CodeTable::commitCode(std::size_t index, const std::string &code,
                                                 const std::string &shortcut)
{
    // The tree follows the code list: the record's node shows its new code,
    // a new record gets its node and eight attribute nodes under the root.
    if (index < m_codes.count())
        return m_codes.updateCode(index, code, shortcut);
    return m_codes.appendCode(code, shortcut);
}

bool CodeTable::isDuplicateCode(const std::string &code, int row) const
{
    // The table's data rows, the empty row for a new code included; row 0
    // is the header.
    return CodeRules::isDuplicate(code, std::size_t(row - 1), std::size_t(m_grid.rowCount() - 1),
                                  [this](std::size_t i) { return m_grid.cellText(int(i) + 1, 1); });
}

void CodeTable::refuseText(int row, int column, const std::string &message, const QString &text)
{
    if (!m_grid.isResizing()) {
        showRefusal(m_mode, row, column, QString::fromStdString(message), text);
        return;
    }
    // The window is laying itself out: the message box, whose event loop
    // would run further resizes inside this one, comes once it is done.
    if (std::exchange(m_refusalWaiting, true))
        return;
    QTimer::singleShot(0, this, [this, mode = m_mode, row, column, message = QString::fromStdString(message), text] {
        m_refusalWaiting = false;
        showRefusal(mode, row, column, message, text);
    });
}

bool CodeTable::isUnchangedCode(int row, const std::string &code) const
{
    const std::size_t record = m_rows.recordOfRow(row);
    return record < m_codes.count() && m_codes.recordAt(record).Code == code;
}

void CodeTable::rejectCode(int row)
{
    refuseText(row, 1, IllegalCodeName);
}

void CodeTable::showRefusal(Mode mode, int row, int column, const QString &message, const QString &text)
{
    m_ui.showMessage(m_grid.window(), message, UserInteraction::Icon::Warning);
    // The table may have been rebuilt while the message was open.
    if (m_mode != mode || row <= 0 || row >= m_grid.rowCount())
        return;
    m_grid.setFocus();
    m_grid.editCell(row, column);
    if (auto *editor = qobject_cast<QLineEdit *>(m_grid.editor()); editor && !text.isNull())
        editor->setText(text);
}

// --- following the code list ---------------------------------------------------------

void CodeTable::followChange(const CodeListChange &change)
{
    using Kind = CodeListChange::Kind;
    switch (change.kind) {
    case Kind::Remove:
        followRemovedCode(change);
        return;
    case Kind::Move:
        followMovedCode(change);
        return;
    case Kind::Sort:
        followSortedCodes(change);
        return;
    case Kind::None:
    case Kind::Insert:   // committed from a row the table has already
    case Kind::Update:   // rows read from the list show it; typed rows hold it
    case Kind::Replace:  // rebuilt on reset()
        return;
    }
}

void CodeTable::followShownRecord(const CodeListChange &change)
{
    m_chosenRecord = change.indexAfter(m_chosenRecord);
    // The values shown are those of the chosen code's first record, which
    // may be another copy now.
    m_shownRecord = m_chosenRecord < m_codes.count() ? m_codes.list().findFirst(m_codes.recordAt(m_chosenRecord).Code)
                                                     : change.indexAfter(m_shownRecord);
}

void CodeTable::followRemovedCode(const CodeListChange &change)
{
    if (std::exchange(m_shownRecordRemoved, false)) {
        // The attributes of a code that is gone give way to the codes.
        showCodes();
        return;
    }
    if (m_mode == Mode::Attributes) {
        followShownRecord(change);
        return;
    }
    const int row = m_rows.rowOfRecord(change.from);
    m_rows.recordRemoved(row, change);
    if (row <= 0)
        return;
    m_grid.removeRow(row);
    renumberStoredRows(row, m_grid.rowCount() - 1);
}

void CodeTable::followMovedCode(const CodeListChange &change)
{
    if (m_mode == Mode::Attributes) {
        followShownRecord(change);
        return;
    }
    // Rows keep their records; the records changed places, and the rows
    // with them, cells typed into included.
    const int first = m_rows.rowOfRecord(change.from);
    const int last = m_rows.rowOfRecord(change.to);
    if (first <= 0 || last <= 0)
        return;
    m_grid.moveRow(first, last);
    m_rows.recordMoved(first, last, change);
    renumberStoredRows(std::min(first, last), std::max(first, last));
}

void CodeTable::followSortedCodes(const CodeListChange &change)
{
    if (m_mode == Mode::Attributes) {
        followShownRecord(change);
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
