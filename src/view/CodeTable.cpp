#include "CodeTable.h"

#include "CGridCtrl.h"
#include "CodeRules.h"
#include "EditedCodeList.h"
#include "UserInteraction.h"

#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace {

const char *const IllegalCodeName = "Illegal code name!";

constexpr int RowNumberColumnWidth = 40;
constexpr int TextColumnWidth = 150;
constexpr int RowHeight = 24;

}

CodeTable::CodeTable(EditedCodeList &codes, CGridCtrl &grid, UserInteraction &ui, QObject *parent)
    : QObject(parent)
    , m_codes(codes)
    , m_grid(grid)
    , m_ui(ui)
    , m_codeRows(codes, m_look)
    , m_attributes(codes, m_look)
{
    m_grid.setEndEditHandler([this](GridCellId cell) { return endEdit(cell); });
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
        if (m_mode == Mode::Codes && column == 0 && row >= 1)
            emit codeMenuRequested(m_codeRows.recordOfRow(row - 1), position);
    });

    // A new list empties the table at once: what it shows is gone. Then it
    // shows the new list's codes.
    connect(&codes, &EditedCodeList::aboutToReset, this, [this] { m_grid.setModel(nullptr); });
    connect(&codes, &EditedCodeList::reset, this, &CodeTable::showCodes);
    connect(&codes, &EditedCodeList::changed, this, &CodeTable::followChange);
}

CodeTable::~CodeTable()
{
    // The control may outlive the models it shows.
    m_grid.setModel(nullptr);
    m_grid.setEndEditHandler({});
}

void CodeTable::initialize()
{
    m_look.makeFont();
    m_grid.setTextDragAndDrop(true);
    m_grid.setFixedCellSelection(true);
    m_grid.setColumnsCollapsible(true);
    m_grid.setModel(nullptr);
}

std::size_t CodeTable::currentCodeRecord() const
{
    const GridCellId cell = m_grid.currentCell();
    if (m_mode != Mode::Codes || !cell.isValid())
        return NotFound;
    return m_codeRows.recordOfRow(cell.row - 1);
}

// --- showing -------------------------------------------------------------------

void CodeTable::showModel(Mode mode, GridTableModel *model)
{
    m_mode = mode;
    m_grid.setModel(model);
    m_grid.setColumnWidth(0, RowNumberColumnWidth);
    m_grid.setColumnWidth(1, TextColumnWidth);
    m_grid.setColumnWidth(2, TextColumnWidth);
    m_grid.setRowHeights(RowHeight);
    emit shown();
}

void CodeTable::showCodes()
{
    // The table starts from the list: texts typed and not committed go.
    m_grid.setModel(nullptr);
    m_codeRows.showList();
    showModel(Mode::Codes, &m_codeRows);
}

void CodeTable::showAttributes(std::size_t record)
{
    m_grid.setModel(nullptr);
    m_chosenRecord = record < m_codes.count() ? record : NotFound;
    const std::size_t first =
        m_chosenRecord != NotFound ? m_codes.list().findFirst(m_codes.recordAt(m_chosenRecord).Code) : NotFound;
    m_attributes.showRecord(first);
    if (first != NotFound)
        m_lastShownCode = m_codes.recordAt(first).Code;
    showModel(Mode::Attributes, &m_attributes);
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

// --- the end-of-edit step ----------------------------------------------------------

bool CodeTable::endEdit(GridCellId cell)
{
    if (cell.row <= 0)
        return true;
    if (m_mode == Mode::Attributes) {
        if (const auto refused = m_attributes.commitRow(cell.row - 1)) {
            refuseText(cell.row, 2, refused->message);
            return false;
        }
        return true;
    }
    return endCodeRowEdit(cell.row, cell.column);
}

bool CodeTable::endCodeRowEdit(int row, int column)
{
    const int modelRow = row - 1;
    // A shortcut holds two characters whichever cell of its row the step
    // reports, and also when the row is turned down.
    m_codeRows.cutShortcut(modelRow);

    // The code is checked through whichever cell the row is left by: a
    // repeated code would have attribute edits of the second reach the first.
    // Only a code the user typed or changed is checked: a row that shows its
    // record's code as read or committed is never refused for repeating.
    const std::string code = m_codeRows.code(modelRow);
    if ((column == 1 || !code.empty()) && !m_codeRows.isUnchangedCode(modelRow)
        && m_codeRows.isDuplicateCode(code, modelRow)) {
        refuseText(row, 1, IllegalCodeName);
        return false;
    }
    if (code.empty())
        return true;
    if (const auto refused = m_codeRows.commitRow(modelRow)) {
        refuseText(row, refused->field == CodeRules::TextField::Shortcut ? 2 : 1, refused->message);
        return false;
    }
    return true;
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
    if (m_mode != Mode::Attributes || m_grid.model() != &m_attributes)
        return;
    if (change.kind != Kind::Remove && change.kind != Kind::Move && change.kind != Kind::Sort
        && change.kind != Kind::Insert)
        return;
    const std::size_t chosen = change.indexAfter(m_chosenRecord);
    const std::size_t shown = change.indexAfter(m_attributes.record());
    // The attribute table stands for the chosen record and shows the values
    // of its code's first record: when either goes, it gives way to the
    // code table.
    if (change.kind == Kind::Remove && (chosen == NotFound || shown == NotFound)) {
        showCodes();
        return;
    }
    m_chosenRecord = chosen;
    // The values shown are those of the chosen code's first record, which
    // may be another copy now.
    m_attributes.followRecord(chosen != NotFound ? m_codes.list().findFirst(m_codes.recordAt(chosen).Code) : shown);
}
