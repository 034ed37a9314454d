/*
 * Presents the code list as table rows: first one row for each record, then the rows of new codes
 * not yet in the list. Texts typed over a record wait in m_typed under the record's index, and
 * texts of new rows in m_newRows, until commitRow hands them to the list. The list announces a
 * change before and after making it, and the model answers with the matching begin and end calls
 * of Qt. Between the two, m_records keeps the old count, so rows and views stay in step.
 */
#include "CodeTableModel.h"

#include "CodeRules.h"
#include "TableLook.h"

#include <QScopedValueRollback>

#include <string_view>
#include <utility>

CodeTableModel::CodeTableModel(EditedCodeList &codes, const TableLook &look, QObject *parent)
    : GridTableModel(parent)
    , m_codes(codes)
    , m_look(look)
    , m_records(codes.count())
    , m_newRows(1)
{
    // The reset is opened here and closed by the handler of reset below, once the count and the
    // typed texts fit the new list.
    connect(&codes, &EditedCodeList::aboutToReset, this, [this] { beginResetModel(); });
    connect(&codes, &EditedCodeList::reset, this, [this] {
        m_records = m_codes.count();
        m_typed.clear();
        m_newRows.assign(1, NewRow{});
        endResetModel();
    });
    connect(&codes, &EditedCodeList::codeAboutToBeInserted, this, &CodeTableModel::aboutToInsert);
    connect(&codes, &EditedCodeList::codeAboutToBeRemoved, this,
            [this](std::size_t index) { beginRemoveRows(QModelIndex(), int(index), int(index)); });
    connect(&codes, &EditedCodeList::codeAboutToMove, this, &CodeTableModel::aboutToMove);
    // Views save their positions as persistent indexes on this signal, so it has to come before
    // the order changes; followSort then maps those indexes and closes the layout change.
    connect(&codes, &EditedCodeList::codesAboutToBeSorted, this,
            [this] { emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint); });
    connect(&codes, &EditedCodeList::changed, this, &CodeTableModel::followChange);
}

// Drops the texts typed and not committed and leaves one empty row for a new code after the
// records.
void CodeTableModel::showList()
{
    beginResetModel();
    m_records = m_codes.count();
    m_typed.clear();
    m_newRows.assign(1, NewRow{});
    endResetModel();
}

// --- rows and their texts --------------------------------------------------------

std::size_t CodeTableModel::recordOfRow(int row) const
{
    // With 3 records and 2 new rows, rows 0 to 2 are records, while rows 3 and 4 give NotFound and
    // are looked up in m_newRows.
    return row >= 0 && std::size_t(row) < m_records ? std::size_t(row) : NotFound;
}

std::string CodeTableModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const std::size_t record = recordOfRow(row);
    if (record == NotFound) {
        const NewRow &typed = m_newRows[std::size_t(newRowIndex(row))];
        return column == CodeColumn ? typed.code : typed.shortcut;
    }
    // Code and shortcut wait separately: when only the shortcut was typed, the code still comes
    // from the record.
    if (const auto it = m_typed.find(record); it != m_typed.end()) {
        const std::optional<std::string> &typed = column == CodeColumn ? it->second.code : it->second.shortcut;
        if (typed)
            return *typed;
    }
    const CodeData &data = m_codes.recordAt(record);
    return column == CodeColumn ? data.Code : data.Shortcut;
}

void CodeTableModel::setText(int row, int column, const std::string &bytes)
{
    const std::size_t record = recordOfRow(row);
    if (record == NotFound) {
        NewRow &typed = m_newRows[std::size_t(newRowIndex(row))];
        (column == CodeColumn ? typed.code : typed.shortcut) = bytes;
    } else {
        Typed &typed = m_typed[record];
        (column == CodeColumn ? typed.code : typed.shortcut) = bytes;
    }
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

std::string CodeTableModel::code(int row) const
{
    return text(row, CodeColumn);
}

std::string CodeTableModel::shortcut(int row) const
{
    return text(row, ShortcutColumn);
}

// Compares texts, not whether something was typed: a code changed and then typed back as it was
// counts as unchanged. The row of a new code is never unchanged.
bool CodeTableModel::isUnchangedCode(int row) const
{
    const std::size_t record = recordOfRow(row);
    return record != NotFound && m_codes.recordAt(record).Code == code(row);
}

bool CodeTableModel::isDuplicateCode(const std::string &code, int row) const
{
    // The other rows are compared by the text they show, so a code typed elsewhere and not yet
    // committed counts too.
    return CodeRules::isDuplicate(code, std::size_t(row), std::size_t(rowCount()),
                                  [this](std::size_t i) { return text(int(i), CodeColumn); });
}

void CodeTableModel::cutShortcut(int row)
{
    const std::string typed = shortcut(row);
    if (typed.size() > CodeRules::MaxShortcutLength)
        setText(row, ShortcutColumn, CodeRules::cutShortcut(typed));
}

std::optional<TextRefusal> CodeTableModel::commitRow(int row)
{
    const std::string rowCode = code(row);
    const std::string rowShortcut = shortcut(row);
    const std::size_t record = recordOfRow(row);
    if (record != NotFound) {
        // A refusal returns before the erase below, so the typed texts stay in the row to be
        // corrected.
        if (auto refused = m_codes.updateCode(record, rowCode, rowShortcut))
            return refused;
        // The record holds what the row showed: nothing waits any more.
        m_typed.erase(record);
        return std::nullopt;
    }
    // The list appends the new record; its row comes along (aboutToInsert).
    const QScopedValueRollback<int> committing(m_committingNewRow, newRowIndex(row));
    // While this call runs, m_committingNewRow tells aboutToInsert and followChange that the
    // insertion is one of the model's own rows. The rollback restores it on return, also after a
    // refusal.
    return m_codes.appendCode(rowCode, rowShortcut);
}

// --- following the code list ---------------------------------------------------

void CodeTableModel::aboutToInsert(std::size_t index)
{
    if (m_committingNewRow < 0) {
        beginInsertRows(QModelIndex(), int(index), int(index));
        return;
    }
    // The committed row goes to the end of the records, above the rows of
    // new codes typed before it.
    const int row = int(m_records) + m_committingNewRow;
    // With 3 records, committing the second new row moves row 4 to row 3. The first new row is
    // already at row 3, and Qt refuses a move onto itself, so none is begun; m_moving remembers
    // whether endMoveRows is due.
    m_moving = row != int(m_records) && beginMoveRows(QModelIndex(), row, row, QModelIndex(), int(m_records));
}

void CodeTableModel::aboutToMove(std::size_t from, std::size_t to)
{
    // Qt names the row before which the moved one goes, in the old order.
    const int before = int(to > from ? to + 1 : to);
    // Moving 1 to 3 names row 4, and moving 3 to 1 names row 1.
    m_moving = beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), before);
}

