#pragma once

// Cell (0, 0) of a table control with a fixed row and a fixed column, drawn
// on the table view's corner button: the cell's text in the fixed-cell style,
// and a press that runs the end-of-edit step before the button selects all
// cells (or does nothing when fixed-cell selection is off). Its right border
// can be dragged to change the width of the fixed column.

#include <QObject>

class GridEvents;
class GridModel;
class QAbstractButton;

class GridCornerCell : public QObject
{
    Q_OBJECT

public:
    GridCornerCell(QAbstractButton *button, GridModel *model, GridEvents *events);

    QAbstractButton *button() const { return m_button; }
    void setSelectsAll(bool on) { m_selectsAll = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint();
    // True when the event is taken away from the button.
    bool handleMouse(QEvent *event);

    QAbstractButton *m_button;
    GridModel *m_model;
    GridEvents *m_events;
    bool onBorder(int x) const;

    bool m_selectsAll = false;
    bool m_pressDropped = false;
    bool m_resizing = false;
    int m_resizeFromX = 0;
    int m_resizeFromWidth = 0;
};
