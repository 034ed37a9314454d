#pragma once

// The table at the right of the editor, following the code list by itself:
// either the code table (a row per code and an empty row for a new one) or
// the attribute table of one record (its eight default values). It builds
// both, follows the list's announcements, and answers the table control's
// end-of-edit step: a code row is committed to its record or turned down
// as a duplicate, a default value is set on the record shown.

#include "CodeTableRows.h"
#include "EditedCodeList.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CGridCtrl;
class EditedCodeList;
struct CodeListChange;
class QPoint;
class UserInteraction;
struct GridCellId;

class CodeTable : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Codes, Attributes };

    CodeTable(EditedCodeList &codes, CGridCtrl &grid, UserInteraction &ui, QObject *parent = nullptr);

    // The table settings and font, when the editor is first shown.
    void initialize();

    Mode mode() const { return m_mode; }
    // The record whose attributes are shown, or NotFound: the first record
    // of the code, which holds the code's values.
    std::size_t shownRecord() const { return m_mode == Mode::Attributes ? m_shownRecord : NotFound; }
    // The record whose node was chosen for the attribute table (a later copy
    // of a repeated code shows its first copy's values), or NotFound.
    std::size_t chosenRecord() const { return m_mode == Mode::Attributes ? m_chosenRecord : NotFound; }
    // The record of the code table's current row; NotFound when there is no
    // current cell, on the row of a new code and in the attribute table.
    std::size_t currentCodeRecord() const;
    // The code of the last attribute table built.
    const std::string &lastShownCode() const { return m_lastShownCode; }

    // The code table, built anew.
    void showCodes();
    // The attribute table of the code of record `record`: a repeated code
    // shows its first record's values, which are the code's.
    void showAttributes(std::size_t record);

    // Code and shortcut into record `index`, or into a new record when there
    // is none at `index`.
    // Refused, with nothing changed, when the file could not carry a text.
    std::optional<TextRefusal> commitCode(std::size_t index, const std::string &code, const std::string &shortcut);

    // Header cell and a stored row, in the table's look.
    void setHeaderCell(const std::string &text, int column);
    void appendRow(const std::string &first, const std::string &second, bool nameReadOnly);

signals:
    // A table was built: the code table, or the attribute table of
    // shownRecord().
    void shown();
    // The context menu of a code-table row's number cell; `record` is
    // NotFound for the row of a new code.
    void codeMenuRequested(std::size_t record, const QPoint &globalPosition);

private:
    // The table control's end-of-edit step and cell edits.
    bool endEdit(GridCellId cell);
    bool endCodeRowEdit(int row, int column);
    void cellEdited(int row, int column);

    // Whether a "Code" cell of another row than `row` shows `code`.
    bool isDuplicateCode(const std::string &code, int row) const;
    // Whether the code of row `row` is the code its record holds: read or
    // committed, and not changed since.
    bool isUnchangedCode(int row, const std::string &code) const;
    // Turns down the code in row `row`: the message, then the editor open
    // again on the row's "Code" cell.
    void rejectCode(int row);
    // Turns down a text given to a cell: the message, then the editor open
    // again on the cell, with `text` when the edit's text never reached the
    // cell.
    void refuseText(int row, int column, const std::string &message, const QString &text = QString());
    // The refusal on screen, unless the table shown is no longer the one
    // of `mode` or has no row `row` any more.
    void showRefusal(Mode mode, int row, int column, const QString &message, const QString &text);

    void startTable(const char *secondHeader, const char *thirdHeader);

    // Following the code list.
    void followChange(const CodeListChange &change);
    void followRemovedCode(const CodeListChange &change);
    void followMovedCode(const CodeListChange &change);
    void followSortedCodes(const CodeListChange &change);
    // The chosen record follows the change; the record shown is the first
    // of its code, which holds the code's values.
    void followShownRecord(const CodeListChange &change);
    void renumberStoredRows(int fromRow, int toRow);

    EditedCodeList &m_codes;
    CGridCtrl &m_grid;
    UserInteraction &m_ui;
    CodeTableRows m_rows;
    QFont m_font;
    Mode m_mode = Mode::Codes;
    std::size_t m_shownRecord = NotFound;
    std::size_t m_chosenRecord = NotFound;
    bool m_shownRecordRemoved = false;
    // A refusal waits for the end of a resize to be shown.
    bool m_refusalWaiting = false;
    std::string m_lastShownCode;
};
