/*
 * Extends the standard header so that a left press on a section runs the end-of-edit step before
 * the base class sees it. A refused press is remembered in m_pressDropped until the left button is
 * released, so the base class gets no part of that gesture.
 */
#include "GridHeaderView.h"

#include "GridEvents.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

GridHeaderView::GridHeaderView(Qt::Orientation orientation, GridEvents *events, QWidget *parent)
    : QHeaderView(orientation, parent)
    , m_events(events)
{
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
    setSectionsClickable(false);
}

QSize GridHeaderView::sizeHint() const
{
    // Not measured from the texts: the owner sets the size of fixed cells.
    if (orientation() == Qt::Horizontal)
        return QSize(length(), m_thickness);
    return QSize(m_thickness, length());
}

void GridHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    // Beyond the last cell the header shows the table's empty area, not a
    // header of its own.
    const int end = length() - offset();
    QRect empty = viewport()->rect();
    if (orientation() == Qt::Horizontal)
        empty.setLeft(end);
    else
        empty.setTop(end);
    // When the sections reach past the viewport, the start lies beyond the far edge, the rectangle
    // is invalid and nothing is filled.
    if (empty.isValid()) {
        QPainter painter(viewport());
        painter.fillRect(empty, palette().brush(QPalette::Base));
    }
}

bool GridHeaderView::acceptPress(QMouseEvent *event)
{
    m_pressDropped = false;
    // A right press is kept from the base class without setting the flag, since the right button
    // acts on release. Other buttons pass through.
    if (event->button() != Qt::LeftButton)
        return event->button() != Qt::RightButton;
    // The area beyond the last section is no cell: no step.
    if (logicalIndexAt(event->position().toPoint()) < 0)
        return true;
    if (m_events->cellPressed())
        return true;
    m_pressDropped = true;
    return false;
}

void GridHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (!acceptPress(event)) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!acceptPress(event)) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressDropped) {
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_events->rightButtonReleased(viewport(), event->position().toPoint());
        event->accept();
        return;
    }
    // The button is tested first, so releasing another button does not clear the flag of a dropped
    // left press.
    if (event->button() == Qt::LeftButton && std::exchange(m_pressDropped, false)) {
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}
