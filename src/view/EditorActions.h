#pragma once

// The editor's commands as actions, one QAction per command: the file
// commands and CodeName of the menu bar, and the commands that edit the list
// as a whole (Delete Code, the four moves, Sort Codes). Each action's text,
// key and enabled rule are set here and nowhere else; the menu bar, the code
// tree's menus, the code table's row menu and the keys all use the same
// actions.
//
// The code commands act on the current code: the code of the row a menu was
// opened on while that menu is up, otherwise the code current where the focus
// is (the tree's selected code node, or the code table's current row). Their
// enabled state follows the list and that code, so a key whose command
// cannot run goes on to the widget that has the focus. In the table, Delete
// keeps its meaning for the cell (it empties the cell, or deletes a
// character in the cell editor); there Delete Code comes from the row menu.

#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

class CodeCommands;
class CQuilletDoc;
class EditedCodeList;
class QAction;
class QPoint;
class QWidget;

class EditorActions : public QObject
{
    Q_OBJECT

public:
    enum class Command {
        New,
        Open,
        Save,
        SaveAs,
        CodeName,
        DeleteCode,
        MoveUp,
        MoveDown,
        MoveToTop,
        MoveToBottom,
        SortCodes,
    };
    // Sort Codes is the last command.
    static constexpr std::size_t CommandCount = std::size_t(Command::SortCodes) + 1;

    // The code current where the focus is (NotFound: none), and whether the
    // focus is in the table.
    struct CurrentCode
    {
        std::size_t record;
        bool inTable;
    };

    // `keyHost`: the widget whose window the keys work in (the editor view).
    EditorActions(CQuilletDoc &doc, CodeCommands &commands, QWidget *keyHost,
                  std::function<CurrentCode()> currentCode, QObject *parent = nullptr);
    ~EditorActions() override;

    QAction *action(Command command) const { return m_actions[std::size_t(command)]; }

    // The enabled states, brought up to date with the list and the current
    // code. Runs by itself on every change that can alter them.
    void update();

    // The context menu of a code (a code node, or a code-table row's number
    // cell; NotFound for the row of a new code, whose commands are disabled)
    // and of the root node.
    void popUpCodeMenu(std::size_t record, const QPoint &globalPosition, QWidget *owner);
    void popUpRootMenu(const QPoint &globalPosition, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *add(Command command, const char *text, const char *name, QKeySequence keys = {});
    // The code the code commands act on.
    std::size_t targetCode() const;
    void runOnTarget(const std::function<void(std::size_t)> &command);

    CQuilletDoc &m_doc;
    EditedCodeList &m_codes;
    CodeCommands &m_commands;
    QWidget *m_keyHost;
    std::function<CurrentCode()> m_currentCode;
    std::array<QAction *, CommandCount> m_actions{};
    void forgetMenu();

    // The context menu opened last and its code, until the next input in
    // the window once the menu has closed.
    // A widget, not a QMenu: it is looked at while the menu is being destroyed.
    QPointer<QWidget> m_menu;
    std::optional<std::size_t> m_menuCode;
};
