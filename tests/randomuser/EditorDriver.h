#pragma once

// The editor in its main window on the offscreen platform, with a scratch
// folder holding copies of the fixture files, driven by UserActions through
// QTest mouse and key events (and wheel and context menu events, which QTest
// lacks) sent where a user's would go: keys to the focus widget, clicks to
// the widget under the point. Between actions the window catches up as the
// event loop would let it, and is made active again if a menu took that.
//
// The action vocabulary (see UserAction.h for the text form):
//   click cell R C [M]     left click on the cell's centre (headers: row or
//                          column 0), M: Shift or Ctrl held
//   dclick cell R C        double click there
//   click table-empty      left click on the table's area beyond its cells
//   click node P           left click on a node of the code tree; P is its
//   dclick node P          path of rows, "0" the root, "0.2" its third code,
//   click node-button P    "0.2.7" that code's "Info 8"; node-button is the
//                          node's expand button
//   click tree-empty       left click below the last node
//   click scrollbar v|h F  left click on the table's scroll bar at F (0..1)
//   type "text"            the text typed into the focus widget, when that is
//                          the table or its editor (the tree's type-ahead
//                          depends on the time between keys, which a replay
//                          cannot repeat)
//   paste "text"           the text pasted into the open cell editor through
//                          its own context menu (nothing without an editor)
//   type replace "text"    Ctrl+A first, so that the text replaces an editor's
//   key K                  one key, K as QKeySequence's portable text
//   wheel table|tree D     a wheel turn of D (120 a notch; negative: down)
//   resize W H             the main window resized
//   menu C                 C in new, open, save, saveas, codename: the menu
//                          item clicked in the menu bar's menu
//   context cell R C ["I"] a right click on the cell or node, then the request
//   context node P ["I"]   for its context menu; item I of the menu that opens
//                          is clicked (without I, or when I is missing or
//                          disabled, the menu is closed)
// A click on something that is not on the screen (a cell scrolled away, a
// node inside a collapsed branch) does nothing: the user cannot click it.
//
// To add an action, add its verb to perform() and a way to draw it to
// ActionGenerator.

#include "RandomUserInteraction.h"
#include "UserAction.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

class CGridCtrl;
class CMainFrame;
class CQuilletView;
class QAbstractItemView;
class QTableView;
class QTreeView;
class QWidget;

class EditorDriver
{
public:
    // Copies the ".crf" files of `fixtureFolder` into a scratch folder and
    // starts the editor's main window, shown and active.
    explicit EditorDriver(const QString &fixtureFolder);
    ~EditorDriver();
    EditorDriver(const EditorDriver &) = delete;
    EditorDriver &operator=(const EditorDriver &) = delete;

    CMainFrame &frame() const { return *m_frame; }
    CQuilletView &view() const;
    CGridCtrl &grid() const;
    QTreeView &tree() const;
    // The item view inside the table control.
    QTableView &table() const;
    RandomUserInteraction &user() { return m_user; }
    QString folder() const { return m_folder.path(); }

    // Performs the action; false with `error` set when it is not one of the
    // vocabulary. Afterwards the window has caught up (posted events,
    // deferred deletions, paints).
    bool perform(const UserAction &action, std::string &error);
    // Whether the last action's mouse press or key reached the table control
    // as a click on a cell or a key that moves between cells, so that a cell
    // may have become current by the user's choice.
    bool userMayHavePickedCell() const { return m_userMayHavePickedCell; }

    // The tree node at a path ("0.2"), or an invalid index.
    QModelIndex nodeAt(const std::string &path) const;
    // Where a click on the node would go in the tree's viewport, or a null
    // point when the node is not on the screen.
    QPoint nodePoint(const QModelIndex &node) const;
    // Whether the centre of the cell is on the screen.
    bool isCellClickable(int row, int column) const;
    QWidget *keyTarget() const;

private:
    bool click(const UserAction &action, bool twice, std::string &error);
    void mouseClick(QWidget *widget, QPoint point, bool twice, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeText(const std::string &text, bool replace);
    bool pressKey(const std::string &keyText, std::string &error);
    bool wheel(const UserAction &action, std::string &error);
    bool menu(const std::string &command, std::string &error);
    bool contextClick(const UserAction &action, std::string &error);
    void settle();

    class ContextMenuChooser;

    QTemporaryDir m_folder;
    RandomUserInteraction m_user;
    std::unique_ptr<ContextMenuChooser> m_contextMenus;
    std::unique_ptr<CMainFrame> m_frame;
    bool m_userMayHavePickedCell = false;
};
