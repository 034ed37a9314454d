/*
 * Keeps its own account of which record each table row stands for and which cells hold text not
 * yet committed, and compares the grid and the code list with it. Signals of the grid and its
 * model update the account during an action. Changes that come by no edit step are worked out in
 * endAction() from the last known records. A rebuild is only marked when it starts and learned at
 * the next edit, step or end of action, once the rows exist. Violations gather in m_found until
 * endAction() hands them over.
 */
#include "TableLedger.h"

#include "CGridCtrl.h"
#include "CodeListChange.h"

#include <QAbstractItemModel>

#include <algorithm>

namespace {

std::string shown(const std::string &text)
{
    return "\"" + text + "\"";
}

std::string describe(const CodeData &record)
{
    return shown(record.Code) + "/" + shown(record.Shortcut);
}

std::size_t occurrences(const std::vector<CodeData> &records, const std::string &code)
{
    return std::size_t(std::count_if(records.begin(), records.end(), [&](const CodeData &r) { return r.Code == code; }));
}

// Leaves code and shortcut aside, so that a step may change those while the defaults must stay.
bool sameDefaults(const CodeData &a, const CodeData &b)
{
    for (int k = 1; k <= CodeData::AttributeCount; ++k) {
        if (a.defaultValue(k) != b.defaultValue(k))
            return false;
    }
    return true;
}

// A code list of these records, each with its own default values.
CodeList listOf(const std::vector<CodeData> &records)
{
    // A scratch list: followListChange() tries removals and moves on it without touching the list
    // of the view.
    CodeList list;
    for (const CodeData &record : records) {
        const std::size_t index = list.appendCode(record.Code, record.Shortcut);
        for (int k = 1; k <= CodeData::AttributeCount; ++k)
            list.setDefaultAt(index, k, record.defaultValue(k));
    }
    return list;
}

// The first index at which the two lists differ, or their common length.
std::size_t firstDifference(const std::vector<CodeData> &a, const std::vector<CodeData> &b)
{
    // For A, B, C against A, C the result is 1. For A against A, B it is also 1, which is past the
    // end of the first list, so callers must check before indexing with it.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

}

TableLedger::TableLedger(CQuilletView &view)
    : m_view(view)
    , m_records(view.codeList().records())
    , m_mode(view.tableMode())
{
    connect(view.grid(), &CGridCtrl::cellEdited, this, &TableLedger::cellEdited);
    connect(view.grid(), &CGridCtrl::endEditAnswered, this,
            [this](int row, int, bool accepted) { stepAnswered(row, accepted); });
    // The grid shows another model: the ledger must first listen to that one, and then treat the
    // table as rebuilt.
    connect(view.grid(), &CGridCtrl::modelShown, this, [this] {
        followModel();
        tableReset();
    });
    followModel();
}

void TableLedger::followModel()
{
    // Without this, calling followModel() again for the same model would shift the rows twice for
    // one insertion.
    for (const QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    QAbstractItemModel *shown = m_view.grid()->model();
    if (!shown)
        return;
    QAbstractItemModel &tableModel = *shown;
    m_modelConnections.push_back(
        connect(&tableModel, &QAbstractItemModel::modelReset, this, [this] { tableReset(); }));
    // Rows that come or go in the middle of the table take their records
    // and typed cells with them.
    const auto shiftRows = [this](int modelFirst, int shift) {
        // The model does not count the fixed rows: with one fixed row, model row 2 is grid row 3.
        const int first = modelFirst + m_view.grid()->fixedRowCount();
        std::map<int, std::size_t> rows;
        // A negative shift is a removal. Taking out grid rows 3 and 4 gives first 3 and shift -2:
        // rows 3 and 4 are dropped and row 5 becomes 3. Inserting one row at 3 turns row 3 into 4
        // and drops nothing.
        for (const auto &[row, record] : m_rowRecord) {
            if (row < first)
                rows[row] = record;
            else if (shift > 0 || row >= first - shift)
                rows[row + shift] = record;
        }
        m_rowRecord = std::move(rows);
        // The typed marks follow the same rule as the records; otherwise a mark would excuse the
        // wrong cell in the table checks.
        std::set<Cell> typed;
        for (const auto &[row, column] : m_typed) {
            if (row < first)
                typed.insert({row, column});
            else if (shift > 0 || row >= first - shift)
                typed.insert({row + shift, column});
        }
        m_typed = std::move(typed);
    };
    // The last row is included in the signal's range, hence the + 1. The lambda is copied into the
    // connection, as the local one is gone when the signal comes.
    m_modelConnections.push_back(connect(&tableModel, &QAbstractItemModel::rowsInserted, this,
            [shiftRows](const QModelIndex &, int first, int last) { shiftRows(first, last - first + 1); }));
    m_modelConnections.push_back(connect(&tableModel, &QAbstractItemModel::rowsRemoved, this,
            [shiftRows](const QModelIndex &, int first, int last) { shiftRows(first, -(last - first + 1)); }));
    // A row that moves (Move Up and Down) takes its typed cells with it. Its
    // place keeps standing for the record at that place: the records moved
    // in the list as well.
    m_modelConnections.push_back(connect(&tableModel, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int end, const QModelIndex &, int destination) {
                const int fixed = m_view.grid()->fixedRowCount();
                const int count = end - start + 1;
                // Qt gives the destination as the row to insert before, counted before the move.
                // Moving rows 2 to 3 down to destination 6 makes them rows 4 to 5, so the two
                // moved rows are taken off.
                const int target = destination > start ? destination - count : destination;
                const auto moved = [&](int row) {
                    const int modelRow = row - fixed;
                    if (modelRow >= start && modelRow <= end)
                        return row + target - start;
                    // Rows passed by a downward move close the gap: in that example rows 4 and 5
                    // become 2 and 3.
                    if (destination > start && modelRow > end && modelRow < destination)
                        return row - count;
                    // Rows passed by an upward move make room: moving row 4 to destination 1 turns
                    // rows 1 to 3 into 2 to 4.
                    if (destination < start && modelRow >= destination && modelRow < start)
                        return row + count;
                    return row;
                };
                std::set<Cell> typed;
                for (const auto &[row, column] : m_typed)
                    typed.insert({moved(row), column});
                m_typed = std::move(typed);
            }));
}

void TableLedger::violation(int invariant, const std::string &what)
{
    m_found.push_back({invariant, what});
}

void TableLedger::tableReset()
{
    // The table is about to be built from the list as it is now.
    m_rebuilt = true;
    // The list at this moment becomes the baseline, so replacing the whole list together with the
    // table is not taken for an outside change.
    m_records = m_view.codeList().records();
    m_rowRecord.clear();
    m_typed.clear();
    // Stays set until endAction() learns that the user may have picked a cell.
    m_noCurrentCellExpected = true;
}

// Must run before the ledger relies on its rows after a rebuild; hence the check of m_rebuilt at
// the top of cellEdited(), stepAnswered() and endAction().
void TableLedger::learnRebuiltTable()
{
    m_rebuilt = false;
    m_mode = m_view.tableMode();
    const CGridCtrl &grid = *m_view.grid();
    m_rowRecord.clear();
    m_attributeRecord = NotFound;
    if (m_mode == CQuilletView::CodeTable) {
        // Row 0 is the header, so record 0 stands in row 1.
        for (std::size_t i = 0; i < m_records.size(); ++i)
            m_rowRecord[int(i) + 1] = i;
        // The two extra rows are the header and a last row that stands for no record yet: 3 codes
        // make 5 rows. A step on that last row adds a record.
        if (std::size_t(grid.rowCount()) != m_records.size() + 2)
            violation(2, "the code table was built with " + std::to_string(grid.rowCount()) + " rows for "
                             + std::to_string(m_records.size()) + " codes");
    } else if (grid.rowCount() > 1) {
        // A table with just its header shows no record, and m_attributeRecord then stays NotFound.
        // For a repeated code the first copy is the one shown.
        m_attributeRecord = m_view.codeList().findFirst(m_view.currentCode());
    }
}

void TableLedger::cellEdited(int row, int column)
{
    if (m_rebuilt)
        learnRebuiltTable();
    // The user changes the current cell only (the randomized user drops
    // no text): an editor's text stored anywhere else is not typed there.
    const GridCellId current = m_view.grid()->currentCell();
    if (current != GridCellId{row, column})
        violation(2, "cell " + std::to_string(row) + "," + std::to_string(column)
                         + " was changed as if by the user while cell " + std::to_string(current.row) + ","
                         + std::to_string(current.column) + " was current");
    // From here on the cell may differ from its record, until a successful step removes the mark.
    m_typed.insert({row, column});
}

void TableLedger::stepAnswered(int row, bool accepted)
{
    if (m_rebuilt)
        learnRebuiltTable();
    if (m_view.tableMode() != m_mode) {
        violation(2, "the table mode changed without a rebuild of the table");
        return;
    }
    if (m_mode == CQuilletView::CodeTable)
        codeRowStep(row, accepted);
    else
        attributeRowStep(row, accepted);
    // What the step changed has been judged and becomes the baseline; followListChange() then sees
    // just the changes made by other means.
    m_records = m_view.codeList().records();
}

void TableLedger::codeRowStep(int row, bool accepted)
{
    const CGridCtrl &grid = *m_view.grid();
    // Both are references, one to the ledger's copy and one to the live list. The copy must not be
    // refreshed before this method is done, or the two would be equal.
    const std::vector<CodeData> &before = m_records;
    const std::vector<CodeData> &after = m_view.codeList().records();
    const std::string where = "the step on row " + std::to_string(row);
    const std::string code = grid.cellText(row, 1);
    const std::string shortcut = grid.cellText(row, 2);

    // The header row, a rejected step and a row without a code must leave the list as it was. The
    // typed marks stay, since the cells may go on showing uncommitted text.
    if (!accepted || row <= 0 || code.empty()) {
        if (after != before)
            violation(2, where + (!accepted ? " was rejected" : " had nothing to commit")
                             + " yet changed the code list");
        return;
    }

    const auto mapped = m_rowRecord.find(row);
    std::size_t index = NotFound;
    if (mapped != m_rowRecord.end()) {
        index = mapped->second;
        // Checked first because the loop below uses the same index in both lists.
        if (after.size() != before.size()) {
            violation(2, where + ", which shows record " + std::to_string(index) + ", changed the number of codes from "
                             + std::to_string(before.size()) + " to " + std::to_string(after.size()));
            return;
        }
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i != index && after[i] != before[i])
                violation(2, where + ", which shows record " + std::to_string(index) + ", changed record "
                                 + std::to_string(i) + " from " + describe(before[i]) + " to " + describe(after[i]));
        }
        // The record must hold what the row shows and keep its default values, even if its code
        // has changed.
        if (after[index].Code != code || after[index].Shortcut != shortcut || !sameDefaults(after[index], before[index]))
            violation(2, where + " committed " + shown(code) + "/" + shown(shortcut) + " to record "
                             + std::to_string(index) + ", which holds " + describe(after[index]));
    } else {
        // A row without a record must add exactly one.
        if (after.size() != before.size() + 1) {
            violation(2, where + ", which shows no record yet, left " + std::to_string(after.size())
                             + " codes where there were " + std::to_string(before.size()) + ": no new record");
            return;
        }
        // The new record is where the lists part. From A, C to A, B, C that is index 1, and from
        // A, C to A, C, D it is 2, the old size.
        index = firstDifference(before, after);
        // From there on the old records must follow one place later. The size check above makes
        // sure that the new list is long enough for this.
        if (!std::equal(before.begin() + std::ptrdiff_t(index), before.end(), after.begin() + std::ptrdiff_t(index) + 1))
            violation(2, where + " changed other records than the new one");
        const CodeData &added = after[index];
        if (added.Code != code || added.Shortcut != shortcut || !sameDefaults(added, CodeData{}))
            violation(2, where + " added " + describe(added) + " for a row showing " + shown(code) + "/"
                             + shown(shortcut));
        // Records at or after the new one have moved up by one. This must come before the new row
        // is entered, or its own index would be raised too.
        for (auto &[otherRow, record] : m_rowRecord) {
            if (record >= index)
                ++record;
        }
        m_rowRecord[row] = index;
    }

    const std::size_t was = occurrences(before, code);
    const std::size_t now = occurrences(after, code);
    // A code may appear for the first time, and copies that were there already may stay: 0 to 1
    // and 2 to 2 pass, while 1 to 2 is a violation.
    if (now > std::max<std::size_t>(was, 1))
        violation(3, where + " made " + std::to_string(now) + " copies of the code " + shown(code) + ", which had "
                         + std::to_string(was));
    // The text is committed, so these cells must match their record again in checkCodeTable().
    m_typed.erase({row, 1});
    m_typed.erase({row, 2});
}

