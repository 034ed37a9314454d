#pragma once

// The scrolling part of the table control: a table view that asks the control
// (GridEvents) before a press, a scroll or a keyboard move to another row is
// acted upon, and that leaves editing and dragging of cell text to it.

#include <QPersistentModelIndex>
#include <QTableView>

class GridEvents;

class GridTableView : public QTableView
{
    Q_OBJECT

public:
    explicit GridTableView(GridEvents *events, QWidget *parent = nullptr);

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString &) override {}

    // Acts on a navigation key as the table does (a key that ended an editor
    // and is passed on).
    void navigateByKey(QKeyEvent *event);
    // Lays the table out now: a pending item layout, or the headers and
    // scroll bars after the fixed row or column changed its size.
    void layOutNow();
    void refreshGeometries() { updateGeometries(); }
    // The scroll bars are about to move by a scroll the end-of-edit step has
    // already run for.
    void expectAnnouncedScroll() { m_announcedScroll = true; }
    void forgetAnnouncedScroll() { m_announcedScroll = false; }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool isOwnScroll() const;
    bool wouldScrollTo(const QModelIndex &index, ScrollHint hint);
    bool acceptsDrop(const QDropEvent *event, QModelIndex *target) const;
    QModelIndex acceptedPress(QMouseEvent *event);
    void pressWithoutDelayedScroll(QMouseEvent *event);

    GridEvents *m_events;
    // Steps that have run for the scrolls about to come (a keyboard move, a
    // scroll to a cell): no further step for them.
    int m_stepsForScroll = 0;
    bool m_inKeyMove = false;
    bool m_focusArriving = false;
    bool m_announcedScroll = false;
    bool m_pressDropped = false;
    QPersistentModelIndex m_editOnRelease;
};
