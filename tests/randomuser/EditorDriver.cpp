/*
 * Turns a textual action into the Qt events a user's mouse and keyboard would cause in the main
 * window. perform() picks a helper by the action's verb; the helper finds the widget and point, or
 * the focus widget, and sends the events; settle() then lets the window finish its work before the
 * next action. Something off the screen is passed over without an error, while an action that
 * cannot be read is refused with one. Since an event can destroy the widget that receives it,
 * targets are looked up again or guarded with QPointer between events.
 */
#include "EditorDriver.h"

#include "EditorPaste.h"

#include "CGridCtrl.h"
#include "CMainFrame.h"
#include "CQuilletView.h"
#include "CommandIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// A widget counts as inside itself, and a null widget is inside nothing.
bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    return widget && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// Keys with which the user moves from cell to cell.
bool movesBetweenCells(int key)
{
    // Modifiers are not looked at, so Ctrl+End counts as End does.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

}

// Chooses an item of the next context menu that opens, once its own event
// loop runs (QMenu::exec), or closes it when it has no such item enabled.
class EditorDriver::ContextMenuChooser : public QObject
{
public:
    // The filter sits on the application because the menu to come does not exist yet. An empty
    // item means that the menu is only to be closed.
    void arm(const std::string &item)
    {
        m_item = QString::fromStdString(item);
        m_armed = true;
        QCoreApplication::instance()->installEventFilter(this);
    }

    void disarm()
    {
        // Also called when nothing is armed, where removing the filter does nothing.
        m_armed = false;
        QCoreApplication::instance()->removeEventFilter(this);
    }

    // Only watches: it returns false in each case, so the menu still gets its Show event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!m_armed || !menu || event->type() != QEvent::Show)
            return false;
        // One arming serves one menu, so a submenu or a later menu is left alone.
        disarm();
        const QPointer<QMenu> shown(menu);
        const QString item = m_item;
        // The choice waits for the event loop, when the menu is up and can take a click. The item
        // is captured by value, as m_item may be set anew by then.
        QTimer::singleShot(0, menu, [shown, item] {
            if (!shown)
                return;
            for (QAction *action : shown->actions()) {
                // The item's name, without its key after a tab.
                const QString name = action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
                // A text of "&Copy\tCtrl+C" has become "Copy" here. The test for an empty item
                // keeps a nameless entry, such as a separator, from matching.
                if (!item.isEmpty() && action->isEnabled() && name == item) {
                    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, shown->actionGeometry(action).center());
                    return;
                }
            }
            shown->close();
        });
        return false;
    }

private:
    QString m_item;
    bool m_armed = false;
};

// The order matters: the fixtures are copied and m_user is filled in before the frame is built
// with it, and the window is shown and active before the first action, since keys go to the focus
// widget.
EditorDriver::EditorDriver(const QString &fixtureFolder)
{
    const QDir fixtures(fixtureFolder);
    for (const QString &name : fixtures.entryList({QStringLiteral("*.crf")}, QDir::Files, QDir::Name)) {
        const QString copy = QDir(m_folder.path()).filePath(name);
        QFile::copy(fixtures.filePath(name), copy);
        // QFile::copy carries the source's permissions over, so a copy of a read-only fixture
        // could not be saved to without this.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    m_user.folder = QDir(m_folder.path());
    m_contextMenus = std::make_unique<ContextMenuChooser>();
    // A message box runs the window's events while it is open: the user
    // may resize the window then.
    m_user.resizeWhileMessageOpen = [this](int width, int height) {
        // m_frame is null until the frame's constructor has returned, so this must not be called
        // from within it.
        m_frame->resize(width, height);
        QTest::qWait(0);
    };
    m_frame = std::make_unique<CMainFrame>(m_user);
    m_frame->view()->OnInitialUpdate();
    m_frame->show();
    QApplication::setActiveWindow(m_frame.get());
    // Only a warning: settle() below tries once more to make the window active.
    if (!QTest::qWaitForWindowActive(m_frame.get()))
        qWarning("random user: the main window did not become active");
    settle();
}

// Members go in reverse order of declaration after this body: the window first, then the chooser,
// m_user and the scratch folder. Keep the frame declared last, so that the others outlive it.
EditorDriver::~EditorDriver()
{
    m_contextMenus->disarm();
}

CQuilletView &EditorDriver::view() const
{
    return *m_frame->view();
}

CGridCtrl &EditorDriver::grid() const
{
    return *view().grid();
}

QTreeView &EditorDriver::tree() const
{
    // Found by object name and dereferenced unchecked, so the view must keep a tree called
    // "codeTree".
    return *view().findChild<QTreeView *>(QStringLiteral("codeTree"));
}

QTableView &EditorDriver::table() const
{
    // Found by type alone; a second QTableView inside the grid would make the result ambiguous.
    return *grid().findChild<QTableView *>();
}

// Never null once the window exists: with no focus, or with the focus in another window, keys go
// to the main window itself.
QWidget *EditorDriver::keyTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == m_frame.get() ? focus : m_frame.get();
}