void TableLedger::attributeRowStep(int row, bool accepted)
{
    const std::vector<CodeData> &before = m_records;
    const std::vector<CodeData> &after = m_view.codeList().records();
    const std::string where = "the step on attribute row " + std::to_string(row);
    // Attribute rows run from 1 to AttributeCount, and the row number is also the number of the
    // default value. Without a shown record there is nowhere to commit to.
    if (!accepted || row <= 0 || row > CodeData::AttributeCount || m_attributeRecord == NotFound) {
        if (after != before)
            violation(2, where + " had nothing to commit yet changed the code list");
        return;
    }
    const std::string value = m_view.grid()->cellText(row, 2);
    if (after.size() != before.size()) {
        violation(2, where + " changed the number of codes");
        return;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        CodeData expected = before[i];
        // Just the shown record may take the value. Other copies of its code are expected
        // unchanged, like the rest of the list.
        if (i == m_attributeRecord)
            expected.defaultValue(row) = value;
        if (after[i] != expected)
            violation(2, where + " left record " + std::to_string(i) + " as " + describe(after[i]) + " with Info "
                             + std::to_string(row) + " " + shown(after[i].defaultValue(row)) + " where "
                             + shown(expected.defaultValue(row)) + " was due");
    }
    m_typed.erase({row, 2});
}

