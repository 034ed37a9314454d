#pragma once

// The fixed row (horizontal) or fixed column (vertical) of the table control,
// shown as a header of the table view. Its thickness is the height of the
// fixed row or the width of the fixed column, and a press on one of its cells
// runs the end-of-edit step first, like a press on any cell.

#include <QHeaderView>

class GridEvents;

class GridHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    GridHeaderView(Qt::Orientation orientation, GridEvents *events, QWidget *parent = nullptr);

    // Height of the fixed row (horizontal) or width of the fixed column.
    void setThickness(int pixels) { m_thickness = pixels; }
    int thickness() const { return m_thickness; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Runs the step for a left press on a cell; false when the press is dropped.
    bool acceptPress(QMouseEvent *event);

    GridEvents *m_events;
    int m_thickness = 0;
    bool m_pressDropped = false;
};