// A true result does not mean that something was clicked or typed, only that the action was
// understood. The window settles after a refused action too.
bool EditorDriver::perform(const UserAction &action, std::string &error)
{
    // Cleared first, so that it speaks of this action alone; click() and pressKey() set it.
    m_userMayHavePickedCell = false;
    bool known = true;
    if (action.verb == "click" || action.verb == "dclick") {
        known = click(action, action.verb == "dclick", error);
    } else if (action.verb == "type") {
        const bool replace = action.args.size() == 2 && action.args[0] == "replace";
        // "replace" is a mode only when a second argument follows: the arguments replace and abc
        // put abc in place of the old text, while replace alone types that word.
        if (action.args.size() != (replace ? 2u : 1u)) {
            error = "type takes a text";
            known = false;
        } else {
            typeText(action.args.back(), replace);
        }
    } else if (action.verb == "paste") {
        // Into the open cell editor, through its own menu.
        if (action.args.size() != 1) {
            error = "paste takes a text";
            known = false;
        } else if (auto *editor = qobject_cast<QLineEdit *>(grid().editor())) {
            pasteThroughEditorMenu(editor, QString::fromStdString(action.arg(0)));
        }
    } else if (action.verb == "key") {
        known = pressKey(action.arg(0), error);
    } else if (action.verb == "wheel") {
        known = wheel(action, error);
    } else if (action.verb == "resize") {
        // The default of -1 makes a missing size fail the check below.
        const int width = action.intArg(0, -1);
        const int height = action.intArg(1, -1);
        if (width <= 0 || height <= 0) {
            error = "resize takes a width and a height";
            known = false;
        } else {
            m_frame->resize(width, height);
        }
    } else if (action.verb == "menu") {
        known = menu(action.arg(0), error);
    } else if (action.verb == "context") {
        known = contextClick(action, error);
    } else {
        error = "unknown action \"" + action.verb + "\"";
        known = false;
    }
    settle();
    return known;
}

bool EditorDriver::click(const UserAction &action, bool twice, std::string &error)
{
    const std::string what = action.arg(0);
    if (what == "cell") {
        const int row = action.intArg(1, -1);
        const int column = action.intArg(2, -1);
        if (row < 0 || column < 0) {
            error = "click cell takes a row and a column";
            return false;
        }
        const std::string held = action.arg(3);
        const Qt::KeyboardModifiers modifiers = held == "Shift" ? Qt::ShiftModifier
            : held == "Ctrl"                                   ? Qt::ControlModifier
                                                               : Qt::NoModifier;
        // Spelling counts: "shift" is refused rather than taken as a plain click.
        if (!held.empty() && modifiers == Qt::NoModifier) {
            error = "a click holds Shift or Ctrl, not \"" + held + "\"";
            return false;
        }
        if (isCellClickable(row, column)) {
            // Set only when the click is really sent; a cell off the screen cannot have been
            // picked.
            m_userMayHavePickedCell = true;
            mouseClick(grid().cellSurface(row, column), grid().cellCentre(row, column), twice, modifiers);
        }
        return true;
    }
    if (what == "table-empty") {
        QWidget *viewport = table().viewport();
        // Three pixels in from the bottom right corner, (397, 297) in a viewport of 400 by 300. If
        // the cells reach that far there is no empty area, and no click.
        const QPoint point(viewport->width() - 3, viewport->height() - 3);
        if (!table().indexAt(point).isValid())
            mouseClick(viewport, point, twice);
        return true;
    }
    if (what == "node" || what == "node-button") {
        // A malformed path gives an invalid index and so a null point: it does nothing and reports
        // no error, unlike a malformed cell.
        const QModelIndex node = nodeAt(action.arg(1));
        QPoint point = nodePoint(node);
        if (point.isNull())
            return true;
        if (what == "node-button") {
            // The button lies in the indentation left of the node's rectangle: with a left edge of
            // 40 and an indentation of 20, the click goes to 30. A negative result is outside the
            // viewport.
            point.setX(tree().visualRect(node).left() - tree().indentation() / 2);
            if (point.x() < 0)
                return true;
        }
        mouseClick(tree().viewport(), point, twice);
        return true;
    }
    if (what == "tree-empty") {
        QWidget *viewport = tree().viewport();
        const QPoint point(8, viewport->height() - 3);
        if (!tree().indexAt(point).isValid())
            mouseClick(viewport, point, twice);
        return true;
    }
    if (what == "scrollbar") {
        QScrollBar *bar = action.arg(1) == "h" ? grid().horizontalScrollBar() : grid().verticalScrollBar();
        // A text that is no number reads as 0, the start of the bar.
        const double at = std::clamp(std::atof(action.arg(2).c_str()), 0.0, 1.0);
        if (bar->isVisible()) {
            // The pixel is capped to stay on the bar: at 1.0 on a height of 200, the click goes to
            // 199, not 200.
            const QPoint point = bar->orientation() == Qt::Vertical
                ? QPoint(bar->width() / 2, std::min(int(at * bar->height()), bar->height() - 1))
                : QPoint(std::min(int(at * bar->width()), bar->width() - 1), bar->height() / 2);
            mouseClick(bar, point, twice);
        }
        return true;
    }
    error = "nothing to click called \"" + what + "\"";
    return false;
}

