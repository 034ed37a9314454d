#include "GridTableView.h"

#include "CGridCell.h"
#include "GridEvents.h"
#include "GridTableModel.h"
#include "GridTextDrag.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <utility>

GridTableView::GridTableView(GridEvents *events, QWidget *parent)
    : QTableView(parent)
    , m_events(events)
{
    // Editing is the control's own (GridEvents::startEdit), not the view's.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(false);
}

void GridTableView::navigateByKey(QKeyEvent *event)
{
    // A step that the move runs covers the scrolls of the whole move.
    const int stepsBefore = m_stepsForScroll;
    m_inKeyMove = true;
    QTableView::keyPressEvent(event);
    m_inKeyMove = false;
    m_stepsForScroll = stepsBefore;
}

void GridTableView::layOutNow()
{
    m_events->beginOwnScroll();
    executeDelayedItemsLayout();
    m_events->endOwnScroll();
}

bool GridTableView::isOwnScroll() const
{
    return m_events->isOwnScroll();
}

// Where a scroll to `index` would take the scroll bars, found by scrolling
// with their signals blocked and putting them back.
bool GridTableView::wouldScrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return false;
    layOutNow();
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    const int oldHorizontal = horizontal->value();
    const int oldVertical = vertical->value();
    const QSignalBlocker blockHorizontal(horizontal);
    const QSignalBlocker blockVertical(vertical);
    QTableView::scrollTo(index, hint);
    const bool moves = horizontal->value() != oldHorizontal || vertical->value() != oldVertical;
    horizontal->setValue(oldHorizontal);
    vertical->setValue(oldVertical);
    return moves;
}

void GridTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_stepsForScroll > 0 || m_announcedScroll || isOwnScroll()
        || !wouldScrollTo(index, hint)) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const QPersistentModelIndex target(index);
    m_events->userStep();
    if (!target.isValid())
        return;
    ++m_stepsForScroll;
    QTableView::scrollTo(target, hint);
    --m_stepsForScroll;
}

void GridTableView::scrollContentsBy(int dx, int dy)
{
    // Scroll bar actions, the wheel, keyboard moves and edits have run the
    // step before the scroll bars moved; this catches any other cause.
    if (m_stepsForScroll == 0 && !m_announcedScroll && !isOwnScroll())
        m_events->userStep();
    QTableView::scrollContentsBy(dx, dy);
    m_events->cellsMoved();
}

void GridTableView::updateGeometries()
{
    m_events->beginOwnScroll();
    QTableView::updateGeometries();
    m_events->endOwnScroll();
    m_events->cellsMoved();
}

QModelIndex GridTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (m_focusArriving)
        return {};
    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!m_inKeyMove)
        return target;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !target.isValid() || target == current)
        return target;
    // A move to another row, or one that scrolls, runs the end-of-edit step
    // first; a rejection keeps the current cell.
    if (target.row() == current.row() && !wouldScrollTo(target, EnsureVisible))
        return target;
    const QPersistentModelIndex kept(target);
    const bool accepted = m_events->userStep();
    ++m_stepsForScroll;
    if (!accepted || !kept.isValid())
        return currentIndex();
    return kept;
}

// An item view that takes the focus without a current index makes its first
// cell current. Here a cell becomes current only when the user clicks it or
// moves to it by key, or when the owner says so: after a rebuild, the focus
// alone chooses nothing, and the end-of-edit step has nothing to report.
void GridTableView::focusInEvent(QFocusEvent *event)
{
    m_focusArriving = true;
    QTableView::focusInEvent(event);
    m_focusArriving = false;
}

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    if (m_events->isEditing()) {
        // A key the open editor left alone: it must not move the table.
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event->key()) {
    case Qt::Key_Menu:
        m_events->menuKeyPressed();
        event->accept();
        return;
    case Qt::Key_F10:
        if (event->modifiers() == Qt::ShiftModifier) {
            m_events->menuKeyPressed();
            event->accept();
            return;
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) {
            if (current.isValid())
                m_events->startEdit(current, GridEvents::EditStart::Click, {});
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (plain) {
            if (current.isValid())
                m_events->clearCell(current);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves between cells and never out of the table.
        navigateByKey(event);
        event->accept();
        return;
    default:
        if (plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            if (current.isValid())
                m_events->startEdit(current, GridEvents::EditStart::Typed, event->text());
            event->accept();
            return;
        }
        break;
    }
    navigateByKey(event);
}

void GridTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = acceptedPress(event);
    if (!index.isValid())
        return;
    const bool onCurrent = index == currentIndex() && !m_events->isEditing()
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    pressWithoutDelayedScroll(event);
    if (onCurrent)
        m_editOnRelease = index;
}

// The cell a left-button press acts on, once the end-of-edit step has
// accepted it. An invalid index means the press is dropped (and accepted):
// another button, a press beyond the last row or column, a rejected step,
// or a table that the step changed so that no cell is under the mouse.
QModelIndex GridTableView::acceptedPress(QMouseEvent *event)
{
    m_pressDropped = false;
    m_editOnRelease = QPersistentModelIndex();
    QModelIndex index;
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()
        && m_events->cellPressed())
        index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        m_pressDropped = event->button() == Qt::LeftButton;
        event->accept();
    }
    return index;
}

// The table view would scroll a partly shown cell into view a moment after
// the press, when the user may be typing into it already; the cell comes into
// view when its edit begins instead.
void GridTableView::pressWithoutDelayedScroll(QMouseEvent *event)
{
    setAutoScroll(false);
    QTableView::mousePressEvent(event);
    setAutoScroll(true);
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = acceptedPress(event);
    if (!index.isValid())
        return;
    if (index != currentIndex())
        pressWithoutDelayedScroll(event);
    if (index == currentIndex())
        m_events->startEdit(index, GridEvents::EditStart::Click, {});
}

void GridTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressDropped) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void GridTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_events->rightButtonReleased(viewport(), event->position().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (std::exchange(m_pressDropped, false)) {
        event->accept();
        return;
    }
    const QPersistentModelIndex edit = std::exchange(m_editOnRelease, QPersistentModelIndex());
    QTableView::mouseReleaseEvent(event);
    // A click on the cell that was current already opens its editor.
    if (edit.isValid() && edit == indexAt(event->position().toPoint()) && edit == currentIndex()
        && !m_events->isEditing())
        m_events->startEdit(edit, GridEvents::EditStart::Click, {});
}

void GridTableView::startDrag(Qt::DropActions)
{
    m_editOnRelease = QPersistentModelIndex();
    const GridTableModel *model = m_events->model();
    const QModelIndex source = currentIndex();
    if (!model || !source.isValid())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(GridTextDrag::mimeDataFor(model->cellBytes(source)));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool GridTableView::acceptsDrop(const QDropEvent *event, QModelIndex *target) const
{
    if (!GridTextDrag::carriesText(event->mimeData()))
        return false;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return false;
    *target = index;
    return true;
}

void GridTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (GridTextDrag::carriesText(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void GridTableView::dragMoveEvent(QDragMoveEvent *event)
{
    QModelIndex target;
    if (acceptsDrop(event, &target)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void GridTableView::dropEvent(QDropEvent *event)
{
    QModelIndex target;
    if (!acceptsDrop(event, &target)) {
        event->ignore();
        return;
    }
    if (!m_events->dropText(target, GridTextDrag::bytesOf(event->mimeData()))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
