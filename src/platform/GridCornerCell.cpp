/*
 * Takes over the look and the mouse handling of the table's corner button through an event filter,
 * so an event answered with true never reaches the button. A left press first runs the end-of-edit
 * step, then starts a width drag, or goes on to the button, or is dropped. The press leaves its
 * outcome in m_resizing and m_pressDropped, which decide what the moves and the release after it
 * do.
 */
#include "GridCornerCell.h"

#include "GridEvents.h"
#include "GridTableModel.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include <utility>

GridCornerCell::GridCornerCell(QAbstractButton *button, GridEvents *events)
    : QObject(button)
    , m_button(button)
    , m_events(events)
{
    m_button->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // when the mouse merely passes over the border.
    m_button->setMouseTracking(true);
}

bool GridCornerCell::onBorder(int x) const
{
    constexpr int grip = 4;
    // With a width of 100, x from 96 on counts as the border.
    return x >= m_button->width() - grip;
}

bool GridCornerCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        paint();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(event);
    default:
        return false;
    }
}

bool GridCornerCell::handleMouse(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = mouse->position().toPoint().x();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pressDropped = false;
        m_resizing = false;
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (!m_events->cellPressed()) {
            // The button never saw this press, so the flag keeps the moves and the release that
            // follow from it as well.
            m_pressDropped = true;
            return true;
        }
        if (onBorder(x)) {
            m_resizing = true;
            m_resizeFromX = x;
            m_resizeFromWidth = m_events->fixedColumnWidth();
            return true;
        }
        // With select-all off the press ends here, but the step has already run.
        m_pressDropped = !m_selectsAll;
        return m_pressDropped;
    case QEvent::MouseMove:
        if (m_resizing) {
            // Counted from the press, not from the last move, so rounding or limits applied on the
            // way do not add up: pressed at x 98 with width 100, a move to x 120 asks for 122.
            m_events->resizeFixedColumn(m_resizeFromWidth + x - m_resizeFromX);
            return true;
        }
        if (mouse->buttons() == Qt::NoButton) {
            if (onBorder(x))
                m_button->setCursor(Qt::SplitHCursor);
            else
                m_button->unsetCursor();
        }
        return m_pressDropped;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::RightButton) {
            m_events->rightButtonReleased(m_button, mouse->position().toPoint());
            return true;
        }
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (std::exchange(m_resizing, false))
            return true;
        return std::exchange(m_pressDropped, false);
    default:
        return false;
    }
}

void GridCornerCell::paint()
{
    QStylePainter painter(m_button);
    QStyleOptionHeader option;
    option.initFrom(m_button);
    option.rect = m_button->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.textAlignment = Qt::AlignCenter;
    option.state |= QStyle::State_Raised;
    if (m_button->isDown())
        option.state |= QStyle::State_Sunken;
    if (const GridTableModel *model = m_events->model()) {
        option.text = model->cornerTitle();
        // The corner is drawn as the header cells are.
        const QVariant font = model->headerData(0, Qt::Horizontal, Qt::FontRole);
        if (font.isValid())
            painter.setFont(font.value<QFont>());
    }
    painter.drawControl(QStyle::CE_Header, option);
}