bool EditorDriver::contextClick(const UserAction &action, std::string &error)
{
    QWidget *widget = nullptr;
    QPoint point;
    std::string item;
    if (action.arg(0) == "cell") {
        const int row = action.intArg(1, -1);
        const int column = action.intArg(2, -1);
        if (row < 0 || column < 0) {
            error = "context cell takes a row and a column";
            return false;
        }
        if (isCellClickable(row, column)) {
            widget = grid().cellSurface(row, column);
            point = grid().cellCentre(row, column);
        }
        // The item follows the cell's row and column here, but directly follows the path for a
        // node.
        item = action.arg(3);
    } else if (action.arg(0) == "node") {
        point = nodePoint(nodeAt(action.arg(1)));
        if (!point.isNull())
            widget = tree().viewport();
        item = action.arg(2);
    } else {
        error = "context takes a cell or a node";
        return false;
    }
    if (!widget)
        return true;
    // A right click, then the context menu request the window system sends
    // after it.
    const QPointer<QWidget> target(widget);
    // Armed before any event is sent, because a menu run with QMenu::exec holds up sendEvent until
    // it closes; arming afterwards would come too late.
    m_contextMenus->arm(item);
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, point);
    if (target)
        QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, point);
    if (target) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
        QApplication::sendEvent(target, &request);
    }
    // A menu opened without its own event loop gets its choice made here. Disarming must come
    // after that, and is needed when no menu appeared, or the chooser would act on a later
    // action's menu.
    settle();
    m_contextMenus->disarm();
    return true;
}

void EditorDriver::mouseClick(QWidget *widget, QPoint point, bool twice, Qt::KeyboardModifiers modifiers)
{
    // What the window system sends for a click and a double click. A press
    // may take the widget away (a table rebuilt under it).
    const QPointer<QWidget> target(widget);
    QTest::mousePress(widget, Qt::LeftButton, modifiers, point);
    if (target)
        QTest::mouseRelease(target, Qt::LeftButton, modifiers, point);
    if (!twice)
        return;
    // What the first click set off, such as a rebuilt table, is finished before the second one. If
    // the widget is gone by then, the rest of the double click is dropped.
    settle();
    if (target)
        QTest::mouseDClick(target, Qt::LeftButton, modifiers, point);
    if (target)
        QTest::mouseRelease(target, Qt::LeftButton, modifiers, point);
}

void EditorDriver::typeText(const std::string &text, bool replace)
{
    // Type-ahead in the tree depends on the time between keys, so typing
    // goes only to the table and its editor.
    const auto typing = [this] {
        // Asked again before each key, since a key can open an editor or move the focus. Once the
        // focus has left the table, the rest of the text is dropped.
        QWidget *target = keyTarget();
        return isInside(target, &grid()) ? target : nullptr;
    };
    if (replace) {
        if (QWidget *target = typing())
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        // With no characters to overwrite the selection, Backspace has to remove it.
        if (text.empty()) {
            if (QWidget *target = typing())
                QTest::keyClick(target, Qt::Key_Backspace);
        }
    }
    const QString characters = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // Goes by UTF-16 units, so a character beyond the basic plane, such as an emoji, is sent as
    // two events.
    for (const QChar character : characters) {
        QWidget *target = typing();
        if (!target)
            break;
        // Printable ASCII has key codes of its own. The rest, such as a line break or an accented
        // letter, is sent as an unknown key that carries only its text.
        if (character.unicode() >= 0x20 && character.unicode() < 0x7F)
            QTest::keyClick(target, char(character.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

bool EditorDriver::pressKey(const std::string &keyText, std::string &error)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keyText), QKeySequence::PortableText);
    // Exactly one key is wanted: an empty text holds none, and "Ctrl+K, Ctrl+B" holds two.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        error = "no key \"" + keyText + "\"";
        return false;
    }
    Qt::Key key = sequence[0].key();
    const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
    // Shift+Tab arrives as Backtab.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    QWidget *target = keyTarget();
    // Ctrl+Tab into a table without a current cell makes its first cell on
    // screen current.
    const bool switchesPane = (modifiers & Qt::ControlModifier) && (key == Qt::Key_Tab || key == Qt::Key_Backtab);
    // Judged by the focus before the key is sent, as the key may move it. Down counts in the table
    // but not in the tree; Ctrl+Tab counts from either.
    m_userMayHavePickedCell = (isInside(target, &grid()) && movesBetweenCells(key)) || switchesPane;
    QTest::keyClick(target, key, modifiers);
    return true;
}

