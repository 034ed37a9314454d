#include "PaneFocusKeys.h"

#include "CGridCtrl.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

PaneFocusKeys::PaneFocusKeys(QWidget *host, QWidget *tree, CGridCtrl *table)
    : QObject(host), m_tree(tree), m_table(table)
{
    // With two panes both directions lead to the other one. Shift+Tab comes
    // as Backtab on some systems and as Tab with Shift on others.
    const QKeySequence keys[] = {
        QKeySequence(Qt::CTRL | Qt::Key_Tab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
    };
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, host);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &PaneFocusKeys::switchPane);
    }
}

void PaneFocusKeys::switchPane()
{
    QWidget *focus = QApplication::focusWidget();
    const bool inTable = focus && (focus == m_table || m_table->isAncestorOf(focus));
    if (!inTable) {
        m_table->setFocus(Qt::TabFocusReason);
        showWhereTheFocusIs();
        return;
    }
    // As a click on the tree: the edit is committed, or turned down and the
    // focus stays with the editor open again.
    if (m_table->runEndEditStep())
        m_tree->setFocus(Qt::TabFocusReason);
}

void PaneFocusKeys::showWhereTheFocusIs()
{
    // A table with no current cell shows nothing of the focus, so the first
    // cell on screen becomes current, as if the user had clicked it.
    if (m_table->currentCell().isValid())
        return;
    const int column = m_table->fixedColumnCount();
    for (int row = m_table->fixedRowCount(); row < m_table->rowCount(); ++row) {
        if (m_table->isCellVisible(row, column)) {
            m_table->setCurrentCell(row, column);
            return;
        }
    }
}
