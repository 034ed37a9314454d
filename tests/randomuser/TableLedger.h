#pragma once

// What the table must show, learnt from the editor's own announcements: the
// table control's cell edits and answered end-of-edit steps (announced with
// the answer the editor gave), the models it shows and their resets.
//
// After a rebuild, code-table row r shows record r - 1. A commit of a row
// that shows no record yet appends one, which the row shows from then on. A
// cell the user changed (by typing, Delete or a drop) may differ from its
// record until a step commits its row; every other cell of a row that shows
// a record must equal it. It checks:
//   2  the code table against the code list as above, a cell changed by the
//      user only while it is current, every record shown by
//      exactly one row, shortcuts of at most two characters, and each commit
//      (a row updates its own record and nothing else; a new row appends one
//      record; a rejected or empty row changes nothing); the attribute table
//      likewise against its record's default values;
//   3  a commit never makes a code more frequent in the list than it was;
//   5  after a rebuild, no cell is current until the user clicks a cell or
//      moves between cells with the keyboard.
//
// The list may also change outside the end-of-edit step by one removed
// record or by one record moving to another place (Delete Code, Move Up,
// Down, to Top and to Bottom): the ledger follows such a change at the end
// of the action.

#include "Violation.h"

#include "GridTableModel.h"

#include "CodeData.h"
#include "CQuilletView.h"

#include <QObject>

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <QMetaObject>
#include <vector>

class TableLedger : public QObject
{
public:
    explicit TableLedger(CQuilletView &view);

    // After an action: the violations seen during it and in the table as it
    // is now. `userMayHavePickedCell`: the action clicked a cell or moved
    // between cells by key.
    void endAction(bool userMayHavePickedCell, std::vector<Violation> &out);

private:
    using Cell = std::pair<int, int>;

    // Follows the rows of the model the table shows now.
    void followModel();
    void cellEdited(int row, int column);
    void stepAnswered(int row, bool accepted);
    void codeRowStep(int row, bool accepted);
    void attributeRowStep(int row, bool accepted);
    void tableReset();
    void learnRebuiltTable();
    void followListChange();
    void checkCodeTable();
    void checkAttributeTable();
    void violation(int invariant, const std::string &what);
    bool isTyped(int row, int column) const { return m_typed.count({row, column}) > 0; }

    CQuilletView &m_view;
    std::vector<CodeData> m_records;     // the list as last seen
    bool m_rebuilt = false;              // a reset since the table was last learnt
    std::vector<QMetaObject::Connection> m_modelConnections;
    CQuilletView::TableMode m_mode = CQuilletView::CodeTable;
    std::map<int, std::size_t> m_rowRecord;  // code table: row -> record
    std::size_t m_attributeRecord = NotFound;
    std::set<Cell> m_typed;
    bool m_noCurrentCellExpected = false;
    std::vector<Violation> m_found;
};
