/*
 * Works the popup from outside: the event opens it, the application's active popup is taken as the
 * menu, and key clicks either choose the entry or dismiss the menu.
 */
#include "EditorPaste.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

bool pasteThroughEditorMenu(QLineEdit *editor, const QString &text)
{
    if (!editor)
        return false;
    QApplication::clipboard()->setText(text);
    // The editor's menu pops up and waits for the user.
    const QPoint centre = editor->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, editor->mapToGlobal(centre));
    QCoreApplication::sendEvent(editor, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction *action : menu->actions()) {
        // The mnemonic mark may stand anywhere in the text, so "&Paste\tCtrl+V" is compared as
        // "Paste\tCtrl+V", and the prefix match ignores the shortcut.
        if (action->isEnabled() && action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste"))) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    return false;
}
