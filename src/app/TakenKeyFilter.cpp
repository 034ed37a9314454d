/*
 * Swallows a fixed set of key combinations in one window, by way of an event filter on the whole
 * application. As each event of the application's thread passes here, eventFilter() tests the
 * event type first, then the window, then the keys.
 */
#include "TakenKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

const std::array<QKeyCombination, 10> takenKeys = {
    Qt::CTRL | Qt::Key_Z,       Qt::ALT | Qt::Key_Backspace,  // undo
    Qt::CTRL | Qt::Key_X,       Qt::SHIFT | Qt::Key_Delete,   // cut
    Qt::CTRL | Qt::Key_C,       Qt::CTRL | Qt::Key_Insert,    // copy
    Qt::CTRL | Qt::Key_V,       Qt::SHIFT | Qt::Key_Insert,   // paste
    QKeyCombination(Qt::Key_F6), Qt::SHIFT | Qt::Key_F6,      // next and previous pane
};

}

TakenKeyFilter::TakenKeyFilter(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TakenKeyFilter::~TakenKeyFilter()
{
    // The application object may already be gone when the window is destroyed.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TakenKeyFilter::isTaken(QKeyCombination keys)
{
    // Insert and Delete of the number pad count as well.
    const QKeyCombination plain(keys.keyboardModifiers() & ~Qt::KeypadModifier, keys.key());
    // Modifiers must match exactly: Ctrl+Shift+Z is not taken.
    return std::find(takenKeys.begin(), takenKeys.end(), plain) != takenKeys.end();
}

bool TakenKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride before KeyPress; both are stopped, or the key would still reach
    // the widget or a shortcut.
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // A dialog opened over the window is a window of its own, so its keys pass.
    if (!widget || widget->window() != m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isTaken(key->keyCombination()))
        return false;
    key->accept();
    return true;
}
