#pragma once

// Ctrl+Tab and Ctrl+Shift+Tab move the focus between the code tree and the
// table. Tab itself belongs to the table, which moves between its cells with
// it, so these are the keys that leave it, from any state of the table: an
// open cell editor loses the focus as it does on a click elsewhere, and the
// table's end-of-edit step runs. A table entered with no current cell gets
// its first cell on screen as the current one, so the user sees where the
// focus is.

#include <QObject>

class CGridCtrl;
class QWidget;

class PaneFocusKeys : public QObject
{
    Q_OBJECT

public:
    // Keys of `host` and its children; `tree` and `table` are the two panes.
    PaneFocusKeys(QWidget *host, QWidget *tree, CGridCtrl *table);

private:
    void switchPane();
    void showWhereTheFocusIs();

    QWidget *m_tree;
    CGridCtrl *m_table;
};
