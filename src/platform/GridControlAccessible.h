#pragma once

// What screen readers see of the table control's own widget: a named group
// around the table view. The control hands its focus to the table view (or
// the cell editor), which is the focused object; the group itself is never
// reported as focused, so a screen reader finds one focused object.

#include <QAccessibleWidget>

class GridControlAccessible : public QAccessibleWidget
{
public:
    explicit GridControlAccessible(QWidget *control);

    QAccessible::State state() const override;
};