// Explains a change that no step made as either one removal or one move, by doing the same to the
// old records and comparing. What matches neither is a violation.
void TableLedger::followListChange()
{
    const std::vector<CodeData> &now = m_view.codeList().records();
    if (now == m_records)
        return;
    // A removal or a move hands the default values of a repeated code to
    // the copy that comes first afterwards, as the code list's rules say.
    const std::size_t i = firstDifference(m_records, now);
    CodeList removed = listOf(m_records);
    // If the list only grew at its end, i equals the old size and there is nothing to remove.
    if (i < m_records.size())
        removed.removeCode(i);
    if (now.size() + 1 == m_records.size() && removed.records() == now) {
        // Record i was removed; so must be the row that showed it.
        for (auto row = m_rowRecord.begin(); row != m_rowRecord.end();) {
            // shiftRows() has already dropped the entry of a removed row, so an entry that still
            // names record i means that its row was left standing.
            if (row->second == i) {
                violation(2, "record " + std::to_string(i) + " left the list but row " + std::to_string(row->first)
                                 + " still stands for it");
                row = m_rowRecord.erase(row);
            } else {
                // The row numbers were shifted by the model's signal; here the record numbers
                // follow. With record 1 gone, a row for record 3 now stands for record 2.
                if (row->second > i)
                    --row->second;
                ++row;
            }
        }
        if (m_attributeRecord == i)
            m_attributeRecord = NotFound;
        else if (m_attributeRecord != NotFound && m_attributeRecord > i)
            --m_attributeRecord;
        return;
    }
    if (now.size() == m_records.size()) {
        // One record moved to another place (Move Up, Down, to Top or to
        // Bottom): it left or reached place i. The rows follow the list, so
        // each row still shows the record at its place.
        for (std::size_t j = i + 1; j < now.size(); ++j) {
            // Tries both directions, as the first difference can be where the record left or where
            // it arrived. From A, B, C to B, C, A, i is 0, and moving record 0 to place 2 gives
            // the match.
            for (const auto &[from, to] : {std::pair{i, j}, std::pair{j, i}}) {
                // A fresh copy for each try, because a move that does not match leaves the scratch
                // list rearranged.
                CodeList moved = listOf(m_records);
                const CodeListChange change = moved.moveCode(from, to);
                if (moved.records() == now) {
                    // The attribute table shows its code's first record,
                    // which may be another copy now.
                    const std::size_t shown = change.indexAfter(m_attributeRecord);
                    m_attributeRecord = shown == NotFound ? NotFound : moved.findFirst(moved.recordAt(shown).Code);
                    return;
                }
            }
        }
    }
    // Reached when no single removal or move turns the old records into the present ones.
    violation(2, "the code list changed outside the end-of-edit step, from record " + std::to_string(i));
}

