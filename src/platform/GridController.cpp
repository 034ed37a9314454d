#include "GridController.h"

#include "CGridCell.h"
#include "CInPlaceEdit.h"
#include "GridCornerCell.h"
#include "GridHeaderView.h"
#include "GridTableView.h"
#include "TextCodec.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <utility>

class GridController::OwnScroll
{
public:
    explicit OwnScroll(GridController &controller)
        : m_controller(controller)
    {
        ++m_controller.m_ownScroll;
    }
    ~OwnScroll() { --m_controller.m_ownScroll; }
    OwnScroll(const OwnScroll &) = delete;
    OwnScroll &operator=(const OwnScroll &) = delete;

private:
    GridController &m_controller;
};

GridController::GridController(CGridCtrl *owner)
    : m_owner(owner)
    , m_model(new GridModel(this))
{
    m_view = new GridTableView(m_model, this, owner);
    m_horizontalHeader = new GridHeaderView(Qt::Horizontal, this, m_view);
    m_verticalHeader = new GridHeaderView(Qt::Vertical, this, m_view);
    m_view->setHorizontalHeader(m_horizontalHeader);
    m_view->setVerticalHeader(m_verticalHeader);
    m_horizontalHeader->setDefaultSectionSize(GridModel::DefaultColumnWidth);
    m_verticalHeader->setDefaultSectionSize(GridModel::DefaultRowHeight);
    m_horizontalHeader->hide();
    m_verticalHeader->hide();

    // The corner button of the table view shows cell (0, 0).
    if (auto *corner = m_view->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        m_corner = new GridCornerCell(corner, m_model, this);
    }

    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, m_defaultBackground);
    m_view->setPalette(palette);

    connect(m_model, &GridModel::cornerChanged, this, [this] {
        if (m_corner)
            m_corner->button()->update();
    });
    connect(m_model, &GridModel::fixedCellsChanged, this, [this](Qt::Orientation header) {
        (header == Qt::Horizontal ? m_horizontalHeader : m_verticalHeader)->viewport()->update();
    });
    // Widths and heights the user drags with the mouse.
    connect(m_horizontalHeader, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!m_resetting) {
            const int column = section + m_model->fixedColumns();
            m_model->storeColumnWidth(column, std::max(0, size - extraWidth(column)));
        }
        cellsMoved();
    });
    connect(m_verticalHeader, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!m_resetting)
            m_model->storeRowHeight(section + m_model->fixedRows(), size);
        cellsMoved();
    });
    // A scroll bar action (arrow, page, drag, wheel) runs the step before the
    // scroll bar's value changes.
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int) {
            if (bar->sliderPosition() == bar->value() || isOwnScroll())
                return;
            userStep();
            m_view->expectAnnouncedScroll();
        });
        connect(bar, &QAbstractSlider::valueChanged, m_view, &GridTableView::forgetAnnouncedScroll);
    }

    m_view->setGeometry(owner->rect());
    owner->installEventFilter(this);
}

GridController::~GridController()
{
    m_owner->removeEventFilter(this);
    delete std::exchange(m_edit, nullptr);
    delete m_view;
}

bool GridController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Resize)
        ownerResized();
    return false;
}

// --- structure ---------------------------------------------------------------

void GridController::setRowCount(int rows)
{
    OwnScroll own(*this);
    m_model->setGridRows(rows);
    updateHeaderVisibility();
    if (m_edit && !m_edit->index().isValid())
        closeEditor(false);
}

void GridController::setColumnCount(int columns)
{
    OwnScroll own(*this);
    m_model->setGridColumns(columns);
    updateHeaderVisibility();
    if (m_edit && !m_edit->index().isValid())
        closeEditor(false);
}

void GridController::appendSourcedRows(int count, int height)
{
    OwnScroll own(*this);
    m_model->appendSourcedRows(count, height);
    syncRowHeights(m_model->gridRows() - count);
    updateHeaderVisibility();
}

void GridController::removeRow(int row)
{
    if (m_edit && m_model->cellFor(m_edit->index()).row == row)
        closeEditor(false);
    OwnScroll own(*this);
    m_model->removeRow(row);
    updateHeaderVisibility();
    cellsMoved();
}

void GridController::swapRows(int first, int second)
{
    OwnScroll own(*this);
    m_model->swapRows(first, second);
    cellsMoved();
}

void GridController::moveRow(int from, int to)
{
    OwnScroll own(*this);
    m_model->moveRowTo(from, to);
    cellsMoved();
}

