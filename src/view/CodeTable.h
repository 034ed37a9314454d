#pragma once

// The table at the right of the editor: the code table (CodeTableModel) or
// the attribute table of one record (AttributeTableModel), shown by the
// table control. Both models follow the code list by themselves. This class
// chooses which one is shown, and answers the table control's end-of-edit
// step: a code row is committed to its record or turned down as a
// duplicate, a default value is set on the record shown.

#include "AttributeTableModel.h"
#include "CodeTableModel.h"
#include "EditedCodeList.h"
#include "TableLook.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

class CGridCtrl;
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
    ~CodeTable() override;

    // The table settings and font, when the editor is first shown.
    void initialize();

    Mode mode() const { return m_mode; }
    // The record whose attributes are shown, or NotFound: the first record
    // of the code, which holds the code's values.
    std::size_t shownRecord() const { return m_mode == Mode::Attributes ? m_attributes.record() : NotFound; }
    // The record whose node was chosen for the attribute table (a later copy
    // of a repeated code shows its first copy's values), or NotFound.
    std::size_t chosenRecord() const { return m_mode == Mode::Attributes ? m_chosenRecord : NotFound; }
    // The record of the code table's current row; NotFound when there is no
    // current cell, on the row of a new code and in the attribute table.
    std::size_t currentCodeRecord() const;
    // The code of the last attribute table built.
    const std::string &lastShownCode() const { return m_lastShownCode; }

    // The code table, as the list holds it.
    void showCodes();
    // The attribute table of the code of record `record`: a repeated code
    // shows its first record's values, which are the code's.
    void showAttributes(std::size_t record);

    // Code and shortcut into record `index`, or into a new record when there
    // is none at `index`.
    // Refused, with nothing changed, when the file could not carry a text.
    std::optional<TextRefusal> commitCode(std::size_t index, const std::string &code, const std::string &shortcut);

signals:
    // A table was shown: the code table, or the attribute table of
    // shownRecord().
    void shown();
    // The context menu of a code-table row's number cell; `record` is
    // NotFound for the row of a new code.
    void codeMenuRequested(std::size_t record, const QPoint &globalPosition);

private:
    // The table control's end-of-edit step.
    bool endEdit(GridCellId cell);
    bool endCodeRowEdit(int row, int column);

    // Turns down a text given to a cell: the message, then the editor open
    // again on the cell, with `text` when the edit's text never reached the
    // cell.
    void refuseText(int row, int column, const std::string &message, const QString &text = QString());
    // The refusal on screen, unless the table shown is no longer the one
    // of `mode` or has no row `row` any more.
    void showRefusal(Mode mode, int row, int column, const QString &message, const QString &text);

    void showModel(Mode mode, GridTableModel *model);
    // The record chosen for the attribute table, and the record whose
    // values it shows, follow a change; when either left the list, the code
    // table is shown.
    void followChange(const CodeListChange &change);

    EditedCodeList &m_codes;
    CGridCtrl &m_grid;
    UserInteraction &m_ui;
    TableLook m_look;
    CodeTableModel m_codeRows;
    AttributeTableModel m_attributes;
    Mode m_mode = Mode::Codes;
    std::size_t m_chosenRecord = NotFound;
    // A refusal waits for the end of a resize to be shown.
    bool m_refusalWaiting = false;
    std::string m_lastShownCode;
};