bool EditorDriver::wheel(const UserAction &action, std::string &error)
{
    const std::string where = action.arg(0);
    if (where != "table" && where != "tree") {
        error = "wheel takes table or tree";
        return false;
    }
    QWidget *viewport = where == "table" ? table().viewport() : tree().viewport();
    const QPoint point = viewport->rect().center();
    // Sent straight to the viewport with an angle but no pixel distance; a missing distance means
    // one notch down.
    QWheelEvent event(point, viewport->mapToGlobal(point), QPoint(), QPoint(0, action.intArg(1, -120)),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    return true;
}

// Finds the item by the command id in its action's data, so a changed label does no harm. Only the
// items directly in the menu bar's menus are searched, not submenus.
bool EditorDriver::menu(const std::string &command, std::string &error)
{
    static const std::map<std::string, int> commands = {
        {"new", CommandId::FileNew},
        {"open", CommandId::FileOpen},
        {"save", CommandId::FileSave},
        {"saveas", CommandId::FileSaveAs},
        {"codename", CommandId::CodeName},
    };
    const auto found = commands.find(command);
    if (found == commands.end()) {
        error = "no menu command \"" + command + "\"";
        return false;
    }
    QMenuBar *bar = m_frame->menuBar();
    for (QAction *menuAction : bar->actions()) {
        QMenu *menu = menuAction->menu();
        if (!menu)
            continue;
        for (QAction *item : menu->actions()) {
            if (item->data().toInt() != found->second)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menuAction).center());
            // Without this check, the next click would go to a hidden menu and the command would
            // seem to have been given.
            if (!menu->isVisible()) {
                error = "the menu did not open";
                return false;
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
            return true;
        }
    }
    error = "no menu item for \"" + command + "\"";
    return false;
}

// Walks down one level for each number: "0.2" takes top row 0, then row 2 below it. An empty part,
// as in "" or "0.", a part with anything but digits, or a row the model lacks gives an invalid
// index.
QModelIndex EditorDriver::nodeAt(const std::string &path) const
{
    const QAbstractItemModel *model = tree().model();
    QModelIndex node;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('.', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return {};
        const int row = std::stoi(part);
        if (row >= model->rowCount(node))
            return {};
        node = model->index(row, 0, node);
        // After the last part, end is path.size(), so start passes it and the loop ends. A
        // trailing dot leaves start equal to the size, which gives one more, empty part.
        start = end + 1;
    }
    return node;
}

// The point is half the node's width in, but at most 24 pixels: 15 for a width of 30, 24 for a
// width of 200.
QPoint EditorDriver::nodePoint(const QModelIndex &node) const
{
    if (!node.isValid())
        return {};
    const QRect rect = tree().visualRect(node);
    // A node inside a collapsed branch has an empty rectangle.
    if (rect.isEmpty())
        return {};
    // On the node's image and label, not far out in its row.
    const QPoint point(rect.left() + std::min(rect.width() / 2, 24), rect.center().y());
    if (!tree().viewport()->rect().contains(point))
        return {};
    return point;
}

// Only the centre counts: a cell partly in view with its centre scrolled out is not clickable. The
// centre is in the surface's own coordinates, as mouseClick() expects.
bool EditorDriver::isCellClickable(int row, int column) const
{
    QWidget *surface = grid().cellSurface(row, column);
    return surface && surface->isVisible() && surface->rect().contains(grid().cellCentre(row, column));
}

void EditorDriver::settle()
{
    // Two passes, because handling the first events can post more. Deferred deletions are sent
    // explicitly, as processEvents does not carry them out when called outside an event loop.
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A menu left open, or another window made active, is put right as the
    // user would before the next step.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // Checked after the popups are closed, as closing one can change which window is active.
    if (QApplication::activeWindow() != m_frame.get()) {
        QApplication::setActiveWindow(m_frame.get());
        QCoreApplication::processEvents();
    }
}
