#pragma once

#include <QKeyCombination>
#include <QObject>

class QWidget;

// Takes the editing keys of the main window's accelerator table (undo, cut,
// copy, paste and their older forms, F6 and Shift+F6) and does nothing with
// them, in every widget of one window, an open table cell editor included.
// It is installed on the application, because a line edit claims these keys
// before any shortcut of its window sees them.
class TakenKeyFilter : public QObject
{
    Q_OBJECT

public:
    // Acts on the widgets whose window is `window`.
    explicit TakenKeyFilter(QWidget *window);
    ~TakenKeyFilter() override;

    static bool isTaken(QKeyCombination keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
