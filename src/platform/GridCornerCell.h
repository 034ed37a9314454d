#pragma once

// Cell (0, 0) of the table control, where its header row and number column
// meet, drawn on the table view's corner button: the model's corner title in
// the header style,
// and a press that runs the end-of-edit step before the button selects all
// cells (or does nothing when fixed-cell selection is off). Its right border
// can be dragged to change the width of the fixed column.

#include <QObject>

class GridEvents;
class QAbstractButton;

class GridCornerCell : public QObject
{
    Q_OBJECT

public:
    GridCornerCell(QAbstractButton *button, GridEvents *events);

    QAbstractButton *button() const { return m_button; }
    void setSelectsAll(bool on) { m_selectsAll = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint();
    // True when the event is taken away from the button.
    bool handleMouse(QEvent *event);

    QAbstractButton *m_button;
    GridEvents *m_events;
    bool onBorder(int x) const;

    bool m_selectsAll = false;
    bool m_pressDropped = false;
    bool m_resizing = false;
    int m_resizeFromX = 0;
    int m_resizeFromWidth = 0;
};
