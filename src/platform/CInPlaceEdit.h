#pragma once

// The in-place editor of the table control while it is open on one cell: the
// line edit the cell created, the text the cell showed when the edit began,
// and the keys that end the edit. What an ending does is up to the control,
// through its signals.

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>


class QLineEdit;
class QRect;
class QWidget;

class CInPlaceEdit : public QObject
{
    Q_OBJECT

public:
    // `arrowsLeave`: arrow keys, Page Up and Page Down end the edit (an edit
    // begun by typing); otherwise they stay inside unless Ctrl is held.
    CInPlaceEdit(QLineEdit *editor, const QModelIndex &index, const QString &originalText,
                 bool arrowsLeave);
    ~CInPlaceEdit() override;

    QLineEdit *lineEdit() const;
    const QPersistentModelIndex &index() const { return m_index; }
    // Whether the text differs from the one the cell showed.
    bool isTextChanged() const;
    QString text() const;

    void place(const QRect &cellRect);
    void open(const QRect &cellRect);
    // Takes the editor off the screen; the focus goes to `focusTarget` when
    // the editor had it. The editor and this object are deleted later.
    void close(QWidget *focusTarget);

signals:
    void committed();                                     // Enter, or the focus went elsewhere
    void cancelled();                                     // Escape
    void left(int key, Qt::KeyboardModifiers modifiers);  // Tab, or an arrow that leaves

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    QPointer<QLineEdit> m_editor;
    QPersistentModelIndex m_index;
    QString m_originalText;
    bool m_arrowsLeave = false;
    bool m_closed = false;
};