void GridController::setFixedRowCount(int rows)
{
    closeEditor(false);
    OwnScroll own(*this);
    m_resetting = true;
    m_model->setFixedRows(rows);
    m_resetting = false;
    syncHeaders();
}

void GridController::setFixedColumnCount(int columns)
{
    closeEditor(false);
    OwnScroll own(*this);
    m_resetting = true;
    m_model->setFixedColumns(columns);
    m_resetting = false;
    syncHeaders();
}

void GridController::deleteAllItems()
{
    // The editor goes without storing its text anywhere.
    closeEditor(false);
    OwnScroll own(*this);
    m_resetting = true;
    m_model->clearAll();
    m_resetting = false;
    syncHeaders();
}

// Rows from `firstRow` on whose height differs from the header's default get it.
void GridController::syncRowHeights(int firstRow)
{
    const QScopedValueRollback<bool> resetting(m_resetting, true);
    const int fixedRows = m_model->fixedRows();
    for (int row = std::max(firstRow, fixedRows); row < m_model->gridRows(); ++row) {
        const int height = m_model->rowHeight(row);
        if (height != GridModel::DefaultRowHeight)
            m_verticalHeader->resizeSection(row - fixedRows, height);
    }
}

// After a model reset every header section has its default size again.
void GridController::syncHeaders()
{
    m_resetting = true;
    const int fixedColumns = m_model->fixedColumns();
    for (int column = fixedColumns; column < m_model->gridColumns(); ++column) {
        const int width = shownColumnWidth(column);
        if (width != GridModel::DefaultColumnWidth)
            m_horizontalHeader->resizeSection(column - fixedColumns, width);
    }
    m_resetting = false;
    syncRowHeights(0);
    updateHeaderVisibility(true);
}

void GridController::updateHeaderVisibility(bool force)
{
    const bool rowShown = m_model->fixedRows() > 0 && m_model->gridRows() > 0;
    const bool columnShown = m_model->fixedColumns() > 0 && m_model->gridColumns() > 0;
    const int rowThickness = rowShown ? m_model->rowHeight(0) : 0;
    const int columnThickness = columnShown ? m_model->columnWidth(0) : 0;
    if (!force && rowShown == !m_horizontalHeader->isHidden() && columnShown == !m_verticalHeader->isHidden()
        && rowThickness == m_horizontalHeader->thickness()
        && columnThickness == m_verticalHeader->thickness())
        return;
    OwnScroll own(*this);
    m_horizontalHeader->setThickness(rowThickness);
    m_verticalHeader->setThickness(columnThickness);
    m_horizontalHeader->setHidden(!rowShown);
    m_verticalHeader->setHidden(!columnShown);
    m_view->refreshGeometries();
}

// --- cells -------------------------------------------------------------------

void GridController::replaceCell(int row, int column, std::unique_ptr<CGridCell> cell)
{
    m_model->replaceCell(row, column, std::move(cell));
}

void GridController::setColumnWidth(int column, int pixels)
{
    pixels = std::max(pixels, 0);
    if (column < 0 || column >= m_model->gridColumns() || m_model->columnWidth(column) == pixels)
        return;
    OwnScroll own(*this);
    m_model->storeColumnWidth(column, pixels);
    if (column < m_model->fixedColumns())
        updateHeaderVisibility();
    else
        m_horizontalHeader->resizeSection(column - m_model->fixedColumns(), shownColumnWidth(column));
}

void GridController::setWidthBase(int pixels)
{
    m_widthBase = std::max(pixels, 0);
    showLastColumnWidth();
}

int GridController::extraWidth(int column) const
{
    const int last = m_model->gridColumns() - 1;
    if (m_widthBase == 0 || column != last || column < m_model->fixedColumns())
        return 0;
    return std::max(0, m_owner->width() - m_widthBase);
}

int GridController::shownColumnWidth(int column) const
{
    return m_model->columnWidth(column) + extraWidth(column);
}

void GridController::showLastColumnWidth()
{
    const int last = m_model->gridColumns() - 1;
    const int fixedColumns = m_model->fixedColumns();
    if (last < fixedColumns)
        return;
    const QScopedValueRollback<bool> resetting(m_resetting, true);
    OwnScroll own(*this);
    m_horizontalHeader->resizeSection(last - fixedColumns, shownColumnWidth(last));
}

void GridController::setRowHeight(int row, int pixels)
{
    pixels = std::max(pixels, 0);
    // A height the row has already costs nothing: building a long table sets
    // every row to the height it was born with.
    if (row < 0 || row >= m_model->gridRows() || m_model->rowHeight(row) == pixels)
        return;
    OwnScroll own(*this);
    m_model->storeRowHeight(row, pixels);
    if (row < m_model->fixedRows())
        updateHeaderVisibility();
    else
        m_verticalHeader->resizeSection(row - m_model->fixedRows(), pixels);
}

