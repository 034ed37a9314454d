#include "CGridCtrl.h"

#include "CGridCell.h"
#include "GridAccessibility.h"
#include "GridController.h"
#include "GridModel.h"
#include "GridTableView.h"

#include <QScrollBar>

class CGridCtrl::Private : public GridController
{
public:
    using GridController::GridController;
};

CGridCtrl::CGridCtrl(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    GridAccessibility::install();
    setFocusProxy(d->view());
}

CGridCtrl::~CGridCtrl() = default;

int CGridCtrl::rowCount() const { return d->model()->gridRows(); }
int CGridCtrl::columnCount() const { return d->model()->gridColumns(); }
void CGridCtrl::setRowCount(int rows) { d->setRowCount(rows); }
void CGridCtrl::setColumnCount(int columns) { d->setColumnCount(columns); }
int CGridCtrl::fixedRowCount() const { return d->model()->fixedRows(); }
int CGridCtrl::fixedColumnCount() const { return d->model()->fixedColumns(); }
void CGridCtrl::setFixedRowCount(int rows) { d->setFixedRowCount(rows); }
void CGridCtrl::setFixedColumnCount(int columns) { d->setFixedColumnCount(columns); }
void CGridCtrl::deleteAllItems() { d->deleteAllItems(); }
void CGridCtrl::setRowSource(const GridRowSource *source) { d->model()->setRowSource(source); }
void CGridCtrl::appendSourcedRows(int count, int height) { d->appendSourcedRows(count, height); }
bool CGridCtrl::isRowSourced(int row) const { return d->model()->isSourced(row); }
void CGridCtrl::removeRow(int row) { d->removeRow(row); }
void CGridCtrl::swapRows(int first, int second) { d->swapRows(first, second); }

std::string CGridCtrl::cellText(int row, int column) const
{
    return d->model()->textAt(row, column);
}

void CGridCtrl::setCellText(int row, int column, const std::string &text)
{
    d->changeCell(row, column, [&text](CGridCell &cell) { cell.text = text; });
}

void CGridCtrl::setCell(int row, int column, const std::string &text, const QColor &background,
                        const QColor &foreground)
{
    d->changeCell(row, column, [&](CGridCell &cell) {
        cell.text = text;
        cell.background = background;
        cell.foreground = foreground;
    });
}

void CGridCtrl::setCellFont(int row, int column, const QFont &font)
{
    d->changeCell(row, column, [&font](CGridCell &cell) { cell.font = font; });
}

unsigned CGridCtrl::cellState(int row, int column) const
{
    return d->model()->cellAt(row, column).state;
}

void CGridCtrl::setCellState(int row, int column, unsigned state)
{
    d->changeCell(row, column, [state](CGridCell &cell) { cell.state = state; });
}

void CGridCtrl::replaceCell(int row, int column, std::unique_ptr<CGridCell> cell)
{
    d->replaceCell(row, column, std::move(cell));
}

void CGridCtrl::setColumnWidth(int column, int pixels) { d->setColumnWidth(column, pixels); }
void CGridCtrl::setWidthBase(int pixels) { d->setWidthBase(pixels); }

void CGridCtrl::setTableName(const QString &name)
{
    setAccessibleName(name);
    d->view()->setAccessibleName(name);
}
void CGridCtrl::setRowHeight(int row, int pixels) { d->setRowHeight(row, pixels); }
int CGridCtrl::columnWidth(int column) const { return d->model()->columnWidth(column); }
int CGridCtrl::rowHeight(int row) const { return d->model()->rowHeight(row); }

void CGridCtrl::setDefaultCellBackground(const QColor &colour) { d->setDefaultCellBackground(colour); }
QColor CGridCtrl::defaultCellBackground() const { return d->defaultCellBackground(); }
void CGridCtrl::setTextDragAndDrop(bool on) { d->setTextDragAndDrop(on); }
void CGridCtrl::setFixedCellSelection(bool on) { d->setFixedCellSelection(on); }
void CGridCtrl::setColumnsCollapsible(bool on) { d->setColumnsCollapsible(on); }

GridCellId CGridCtrl::currentCell() const { return d->currentCell(); }
void CGridCtrl::setCurrentCell(int row, int column) { d->setCurrentCell(row, column); }
void CGridCtrl::editCell(int row, int column) { d->editCell(row, column); }
bool CGridCtrl::isEditing() const { return d->isEditing(); }
QWidget *CGridCtrl::editor() const { return d->editor(); }
void CGridCtrl::discardEditor() { d->discardEditor(); }
void CGridCtrl::setEndEditHandler(EndEditHandler handler) { d->setEndEditHandler(std::move(handler)); }
bool CGridCtrl::runEndEditStep() { return d->runEndEditStep(); }
bool CGridCtrl::isResizing() const { return d->isResizing(); }
void CGridCtrl::moveRow(int from, int to) { d->moveRow(from, to); }

QWidget *CGridCtrl::cellSurface(int row, int column) const { return d->cellSurface(row, column); }
QRect CGridCtrl::cellRect(int row, int column) const { return d->cellRect(row, column); }
QPoint CGridCtrl::cellCentre(int row, int column) const { return d->cellRect(row, column).center(); }

bool CGridCtrl::isCellVisible(int row, int column) const
{
    QWidget *surface = d->cellSurface(row, column);
    const QRect rect = d->cellRect(row, column);
    return surface && surface->isVisible() && !rect.isEmpty() && surface->rect().contains(rect);
}

QScrollBar *CGridCtrl::verticalScrollBar() const { return d->view()->verticalScrollBar(); }
QScrollBar *CGridCtrl::horizontalScrollBar() const { return d->view()->horizontalScrollBar(); }

QSize CGridCtrl::sizeHint() const { return d->view()->sizeHint(); }
QSize CGridCtrl::minimumSizeHint() const { return d->view()->minimumSizeHint(); }
