/*
 * Clears the focused flag from the widget's usual accessible state, under a grouping role.
 */
#include "GridControlAccessible.h"

GridControlAccessible::GridControlAccessible(QWidget *control) : QAccessibleWidget(control, QAccessible::Grouping) {}

QAccessible::State GridControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    return state;
}
