#pragma once

// The commands that edit the code list as a whole rather than cell by cell:
// Delete Code, Move Up, Move Down, Move to Top, Move to Bottom and Sort
// Codes, with their questions and their context menus. Each runs the table's end-of-edit step first and does nothing when
// the step is turned down.

#include <QObject>

#include <cstddef>
#include <functional>

class EditedCodeList;
class QPoint;
class QWidget;
class UserInteraction;

class CodeCommands : public QObject
{
    Q_OBJECT

public:
    CodeCommands(EditedCodeList &codes, UserInteraction &ui, QWidget *dialogOwner,
                 std::function<bool()> endEditStep, QObject *parent = nullptr);

    // Asks "Delete code ...?" first.
    void deleteCode(std::size_t index);
    // Moves the code one place up (step -1) or down (step 1).
    void moveCode(std::size_t index, int step);
    // Moves the code to the top (toTop) or to the bottom of the list.
    void moveCodeToEnd(std::size_t index, bool toTop);
    // Asks "Sort the codes of ...?" and orders the codes by code.
    void sortCodes();

    // The context menu of a code (a code node, or the number cell of a
    // code-table row: NotFound for the row of a new code, whose commands
    // are disabled). `withKeys`: the items show their keys.
    void showCodeMenu(std::size_t index, const QPoint &globalPosition, bool withKeys);
    // The context menu of the root node.
    void showRootMenu(const QPoint &globalPosition);

private:
    EditedCodeList &m_codes;
    UserInteraction &m_ui;
    QWidget *m_dialogOwner;
    std::function<bool()> m_endEditStep;
};