// --- settings ----------------------------------------------------------------

void GridController::setDefaultCellBackground(const QColor &colour)
{
    m_defaultBackground = colour;
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, colour);
    m_view->setPalette(palette);
}

void GridController::setTextDragAndDrop(bool on)
{
    m_model->setDragAndDrop(on);
    m_view->setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    m_view->setDefaultDropAction(Qt::CopyAction);
}

void GridController::setFixedCellSelection(bool on)
{
    m_horizontalHeader->setSectionsClickable(on);
    m_verticalHeader->setSectionsClickable(on);
    if (m_corner)
        m_corner->setSelectsAll(on);
}

void GridController::setColumnsCollapsible(bool on)
{
    // -1 gives back the style's minimum.
    m_horizontalHeader->setMinimumSectionSize(on ? 0 : -1);
}

// --- current cell and editing ------------------------------------------------

GridCellId GridController::currentCell() const
{
    return m_model->cellFor(m_view->currentIndex());
}

void GridController::setCurrentCell(int row, int column)
{
    OwnScroll own(*this);
    const QPersistentModelIndex index = m_model->indexFor(row, column);
    if (!index.isValid() && (row >= 0 || column >= 0))
        return;  // fixed cells and cells that do not exist cannot be current
    if (m_edit && m_edit->index() != index)
        commitEditor();
    if (!index.isValid()) {
        m_view->selectionModel()->clearCurrentIndex();
        m_view->selectionModel()->clearSelection();
        return;
    }
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void GridController::editCell(int row, int column)
{
    if (!m_model->isEditable(row, column))
        return;
    OwnScroll own(*this);
    const QPersistentModelIndex index = m_model->indexFor(row, column);
    commitEditor();
    if (!index.isValid())
        return;
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
    const GridCellId cell = m_model->cellFor(index);
    QLineEdit *lineEdit = m_model->cellAt(cell.row, cell.column).createEditor(m_view->viewport());
    lineEdit->setText(TextCodec::toScreen(m_model->textAt(cell.row, cell.column)));
    openEditor(lineEdit, index, false);
}

void GridController::startEdit(const QModelIndex &index, EditStart how, const QString &typed)
{
    const GridCellId cell = m_model->cellFor(index);
    if (m_edit || !cell.isValid() || !m_model->isEditable(cell.row, cell.column))
        return;
    std::unique_ptr<QLineEdit> lineEdit(m_model->cellAt(cell.row, cell.column).createEditor(nullptr));
    if (how == EditStart::Typed) {
        // The typed text goes through the cell's editor, which may refuse it
        // (a letter in a numeric cell): then no edit begins.
        lineEdit->insert(typed);
        if (lineEdit->text().isEmpty())
            return;
    } else {
        lineEdit->setText(TextCodec::toScreen(m_model->textAt(cell.row, cell.column)));
    }
    // Bringing the cell into view is a scroll: the step may run first, and
    // its receiver may take over (another editor, another current cell).
    const QPersistentModelIndex kept(index);
    m_view->scrollTo(index);
    if (!kept.isValid() || m_edit || m_view->currentIndex() != kept)
        return;
    lineEdit->setParent(m_view->viewport());
    openEditor(lineEdit.release(), kept, how == EditStart::Typed);
}

void GridController::openEditor(QLineEdit *lineEdit, const QModelIndex &index, bool arrowsLeave)
{
    const GridCellId id = m_model->cellFor(index);
    const CGridCell &cell = m_model->cellAt(id.row, id.column);
    applyPalette(lineEdit, cell);
    // Screen readers name the editor after its column.
    if (m_model->fixedRows() > 0)
        lineEdit->setAccessibleName(TextCodec::toScreen(m_model->textAt(0, id.column)));
    auto *edit = new CInPlaceEdit(lineEdit, index, TextCodec::toScreen(m_model->textAt(id.row, id.column)),
                                  arrowsLeave);
    connect(edit, &CInPlaceEdit::committed, this, &GridController::commitEditor);
    connect(edit, &CInPlaceEdit::cancelled, this, [this] { closeEditor(false); });
    connect(edit, &CInPlaceEdit::left, this, &GridController::leaveEditor);
    m_edit = edit;
    m_owner->setFocusProxy(lineEdit);
    edit->open(m_view->visualRect(index));
}

void GridController::applyPalette(QLineEdit *lineEdit, const CGridCell &cell) const
{
    if (cell.font)
        lineEdit->setFont(*cell.font);
    else
        lineEdit->setFont(m_view->font());
    QPalette palette = lineEdit->palette();
    palette.setColor(QPalette::Base, cell.background.value_or(m_defaultBackground));
    if (cell.foreground)
        palette.setColor(QPalette::Text, *cell.foreground);
    lineEdit->setPalette(palette);
}

bool GridController::isEditing() const
{
    return m_edit != nullptr;
}

QWidget *GridController::editor() const
{
    return m_edit ? m_edit->lineEdit() : nullptr;
}

void GridController::discardEditor()
{
    closeEditor(false);
}

void GridController::commitEditor()
{
    closeEditor(true);
}

void GridController::closeEditor(bool store)
{
    if (!m_edit)
        return;
    CInPlaceEdit *edit = std::exchange(m_edit, nullptr);
    m_owner->setFocusProxy(m_view);
    const QPersistentModelIndex index = edit->index();
    const bool changed = edit->isTextChanged();
    const QString text = edit->text();
    edit->close(m_view);
    // A text the user did not change keeps its exact bytes. A character
    // the list's encoding cannot hold stores nothing: the end-of-edit step
    // that follows reports it.
    if (store && changed && index.isValid()) {
        TextCodec::Encoded encoded = TextCodec::encode(text);
        if (encoded.refused)
            m_refused = RefusedText{index, text, encoded.refusal};
        else
            storeByUser(m_model->cellFor(index), encoded.bytes);
    }
}

void GridController::leaveEditor(int key, Qt::KeyboardModifiers modifiers)
{
    commitEditor();
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    m_view->navigateByKey(&event);
}

void GridController::clearCell(const QModelIndex &index)
{
    const GridCellId cell = m_model->cellFor(index);
    if (m_model->isEditable(cell.row, cell.column))
        storeByUser(cell, std::string());
}

// A drop acts on its cell as a press does: the end-of-edit step first (a
// rejection refuses the drop), and the cell becomes current, so that the
// next step reports the row that took the text. A text the cell's editor
// would refuse (a letter in a numeric cell) is refused here as well.
bool GridController::dropText(const QModelIndex &index, const TextCodec::Encoded &dropped)
{
    const QPersistentModelIndex target(index);
    const GridCellId cell = m_model->cellFor(index);
    if (!m_model->isEditable(cell.row, cell.column))
        return false;
    if (dropped.refused) {
        if (cellPressed() && target.isValid())
            emit m_owner->textRefused(cell.row, cell.column, QString(), dropped.refusal);
        return false;
    }
    const std::string &bytes = dropped.bytes;
    const QString screenText = TextCodec::toScreen(bytes);
    const std::unique_ptr<QLineEdit> probe(m_model->cellAt(cell.row, cell.column).createEditor(nullptr));
    probe->insert(screenText);
    if (probe->text() != screenText || !cellPressed() || !target.isValid())
        return false;
    storeByUser(m_model->cellFor(target), bytes);
    if (!target.isValid())
        return true;
    OwnScroll own(*this);
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    return true;
}

// A text the user gave a cell: stored, then announced when it differs from
// the old one.
void GridController::storeByUser(const GridCellId &cell, const std::string &bytes)
{
    CGridCell *target = m_model->writableCell(cell.row, cell.column);
    if (!target || target->text == bytes)
        return;
    target->text = bytes;
    m_model->cellChanged(cell.row, cell.column);
    emit m_owner->cellEdited(cell.row, cell.column);
}

void GridController::cellsMoved()
{
    if (!m_edit)
        return;
    if (!m_edit->index().isValid()) {
        closeEditor(false);
        return;
    }
    m_edit->place(m_view->visualRect(m_edit->index()));
}

// --- the end-of-edit step ----------------------------------------------------

bool GridController::runEndEditStep()
{
    if (m_inStep || !currentCell().isValid())
        return true;
    const QScopedValueRollback<bool> inStep(m_inStep, true);
    commitEditor();
    if (m_refused) {
        const RefusedText refused = *std::exchange(m_refused, std::nullopt);
        if (refused.index.isValid()) {
            const GridCellId cell = m_model->cellFor(refused.index);
            emit m_owner->textRefused(cell.row, cell.column, refused.text, refused.reason);
            emit m_owner->endEditAnswered(cell.row, cell.column, false);
            return false;
        }
    }
    const GridCellId cell = currentCell();
    if (!cell.isValid())
        return true;
    const bool accepted = !m_endEditHandler || m_endEditHandler(cell);
    emit m_owner->endEditAnswered(cell.row, cell.column, accepted);
    return accepted;
}

bool GridController::isOwnScroll() const
{
    return m_ownScroll > 0 || m_inStep;
}

bool GridController::userStep()
{
    if (isOwnScroll())
        return true;
    return runEndEditStep();
}

bool GridController::cellPressed()
{
    if (m_inStep)
        return true;
    m_view->setFocus(Qt::MouseFocusReason);
    // Taking the focus ends an open editor; so does this where the window is
    // not active and no focus change reaches the editor.
    commitEditor();
    return runEndEditStep();
}

void GridController::rightButtonReleased(QWidget *surface, const QPoint &position)
{
    // A refused edit has been reported; no menu comes on top of its message.
    if (!runEndEditStep())
        return;
    const GridCellId cell = cellAt(surface, position);
    if (cell.isValid())
        emit m_owner->contextMenuRequested(cell.row, cell.column, surface->mapToGlobal(position));
}

void GridController::menuKeyPressed()
{
    if (!runEndEditStep())
        return;
    const GridCellId current = currentCell();
    if (!current.isValid() || m_model->fixedColumns() == 0)
        return;
    const GridCellId numberCell{current.row, 0};
    const QRect place = cellRect(numberCell.row, numberCell.column);
    QWidget *surface = cellSurface(numberCell.row, numberCell.column);
    if (!surface || place.isEmpty())
        return;
    emit m_owner->contextMenuRequested(numberCell.row, numberCell.column, surface->mapToGlobal(place.center()));
}

void GridController::ownerResized()
{
    if (!isOwnScroll()) {
        const QScopedValueRollback<bool> resizing(m_resizing, true);
        runEndEditStep();
    }
    OwnScroll own(*this);
    m_view->setGeometry(m_owner->rect());
    if (m_widthBase > 0)
        showLastColumnWidth();
}

int GridController::fixedColumnWidth() const
{
    return m_model->columnWidth(0);
}

void GridController::resizeFixedColumn(int pixels)
{
    setColumnWidth(0, std::max(pixels, m_horizontalHeader->minimumSectionSize()));
}

// --- for tests ---------------------------------------------------------------

QWidget *GridController::cellSurface(int row, int column) const
{
    if (!m_model->contains(row, column))
        return nullptr;
    const bool fixedRow = row < m_model->fixedRows();
    const bool fixedColumn = column < m_model->fixedColumns();
    if (fixedRow && fixedColumn)
        return m_corner ? m_corner->button() : nullptr;
    if (fixedRow)
        return m_horizontalHeader->viewport();
    if (fixedColumn)
        return m_verticalHeader->viewport();
    return m_view->viewport();
}

GridCellId GridController::cellAt(QWidget *surface, const QPoint &position) const
{
    const int fixedRows = m_model->fixedRows();
    const int fixedColumns = m_model->fixedColumns();
    if (m_corner && surface == m_corner->button())
        return m_model->contains(0, 0) ? GridCellId{0, 0} : GridCellId{};
    if (surface == m_horizontalHeader->viewport()) {
        const int section = m_horizontalHeader->logicalIndexAt(position);
        return section < 0 || fixedRows == 0 ? GridCellId{} : GridCellId{0, section + fixedColumns};
    }
    if (surface == m_verticalHeader->viewport()) {
        const int section = m_verticalHeader->logicalIndexAt(position);
        return section < 0 || fixedColumns == 0 ? GridCellId{} : GridCellId{section + fixedRows, 0};
    }
    if (surface == m_view->viewport())
        return m_model->cellFor(m_view->indexAt(position));
    return {};
}

QRect GridController::cellRect(int row, int column) const
{
    QWidget *surface = cellSurface(row, column);
    if (!surface)
        return {};
    m_view->layOutNow();
    const bool fixedRow = row < m_model->fixedRows();
    const bool fixedColumn = column < m_model->fixedColumns();
    if (fixedRow && fixedColumn)
        return surface->rect();
    if (fixedRow) {
        const int section = column - m_model->fixedColumns();
        return QRect(m_horizontalHeader->sectionViewportPosition(section), 0,
                     m_horizontalHeader->sectionSize(section), surface->height());
    }
    if (fixedColumn) {
        const int section = row - m_model->fixedRows();
        return QRect(0, m_verticalHeader->sectionViewportPosition(section), surface->width(),
                     m_verticalHeader->sectionSize(section));
    }
    return m_view->visualRect(m_model->indexFor(row, column));
}
