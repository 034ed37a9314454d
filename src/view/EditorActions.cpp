/*
 * Builds the actions, connects each to the document or the code commands, and keeps their enabled
 * states in step with the list and the focus. A code command looks up its target when it is
 * triggered: the code of the context menu if one is remembered, otherwise whatever the currentCode
 * callback reports. The remembered code outlives the menu's closing for a short while, and an
 * event filter on the application decides when it is dropped.
 */
#include "EditorActions.h"

#include "CQuilletDoc.h"
#include "CodeCommands.h"
#include "EditedCodeList.h"
#include "NotFound.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

EditorActions::EditorActions(CQuilletDoc &doc, CodeCommands &commands, QWidget *keyHost,
                             std::function<CurrentCode()> currentCode, QObject *parent)
    : QObject(parent)
    , m_doc(doc)
    , m_codes(doc.codes())
    , m_commands(commands)
    , m_keyHost(keyHost)
    , m_currentCode(std::move(currentCode))
{
    connect(add(Command::New, "&New", "fileNew", QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered, &m_doc,
            &CQuilletDoc::newList);
    connect(add(Command::Open, "&Open...", "fileOpen", QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered,
            &m_doc, &CQuilletDoc::open);
    connect(add(Command::Save, "&Save", "fileSave", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, &m_doc,
            &CQuilletDoc::save);
    connect(add(Command::SaveAs, "Save &As...", "fileSaveAs"), &QAction::triggered, &m_doc, &CQuilletDoc::saveAs);
    connect(add(Command::CodeName, "CodeName", "codeName"), &QAction::triggered, &m_doc, &CQuilletDoc::rename);

    connect(add(Command::DeleteCode, "Delete Code", "deleteCode", QKeySequence(Qt::Key_Delete)), &QAction::triggered,
            this, [this] { runOnTarget([this](std::size_t code) { m_commands.deleteCode(code); }); });
    connect(add(Command::MoveUp, "Move Up", "moveUp", QKeySequence(Qt::ALT | Qt::Key_Up)), &QAction::triggered, this,
            [this] { runOnTarget([this](std::size_t code) { m_commands.moveCode(code, -1); }); });
    connect(add(Command::MoveDown, "Move Down", "moveDown", QKeySequence(Qt::ALT | Qt::Key_Down)),
            &QAction::triggered, this,
            [this] { runOnTarget([this](std::size_t code) { m_commands.moveCode(code, 1); }); });
    connect(add(Command::MoveToTop, "Move to Top", "moveToTop", QKeySequence(Qt::ALT | Qt::Key_Home)),
            &QAction::triggered, this,
            [this] { runOnTarget([this](std::size_t code) { m_commands.moveCodeToEnd(code, true); }); });
    connect(add(Command::MoveToBottom, "Move to Bottom", "moveToBottom", QKeySequence(Qt::ALT | Qt::Key_End)),
            &QAction::triggered, this,
            [this] { runOnTarget([this](std::size_t code) { m_commands.moveCodeToEnd(code, false); }); });
    connect(add(Command::SortCodes, "Sort Codes", "sortCodes"), &QAction::triggered, &m_commands,
            &CodeCommands::sortCodes);

    // The enabled states follow every change of the list and of the focus;
    // the current cell of the table is looked at again before each key.
    for (auto signal : {&EditedCodeList::reset, &EditedCodeList::rootAdded, &EditedCodeList::nameChanged}) {
        connect(&m_codes, signal, this, &EditorActions::update);
    }
    connect(&m_codes, &EditedCodeList::changed, this, &EditorActions::update);
    connect(qApp, &QApplication::focusChanged, this, &EditorActions::update);
    // On the application object the filter sees events before the widgets they are meant for,
    // whichever widget has the focus; eventFilter() narrows them down to the editor's window.
    qApp->installEventFilter(this);
    // All the actions have to exist by now, since update() uses their pointers without a check.
    update();
}

EditorActions::~EditorActions()
{
    // The application object may already be gone when this one is destroyed.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QAction *EditorActions::add(Command command, const char *text, const char *name, QKeySequence keys)
{
    auto *action = new QAction(QString::fromLatin1(text), this);
    action->setObjectName(QLatin1String(name));
    // An action without a key is reached through menus alone, so it is not added to the key host.
    // With a key it must be, because a window shortcut works through a widget in that window.
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        // Reachable from every widget of the window, the cell editor too.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        m_keyHost->addAction(action);
    }
    m_actions[std::size_t(command)] = action;
    return action;
}

std::size_t EditorActions::targetCode() const
{
    return m_menuCode ? *m_menuCode : m_currentCode().record;
}

void EditorActions::runOnTarget(const std::function<void(std::size_t)> &command)
{
    const std::size_t code = targetCode();
    // The target can be NotFound, or an index the list no longer reaches; in both cases the
    // command is dropped.
    if (code < m_codes.count())
        command(code);
}

void EditorActions::update()
{
    const std::size_t count = m_codes.count();
    // A menu's code counts as outside the table, which leaves Delete Code enabled in the row menu.
    // With the focus in the table and no menu it is disabled, and the Delete key goes on to the
    // cell.
    const CurrentCode current = m_menuCode ? CurrentCode{*m_menuCode, false} : m_currentCode();
    const bool exists = current.record < count;
    const bool notFirst = exists && current.record > 0;
    // With three codes, record 0 can only move down and record 2 only up, as 2 + 1 is not below 3.
    // Testing exists first keeps the addition away from NotFound.
    const bool notLast = exists && current.record + 1 < count;
    action(Command::DeleteCode)->setEnabled(exists && !current.inTable);
    action(Command::MoveUp)->setEnabled(notFirst);
    action(Command::MoveToTop)->setEnabled(notFirst);
    action(Command::MoveDown)->setEnabled(notLast);
    action(Command::MoveToBottom)->setEnabled(notLast);
    action(Command::SortCodes)->setEnabled(count > 1);
}

bool EditorActions::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // An open menu is a window of its own, so input inside it stops here and its code is kept for
    // the command about to be chosen. The filter returns false on every path: it watches input and
    // does not consume it.
    if (!widget || widget->window() != m_keyHost->window())
        return false;
    // Input in the window: a context menu that is gone has had its chance
    // to run a command (the command runs after the menu has closed), and the
    // commands are the current code's again.
    if (m_menuCode && !(m_menu && m_menu->isVisible()))
        forgetMenu();
    // Before a key is matched with the actions' keys: the table's current
    // row may have changed since the last look.
    if (type == QEvent::ShortcutOverride)
        update();
    return false;
}

void EditorActions::forgetMenu()
{
    m_menu = nullptr;
    m_menuCode.reset();
    update();
}

void EditorActions::popUpCodeMenu(std::size_t record, const QPoint &globalPosition, QWidget *owner)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("codeMenu"));
    // The menu deletes itself when closed. The actions survive that, as their parent is this
    // object and the menu merely shows them.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (Command command : {Command::DeleteCode, Command::MoveUp, Command::MoveDown, Command::MoveToTop,
                            Command::MoveToBottom})
        menu->addAction(action(command));
    // While the menu is up its commands are the ones of its code; a chosen
    // command runs before the menu is gone.
    m_menu = menu;
    m_menuCode = record;
    // Runs once the code is set and before the menu appears, so the entries show what this code
    // allows; for NotFound all five are disabled.
    update();
    // Covers a menu closed with no further input in the window. m_menu is a QPointer, so it is
    // null here if this menu was the latest one, and set if another has opened since.
    connect(menu, &QObject::destroyed, this, [this] {
        // A later menu keeps its own code.
        if (!m_menu)
            forgetMenu();
    });
    menu->popup(globalPosition);
}

void EditorActions::popUpRootMenu(const QPoint &globalPosition, QWidget *owner)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("rootMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(action(Command::SortCodes));
    m_menu = menu;
    // Drops the code of an earlier code menu that may still be remembered, so the code commands go
    // back to the current code.
    m_menuCode.reset();
    update();
    menu->popup(globalPosition);
}