// Brings the account up to date first, because the table checks compare its row numbers with the
// present list.
void TableLedger::endAction(bool userMayHavePickedCell, std::vector<Violation> &out)
{
    if (m_rebuilt)
        learnRebuiltTable();
    else
        followListChange();

    const CGridCtrl &grid = *m_view.grid();
    // A possible pick lifts the expectation for later actions as well, until the next rebuild sets
    // it again.
    if (userMayHavePickedCell)
        m_noCurrentCellExpected = false;
    if (m_noCurrentCellExpected && grid.currentCell().isValid())
        violation(5, "cell " + std::to_string(grid.currentCell().row) + "," + std::to_string(grid.currentCell().column)
                         + " became current after a rebuild of the table, although the user chose no cell");

    // A grid with neither rows nor columns shows no table, so there is nothing to compare.
    if (grid.rowCount() > 0 || grid.columnCount() > 0) {
        if (m_view.tableMode() != m_mode)
            violation(2, "the table mode changed without a rebuild of the table");
        else if (m_mode == CQuilletView::CodeTable)
            checkCodeTable();
        else
            checkAttributeTable();
    }
    // Done even after a violation, so the next action is judged from the present list and does not
    // report the same change again.
    m_records = m_view.codeList().records();
    out.insert(out.end(), m_found.begin(), m_found.end());
    m_found.clear();
}

