/*
 * Gives the table's owner one widget to talk to and passes nearly every call on to the controller
 * behind `d`, with row and column numbers unchanged. The controller supplies the model, the view
 * and the cell geometry. The few methods that do more combine its answers, as isCellVisible does,
 * or keep the control and its view in step, as setTableName does.
 */
#include "CGridCtrl.h"

#include "GridAccessibility.h"
#include "GridController.h"
#include "GridTableModel.h"
#include "GridTableView.h"

#include <QScrollBar>

class CGridCtrl::Private : public GridController
{
public:
    using GridController::GridController;
};

// `d` is not set until the controller's constructor returns, so nothing that runs inside it may
// call this control's forwarding methods.
CGridCtrl::CGridCtrl(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    GridAccessibility::install();
    // Focus given to the control goes to the view.
    setFocusProxy(d->view());
}

// Defined here because unique_ptr needs the complete Private to delete it. The controller goes
// before the QWidget base, which then deletes the child widgets still left.
CGridCtrl::~CGridCtrl() = default;

void CGridCtrl::setModel(GridTableModel *model) { d->setModel(model); }
GridTableModel *CGridCtrl::model() const { return d->model(); }
int CGridCtrl::rowCount() const { return d->rowCount(); }
int CGridCtrl::columnCount() const { return d->columnCount(); }
int CGridCtrl::fixedRowCount() const { return d->model() ? 1 : 0; }
int CGridCtrl::fixedColumnCount() const { return d->model() ? 1 : 0; }
std::string CGridCtrl::cellText(int row, int column) const { return d->cellText(row, column); }
bool CGridCtrl::isCellEditable(int row, int column) const { return d->isEditable(row, column); }

void CGridCtrl::setColumnWidth(int column, int pixels) { d->setColumnWidth(column, pixels); }
void CGridCtrl::setRowHeights(int pixels) { d->setRowHeights(pixels); }
int CGridCtrl::columnWidth(int column) const { return d->columnWidth(column); }
int CGridCtrl::rowHeight(int row) const { return d->rowHeight(row); }
void CGridCtrl::setWidthBase(int pixels) { d->setWidthBase(pixels); }

void CGridCtrl::setTableName(const QString &name)
{
    setAccessibleName(name);
    // The view holds the focus, so naming the control alone would leave the focused widget without
    // this name.
    d->view()->setAccessibleName(name);
}

void CGridCtrl::setDefaultCellBackground(const QColor &colour) { d->setDefaultCellBackground(colour); }
QColor CGridCtrl::defaultCellBackground() const { return d->defaultCellBackground(); }
void CGridCtrl::setTextDragAndDrop(bool on) { d->setTextDragAndDrop(on); }
void CGridCtrl::setFixedCellSelection(bool on) { d->setFixedCellSelection(on); }
void CGridCtrl::setColumnsCollapsible(bool on) { d->setColumnsCollapsible(on); }

GridCellId CGridCtrl::currentCell() const { return d->currentCell(); }
void CGridCtrl::setCurrentCell(int row, int column) { d->setCurrentCell(row, column); }
void CGridCtrl::showCurrentCell() { d->showCurrentCell(); }
void CGridCtrl::editCell(int row, int column) { d->editCell(row, column); }
bool CGridCtrl::isEditing() const { return d->isEditing(); }
QWidget *CGridCtrl::editor() const { return d->editor(); }
void CGridCtrl::discardEditor() { d->discardEditor(); }
void CGridCtrl::setEndEditHandler(EndEditHandler handler) { d->setEndEditHandler(std::move(handler)); }
bool CGridCtrl::runEndEditStep() { return d->runEndEditStep(); }
bool CGridCtrl::isResizing() const { return d->isResizing(); }

QWidget *CGridCtrl::cellSurface(int row, int column) const { return d->cellSurface(row, column); }
QRect CGridCtrl::cellRect(int row, int column) const { return d->cellRect(row, column); }
// Whole pixels, rounded down: a cell at x 10 that is 20 wide ends at 29, and its centre is 19.
QPoint CGridCtrl::cellCentre(int row, int column) const { return d->cellRect(row, column).center(); }

bool CGridCtrl::isCellVisible(int row, int column) const
{
    QWidget *surface = d->cellSurface(row, column);
    const QRect rect = d->cellRect(row, column);
    // The whole cell must lie inside its surface: in a viewport 200 high, a cell 20 high at y 190
    // ends at 209 and does not count as visible. The null test comes first, and an empty
    // rectangle, such as a zero-width column's, is never visible.
    return surface && surface->isVisible() && !rect.isEmpty() && surface->rect().contains(rect);
}

QScrollBar *CGridCtrl::verticalScrollBar() const { return d->view()->verticalScrollBar(); }
QScrollBar *CGridCtrl::horizontalScrollBar() const { return d->view()->horizontalScrollBar(); }

// The view's hint is passed on as it is, with nothing added for the control around it.
QSize CGridCtrl::sizeHint() const { return d->view()->sizeHint(); }
QSize CGridCtrl::minimumSizeHint() const { return d->view()->minimumSizeHint(); }
