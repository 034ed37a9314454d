#pragma once

// The code table as a model over the code list: a row per record, in list
// order, then the rows typed in for new codes, the last of them empty for
// the next code. Two columns, "Code" and "Short cut" (digits only).
//
// A text the user gives a cell is not the list's yet: it waits in the model,
// over the record's own value, until the end-of-edit step commits its row
// (commitRow) through EditedCodeList. Until then the row shows it, the
// duplicate check counts it, and it follows its record when codes are moved,
// removed or sorted. Rows of new codes hold their texts alone; a committed
// one becomes the row of its new record, at the end of the records.

#include "EditedCodeList.h"
#include "GridTableModel.h"
#include "NotFound.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TableLook;

class CodeTableModel : public GridTableModel
{
    Q_OBJECT

public:
    enum Column { CodeColumn = 0, ShortcutColumn = 1, ColumnCount = 2 };

    CodeTableModel(EditedCodeList &codes, const TableLook &look, QObject *parent = nullptr);

    // The rows as the list holds them, nothing typed: a row per record and
    // the empty row for a new code.
    void showList();

    // The record of a row, or NotFound for a row of a new code.
    std::size_t recordOfRow(int row) const;
    std::string code(int row) const;
    std::string shortcut(int row) const;
    // Whether the row shows the code its record holds: as read or
    // committed, and not changed since.
    bool isUnchangedCode(int row) const;
    // Whether the "Code" cell of another row than `row` shows `code`: rows
    // not yet committed count, and so does the empty row for a new code.
    bool isDuplicateCode(const std::string &code, int row) const;
    // The row's shortcut, cut to what a record holds (not a user's edit).
    void cutShortcut(int row);
    // The row's code and shortcut into its record, or into a new record for
    // a row of a new code. Refused, with nothing changed and the texts kept,
    // when the list refuses a text.
    std::optional<TextRefusal> commitRow(int row);

    // --- GridTableModel --------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QString cornerTitle() const override;
    std::string cellBytes(const QModelIndex &index) const override;
    bool setCellBytes(const QModelIndex &index, const std::string &bytes) override;
    bool isNumeric(const QModelIndex &index) const override;

protected:
    QVariant cellData(const QModelIndex &index, int role) const override;

private:
    // Texts typed into a record's row and not committed yet.
    struct Typed
    {
        std::optional<std::string> code;
        std::optional<std::string> shortcut;
    };
    // A row of a new code.
    struct NewRow
    {
        std::string code;
        std::string shortcut;
    };

    std::string text(int row, int column) const;
    void setText(int row, int column, const std::string &bytes);
    int newRowIndex(int row) const { return row - int(m_records); }

    // Following the code list.
    void aboutToInsert(std::size_t index);
    void aboutToMove(std::size_t from, std::size_t to);
    void followChange(const CodeListChange &change);
    void followTypedTexts(const CodeListChange &change);
    void followSort(const CodeListChange &change);

    EditedCodeList &m_codes;
    const TableLook &m_look;
    // Rows that show records: the list's count as the model has announced it.
    std::size_t m_records = 0;
    std::unordered_map<std::size_t, Typed> m_typed;
    std::vector<NewRow> m_newRows;
    // The row of a new code being committed (its index among the new rows),
    // which becomes the row of the record the list appends.
    int m_committingNewRow = -1;
    // A move announced to the views, to be ended after the change.
    bool m_moving = false;
};
