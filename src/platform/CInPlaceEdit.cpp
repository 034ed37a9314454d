#include "CInPlaceEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRect>

CInPlaceEdit::CInPlaceEdit(QLineEdit *editor, const QModelIndex &index, const QString &originalText,
                           bool arrowsLeave)
    : m_editor(editor)
    , m_index(index)
    , m_originalText(originalText)
    , m_arrowsLeave(arrowsLeave)
{
    m_editor->installEventFilter(this);
}

CInPlaceEdit::~CInPlaceEdit()
{
    if (!m_closed && m_editor)
        m_editor->removeEventFilter(this);
}

QLineEdit *CInPlaceEdit::lineEdit() const
{
    return m_closed ? nullptr : m_editor.data();
}

bool CInPlaceEdit::isTextChanged() const
{
    return text() != m_originalText;
}

QString CInPlaceEdit::text() const
{
    return m_editor ? m_editor->text() : m_originalText;
}

void CInPlaceEdit::place(const QRect &cellRect)
{
    if (m_editor && !m_closed)
        m_editor->setGeometry(cellRect);
}

void CInPlaceEdit::open(const QRect &cellRect)
{
    place(cellRect);
    m_editor->show();
    m_editor->raise();
    // Not a Tab focus reason: that would select the whole text.
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->deselect();
    m_editor->end(false);
}

void CInPlaceEdit::close(QWidget *focusTarget)
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_editor) {
        m_editor->removeEventFilter(this);
        if (focusTarget && m_editor->window()->focusWidget() == m_editor)
            focusTarget->setFocus(Qt::OtherFocusReason);
        m_editor->hide();
        // Out of the table at once, so that nothing finds a closed editor.
        m_editor->setParent(nullptr);
        m_editor->deleteLater();
    }
    deleteLater();
}

bool CInPlaceEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_closed || watched != m_editor)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        return handleKey(key->key(), key->modifiers());
    }
    case QEvent::FocusOut: {
        // A context menu of the editor or a window that becomes active (a
        // message box) does not take the edit away.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            emit committed();
        return false;
    }
    default:
        return false;
    }
}

bool CInPlaceEdit::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit committed();
        return true;
    case Qt::Key_Escape:
        emit cancelled();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        emit left(key, modifiers);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_arrowsLeave || ctrl) {
            emit left(key, modifiers & ~Qt::ControlModifier);
            return true;
        }
        // Inside the editor: Left and Right move the caret, the others go
        // to the start or the end of the text.
        if (key == Qt::Key_Left)
            m_editor->cursorBackward(shift);
        else if (key == Qt::Key_Right)
            m_editor->cursorForward(shift);
        else if (key == Qt::Key_Up || key == Qt::Key_PageUp)
            m_editor->home(shift);
        else
            m_editor->end(shift);
        return true;
    default:
        return false;
    }
}
