#pragma once

// The commands that edit the code list as a whole rather than cell by cell:
// Delete Code, Move Up, Move Down, Move to Top, Move to Bottom and Sort
// Codes, with their questions. Each runs the table's end-of-edit step first
// and does nothing when the step is turned down. Their actions, keys and
// menus are in EditorActions.

#include <QObject>

#include <cstddef>
#include <functional>

class EditedCodeList;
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

private:
    EditedCodeList &m_codes;
    UserInteraction &m_ui;
    QWidget *m_dialogOwner;
    std::function<bool()> m_endEditStep;
};