void CodeTableModel::followChange(const CodeListChange &change)
{
    using Kind = CodeListChange::Kind;
    switch (change.kind) {
    case Kind::None:
    case Kind::Replace:  // reset() follows
        return;
    case Kind::Update:
        break;
    case Kind::Insert:
        followTypedTexts(change);
        ++m_records;
        if (m_committingNewRow >= 0) {
            // One record more and one new row less: the row count stays the same, which is why
            // this is a move of rows and not an insertion.
            m_newRows.erase(m_newRows.begin() + m_committingNewRow);
            if (std::exchange(m_moving, false))
                endMoveRows();
        } else {
            endInsertRows();
        }
        break;
    case Kind::Remove:
        m_typed.erase(change.from);
        // Texts typed for later records change their key with them: when record 2 goes, those of
        // record 5 belong to record 4.
        followTypedTexts(change);
        --m_records;
        endRemoveRows();
        break;
    case Kind::Move:
        followTypedTexts(change);
        if (std::exchange(m_moving, false))
            endMoveRows();
        break;
    case Kind::Sort:
        followSort(change);
        break;
    }
    // Rows whose record's values changed show them.
    for (std::size_t record : change.changed) {
        if (record < m_records)
            emit dataChanged(index(int(record), 0), index(int(record), ColumnCount - 1));
    }
}

void CodeTableModel::followTypedTexts(const CodeListChange &change)
{
    if (m_typed.empty())
        return;
    // A second map is filled because old and new indexes overlap: when records 1 and 2 change
    // places, rekeying in place would overwrite one entry with the other.
    std::unordered_map<std::size_t, Typed> moved;
    for (auto &[record, typed] : m_typed) {
        const std::size_t now = change.indexAfter(record);
        if (now != NotFound)
            moved.emplace(now, std::move(typed));
    }
    m_typed = std::move(moved);
}

void CodeTableModel::followSort(const CodeListChange &change)
{
    // The typed texts are rekeyed before layoutChanged, as views read the cells again on that
    // signal.
    followTypedTexts(change);
    // The current cell and the selection go with their records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before) {
        const std::size_t record = recordOfRow(old.row());
        // Rows of new codes lie after the records and keep their place in a sort.
        after << (record == NotFound ? old : index(int(change.indexAfter(record)), old.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- GridTableModel --------------------------------------------------------------

int CodeTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_records + m_newRows.size());
}

int CodeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString titles[2] = {QStringLiteral("Code"), QStringLiteral("Short cut")};
    return m_look.header(section, orientation, role, titles);
}

Qt::ItemFlags CodeTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled;
}

QString CodeTableModel::cornerTitle() const
{
    return TableLook::cornerTitle();
}

std::string CodeTableModel::cellBytes(const QModelIndex &index) const
{
    return index.isValid() ? text(index.row(), index.column()) : std::string();
}

bool CodeTableModel::setCellBytes(const QModelIndex &index, const std::string &bytes)
{
    // An unchanged text is not stored, so merely opening and leaving a cell puts no entry in
    // m_typed.
    if (!index.isValid() || text(index.row(), index.column()) == bytes)
        return false;
    setText(index.row(), index.column(), bytes);
    // A code typed into the last row gets a fresh empty row below it at once.
    if (index.column() == CodeColumn && index.row() == rowCount() - 1) {
        // With 3 records and one new row, a code typed into row 3 adds row 4. A shortcut typed
        // there adds none.
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row);
        m_newRows.emplace_back();
        endInsertRows();
    }
    return true;
}

bool CodeTableModel::isNumeric(const QModelIndex &index) const
{
    return index.column() == ShortcutColumn;
}

QVariant CodeTableModel::cellData(const QModelIndex &, int role) const
{
    return m_look.cell(role);
}