void TableLedger::checkCodeTable()
{
    const CGridCtrl &grid = *m_view.grid();
    const std::vector<CodeData> &records = m_view.codeList().records();
    const int rows = grid.rowCount();
    if (grid.columnCount() != 3 || grid.cellText(0, 0) != "No." || grid.cellText(0, 1) != "Code"
        || grid.cellText(0, 2) != "Short cut") {
        violation(2, "the code table lost its header row or its columns");
        return;
    }
    // Runs over the grid's rows, not the ledger's, so that the last row without a record has its
    // number checked too.
    for (int row = 1; row < rows; ++row) {
        if (grid.cellText(row, 0) != std::to_string(row))
            violation(2, "row " + std::to_string(row) + " is numbered " + shown(grid.cellText(row, 0)));
    }
    // Counts the rows per record. A missing row leaves 0 and a doubled one gives 2; both are
    // reported below.
    std::vector<int> shownBy(records.size(), 0);
    for (const auto &[row, index] : m_rowRecord) {
        // Must come before the counting, which would otherwise write past the end of shownBy.
        if (row >= rows || index >= records.size()) {
            violation(2, "row " + std::to_string(row) + " stands for record " + std::to_string(index)
                             + ", but the table has " + std::to_string(rows) + " rows and the list "
                             + std::to_string(records.size()) + " codes");
            continue;
        }
        ++shownBy[index];
        const CodeData &record = records[index];
        // Text still being typed may differ from the record; an unmarked cell may not.
        if (!isTyped(row, 1) && grid.cellText(row, 1) != record.Code)
            violation(2, "row " + std::to_string(row) + " shows the code " + shown(grid.cellText(row, 1))
                             + " where its record holds " + shown(record.Code) + " and nothing was typed");
        if (!isTyped(row, 2) && grid.cellText(row, 2) != record.Shortcut)
            violation(2, "row " + std::to_string(row) + " shows the shortcut " + shown(grid.cellText(row, 2))
                             + " where its record holds " + shown(record.Shortcut) + " and nothing was typed");
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (shownBy[i] != 1)
            violation(2, "record " + std::to_string(i) + " " + describe(records[i]) + " is shown by "
                             + std::to_string(shownBy[i]) + " rows");
        if (records[i].Shortcut.size() > 2)
            violation(2, "record " + std::to_string(i) + " " + describe(records[i])
                             + " holds a shortcut of more than two characters");
    }
}

void TableLedger::checkAttributeTable()
{
    const CGridCtrl &grid = *m_view.grid();
    const std::vector<CodeData> &records = m_view.codeList().records();
    if (grid.columnCount() != 3 || grid.cellText(0, 0) != "No." || grid.cellText(0, 1) != "Attribute Name"
        || grid.cellText(0, 2) != "Default Value") {
        violation(2, "the attribute table lost its header row or its columns");
        return;
    }
    // With no record to show, the table must consist of its header alone.
    if (m_attributeRecord == NotFound || m_attributeRecord >= records.size()) {
        if (grid.rowCount() != 1)
            violation(2, "the attribute table of no record has " + std::to_string(grid.rowCount()) + " rows");
        return;
    }
    // One row per attribute and the header. Returning on another count keeps the loop below from
    // reading rows that are not there.
    if (grid.rowCount() != CodeData::AttributeCount + 1) {
        violation(2, "the attribute table has " + std::to_string(grid.rowCount()) + " rows");
        return;
    }
    const CodeData &record = records[m_attributeRecord];
    for (int k = 1; k <= CodeData::AttributeCount; ++k) {
        // Numbers and names are compared without regard to typed marks; just the value column
        // below makes that exception.
        if (grid.cellText(k, 0) != std::to_string(k) || grid.cellText(k, 1) != "Info " + std::to_string(k))
            violation(2, "attribute row " + std::to_string(k) + " is not numbered or named as Info "
                             + std::to_string(k));
        if (!isTyped(k, 2) && grid.cellText(k, 2) != record.defaultValue(k))
            violation(2, "attribute row " + std::to_string(k) + " of " + shown(record.Code) + " shows "
                             + shown(grid.cellText(k, 2)) + " where the record holds "
                             + shown(record.defaultValue(k)) + " and nothing was typed");
    }
}
