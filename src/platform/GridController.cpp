/*
 * Runs a table view, its two headers and its corner button as one grid in which row 0 and column 0
 * are the fixed cells, so grid cell (r, c) is model index (r - 1, c - 1). Presses, menus, user
 * scrolls and resizes first go through the end-of-edit step, which commits the open editor,
 * reports a refused text or asks the handler, and yields accepted or rejected. Scrolls the
 * controller causes itself are counted, so that they do not start that step. An edit opens through
 * openEditor and ends in closeEditor, which stores a changed text through storeByUser.
 */
#include "GridController.h"

#include "CInPlaceEdit.h"
#include "GridCornerCell.h"
#include "GridHeaderView.h"
#include "GridItemDelegate.h"
#include "GridTableModel.h"
#include "GridTableView.h"
#include "TextCodec.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
constexpr int DefaultColumnWidth = 64;
constexpr int DefaultRowHeight = 24;
}

// Marks a scope whose scrolls are the controller's own. The destructor ends the mark on every
// return path, and scopes may nest, as setColumnWidth and updateHeaders do. Copying is off because
// a copy would end the same mark twice.
class GridController::OwnScroll
{
public:
    explicit OwnScroll(GridController &controller)
        : m_controller(controller)
    {
        m_controller.beginOwnScroll();
    }
    ~OwnScroll() { m_controller.endOwnScroll(); }
    OwnScroll(const OwnScroll &) = delete;
    OwnScroll &operator=(const OwnScroll &) = delete;

private:
    GridController &m_controller;
};

GridController::GridController(CGridCtrl *owner)
    : m_owner(owner)
    , m_numberColumnWidth(DefaultColumnWidth)
    , m_headerHeight(DefaultRowHeight)
{
    m_view = new GridTableView(this, owner);
    m_delegate = new GridItemDelegate(m_view);
    m_view->setItemDelegate(m_delegate);
    m_horizontalHeader = new GridHeaderView(Qt::Horizontal, this, m_view);
    m_verticalHeader = new GridHeaderView(Qt::Vertical, this, m_view);
    m_view->setHorizontalHeader(m_horizontalHeader);
    m_view->setVerticalHeader(m_verticalHeader);
    m_horizontalHeader->setDefaultSectionSize(DefaultColumnWidth);
    m_verticalHeader->setDefaultSectionSize(DefaultRowHeight);
    // Without a model there is nothing to head; updateHeaders shows both headers once a model is
    // set.
    m_horizontalHeader->hide();
    m_verticalHeader->hide();

    // The corner button of the table view shows the corner title.
    if (auto *corner = m_view->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        m_corner = new GridCornerCell(corner, this);

    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, m_defaultBackground);
    m_view->setPalette(palette);

    // Widths the user drags, and the table's own: each column keeps its own
    // width, without the extra width the last column may show.
    connect(m_horizontalHeader, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Section 0 is column 1. With an extra width of 30, a last column dragged to 130 is stored
        // as 100, so the extra is not added a second time at the next layout.
        const int column = section + 1;
        if (std::size_t(column) < m_columnWidths.size())
            m_columnWidths[std::size_t(column)] = std::max(0, size - extraWidth(column));
        cellsMoved();
    });
    // A changed row height moves the cells below it, and an open editor has to follow its cell.
    connect(m_verticalHeader, &QHeaderView::sectionResized, this, &GridController::cellsMoved);
    // A scroll bar action (arrow, page, drag, wheel) runs the step before the
    // scroll bar's value changes.
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()}) {
        // Qt sets the slider position before this signal and the value after it. Equal numbers
        // mean that nothing will scroll, as at the end of the range, and so no step is due.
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
    // The filter goes first, so that no resize of the owner reaches a controller being taken
    // apart. m_edit is null before its object is deleted, so code run by the deletion finds no
    // open edit.
    m_owner->removeEventFilter(this);
    delete std::exchange(m_edit, nullptr);
    delete m_view;
}

bool GridController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Resize)
        ownerResized();
    // The event is only watched; false lets the owner handle it as usual.
    return false;
}

// --- the model -----------------------------------------------------------------

void GridController::setModel(GridTableModel *model)
{
    // An open edit is dropped without storing, and so is a refused text not yet reported. This
    // happens even when the same model is set again.
    closeEditor(false);
    m_refused.reset();
    if (model == m_model)
        return;
    OwnScroll own(*this);
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    // A model let go of in the middle of a change never ends it here.
    m_modelChanges = 0;
    // The view makes a new selection model for the new model and does not delete the old one, so
    // it is fetched before the change and deleted after it.
    QItemSelectionModel *oldSelection = m_view->selectionModel();
    m_model = model;
    if (model)
        followModelChanges(model);
    // Stands between two groups of connections, since slots run in the order they were connected:
    // the change counter has to start before the view reacts, and the widths can be restored only
    // after the header's own reset.
    m_view->setModel(model);
    delete oldSelection;
    if (model) {
        // A reset gives every column the header's default width again.
        connect(model, &QAbstractItemModel::modelReset, this, &GridController::showColumnWidths);
        // A model deleted while it is shown is let go of, which leaves an empty grid and no
        // dangling pointer.
        connect(model, &QObject::destroyed, this, [this] { setModel(nullptr); });
    }
    updateHeaders();
    showColumnWidths();
    if (m_corner)
        m_corner->button()->update();
    if (model)
        emit m_owner->modelShown();
}

// A change of the model may take the current cell's row away, and the
// table then makes another cell current and scrolls to it: that scroll is
// the table's own. Connected before the table view and its selection model,
// so that their handlers run inside.
void GridController::followModelChanges(GridTableModel *model)
{
    // A counter and not a flag, because one change can begin inside another.
    const auto begin = [this] { ++m_modelChanges; };
    // Stops at 0 for an end whose beginning was not counted, as when the model is set in the
    // middle of a change.
    const auto end = [this] { m_modelChanges = std::max(0, m_modelChanges - 1); };
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(model, &QAbstractItemModel::rowsInserted, this, end);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(model, &QAbstractItemModel::rowsRemoved, this, end);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
    connect(model, &QAbstractItemModel::rowsMoved, this, end);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(model, &QAbstractItemModel::layoutChanged, this, end);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(model, &QAbstractItemModel::modelReset, this, end);
}

int GridController::rowCount() const
{
    // Includes the fixed row: 10 model rows make 11. No model makes 0, so contains then refuses
    // each cell.
    return m_model ? m_model->rowCount() + 1 : 0;
}

int GridController::columnCount() const
{
    return m_model ? m_model->columnCount() + 1 : 0;
}

bool GridController::contains(int row, int column) const
{
    return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
}

QModelIndex GridController::indexFor(int row, int column) const
{
    // Grid row 0 or column 0 turns into -1, which is no place in the model, so fixed cells have no
    // valid index.
    return m_model ? m_model->index(row - 1, column - 1) : QModelIndex();
}

GridCellId GridController::cellFor(const QModelIndex &index) const
{
    // An index from another model is refused too, since its numbers would name an unrelated cell
    // here.
    if (!index.isValid() || !m_model || index.model() != m_model)
        return {};
    return {index.row() + 1, index.column() + 1};
}

std::string GridController::cellText(int row, int column) const
{
    // Also covers the missing model, because both counts are then 0; the lines below can use
    // m_model unchecked.
    if (!contains(row, column))
        return {};
    if (row == 0 && column == 0)
        return m_model->cornerTitle().toStdString();
    if (row == 0)
        return m_model->headerData(column - 1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    if (column == 0)
        return m_model->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString().toStdString();
    // Data cells give the model's stored bytes, while the fixed cells above give their text as
    // UTF-8.
    return m_model->cellBytes(indexFor(row, column));
}

bool GridController::isEditable(int row, int column) const
{
    const QModelIndex index = indexFor(row, column);
    // A valid index implies that there is a model, so m_model is used only after that test.
    return index.isValid() && (m_model->flags(index) & Qt::ItemIsEditable);
}

void GridController::updateHeaders()
{
    const bool shown = m_model != nullptr;
    // Changing the header sizes lays the view out again and may move the scroll bars, which must
    // not count as a user's scroll.
    OwnScroll own(*this);
    m_horizontalHeader->setThickness(shown ? m_headerHeight : 0);
    m_verticalHeader->setThickness(shown ? m_numberColumnWidth : 0);
    m_horizontalHeader->setHidden(!shown);
    m_verticalHeader->setHidden(!shown);
    m_view->refreshGeometries();
}

// --- sizes -----------------------------------------------------------------------

void GridController::setColumnWidth(int column, int pixels)
{
    pixels = std::max(pixels, 0);
    if (column < 0)
        return;
    OwnScroll own(*this);
    if (column == 0) {
        m_numberColumnWidth = pixels;
        updateHeaders();
        return;
    }
    // Widths may be set before the column exists; they wait here until showColumnWidths applies
    // them. Setting column 3 in an empty list makes 4 entries, with 0 to 2 at 64. Entry 0 is
    // unused, because the number column has its own member.
    if (m_columnWidths.size() <= std::size_t(column))
        m_columnWidths.resize(std::size_t(column) + 1, DefaultColumnWidth);
    m_columnWidths[std::size_t(column)] = pixels;
    // The resize comes back through sectionResized, which takes the extra width off again, so the
    // stored width stays without it.
    if (column < columnCount())
        m_horizontalHeader->resizeSection(column - 1, pixels + extraWidth(column));
}

int GridController::columnWidth(int column) const
{
    if (column == 0)
        return m_numberColumnWidth;
    if (column < 0 || column >= columnCount())
        return 0;
    // Gives the width without the extra; a column that was never given one has the default.
    return std::size_t(column) < m_columnWidths.size() ? m_columnWidths[std::size_t(column)] : DefaultColumnWidth;
}

void GridController::showColumnWidths()
{
    OwnScroll own(*this);
    // Starts at 1 because the number column is sized by updateHeaders. Without a model the count
    // is 0 and nothing is resized.
    for (int column = 1; column < columnCount(); ++column)
        m_horizontalHeader->resizeSection(column - 1, columnWidth(column) + extraWidth(column));
}

void GridController::setRowHeights(int pixels)
{
    pixels = std::max(pixels, 0);
    OwnScroll own(*this);
    // One height serves the fixed row and, as the default section size, the model's rows.
    m_headerHeight = pixels;
    m_verticalHeader->setDefaultSectionSize(pixels);
    updateHeaders();
}

int GridController::rowHeight(int row) const
{
    if (row == 0)
        return m_headerHeight;
    if (row < 0 || row >= rowCount())
        return 0;
    return m_verticalHeader->sectionSize(row - 1);
}

void GridController::setWidthBase(int pixels)
{
    // A base of 0 turns the extra width off; applying the widths again takes away any extra now
    // shown.
    m_widthBase = std::max(pixels, 0);
    showColumnWidths();
}

int GridController::extraWidth(int column) const
{
    if (m_widthBase == 0 || column != columnCount() - 1 || column < 1)
        return 0;
    // The last column takes what the control has beyond the base: at a base of 400, a control 460
    // wide adds 60 and one 380 wide adds 0.
    return std::max(0, m_owner->width() - m_widthBase);
}

// --- settings ----------------------------------------------------------------

void GridController::setDefaultCellBackground(const QColor &colour)
{
    // Kept as well as put in the palette, because createEditor hands it to each new editor.
    m_defaultBackground = colour;
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, colour);
    m_view->setPalette(palette);
}

void GridController::setTextDragAndDrop(bool on)
{
    m_view->setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    // Copy is the default action, so a plain drag does not ask for the source text to be removed.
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
    return cellFor(m_view->currentIndex());
}

void GridController::setCurrentCell(int row, int column)
{
    OwnScroll own(*this);
    // Persistent, because the commit below may move or remove rows. (-1, -1) gives an invalid
    // index and clears the current cell, while (2, 0) is ignored.
    const QPersistentModelIndex index = indexFor(row, column);
    if (!index.isValid() && (row >= 0 || column >= 0))
        return;  // header and number cells and cells that do not exist cannot be current
    // An edit already open on the requested cell stays open.
    if (m_edit && m_edit->index() != index)
        commitEditor();
    if (!m_view->selectionModel())
        return;
    if (!index.isValid()) {
        m_view->selectionModel()->clearCurrentIndex();
        m_view->selectionModel()->clearSelection();
        return;
    }
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void GridController::showCurrentCell()
{
    // Without a current cell there is nothing to scroll to, and the view stays where it is.
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    OwnScroll own(*this);
    m_view->scrollTo(current);
}

QLineEdit *GridController::createEditor(const QModelIndex &index, QWidget *parent) const
{
    return m_delegate->createCellEditor(parent, index, m_defaultBackground);
}

void GridController::editCell(int row, int column)
{
    if (!isEditable(row, column))
        return;
    OwnScroll own(*this);
    // Committing the previous edit may change the model, so the target is held persistently and
    // tested again afterwards.
    const QPersistentModelIndex index = indexFor(row, column);
    commitEditor();
    if (!index.isValid())
        return;
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // The scroll comes before the editor opens, because openEditor places it by the cell's
    // position on screen.
    m_view->scrollTo(index);
    QLineEdit *lineEdit = createEditor(index, m_view->viewport());
    m_delegate->setEditorData(lineEdit, index);
    openEditor(lineEdit, index, false);
}

void GridController::startEdit(const QModelIndex &index, EditStart how, const QString &typed)
{
    const GridCellId cell = cellFor(index);
    if (m_edit || !cell.isValid() || !isEditable(cell.row, cell.column))
        return;
    // The editor has no parent yet, so the pointer owns it and deletes it on the early returns
    // below.
    std::unique_ptr<QLineEdit> lineEdit(createEditor(index, nullptr));
    if (how == EditStart::Typed) {
        // The typed text goes through the cell's editor, which may refuse it
        // (a letter in a numeric cell): then no edit begins.
        lineEdit->insert(typed);
        if (lineEdit->text().isEmpty())
            return;
    } else {
        m_delegate->setEditorData(lineEdit.get(), index);
    }
    // Bringing the cell into view is a scroll: the step may run first, and
    // its receiver may take over (another editor, another current cell).
    const QPersistentModelIndex kept(index);
    m_view->scrollTo(index);
    if (!kept.isValid() || m_edit || m_view->currentIndex() != kept)
        return;
    // Only now does the viewport become the parent, which lets the pointer give up ownership
    // without a leak.
    lineEdit->setParent(m_view->viewport());
    openEditor(lineEdit.release(), kept, how == EditStart::Typed);
}

void GridController::openEditor(QLineEdit *lineEdit, const QModelIndex &index, bool arrowsLeave)
{
    // Screen readers name the editor after its column.
    lineEdit->setAccessibleName(m_model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    // The comparison text is the cell's own, even for an edit begun by typing: typing exactly what
    // the cell already held counts as no change.
    auto *edit = new CInPlaceEdit(lineEdit, index, index.data(Qt::EditRole).toString(), arrowsLeave);
    connect(edit, &CInPlaceEdit::committed, this, &GridController::commitEditor);
    connect(edit, &CInPlaceEdit::cancelled, this, [this] { closeEditor(false); });
    connect(edit, &CInPlaceEdit::left, this, &GridController::leaveEditor);
    // Set before open, so that a signal or a focus change during opening already finds this edit
    // as the current one.
    m_edit = edit;
    m_owner->setFocusProxy(lineEdit);
    edit->open(m_view->visualRect(index));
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
    // m_edit is cleared first because closing moves the focus, which can lead back here; the
    // second call then finds no edit and returns. The index and text are read before the close for
    // use after it.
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
        // Nothing is shown to the user here. The text and the reason wait in m_refused until
        // runEndEditStep takes them out.
        if (encoded.refused)
            m_refused = RefusedText{index, text, encoded.refusal};
        else
            storeByUser(index, encoded.bytes);
    }
}

void GridController::leaveEditor(int key, Qt::KeyboardModifiers modifiers)
{
    // The text is stored before the key is replayed on the table, so the move starts with no
    // editor open.
    commitEditor();
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    m_view->navigateByKey(&event);
}

void GridController::clearCell(const QModelIndex &index)
{
    const GridCellId cell = cellFor(index);
    // Goes the same way as a typed text, so a cleared cell is announced as an edit too.
    if (isEditable(cell.row, cell.column))
        storeByUser(index, std::string());
}

// A drop acts on its cell as a press does: the end-of-edit step first (a
// rejection refuses the drop), and the cell becomes current, so that the
// next step reports the row that took the text. A text the cell's editor
// would refuse (a letter in a numeric cell) is refused here as well.
bool GridController::dropText(const QModelIndex &index, const TextCodec::Encoded &dropped)
{
    // cellPressed below may commit an edit and shift rows, so the target must follow its row and
    // be tested again.
    const QPersistentModelIndex target(index);
    const GridCellId cell = cellFor(index);
    if (!isEditable(cell.row, cell.column))
        return false;
    if (dropped.refused) {
        // The refusal is reported only if the step accepts; otherwise the step has already
        // answered with a rejection.
        if (cellPressed() && target.isValid()) {
            const GridCellId now = cellFor(target);
            emit m_owner->textRefused(now.row, now.column, QString(), dropped.refusal);
        }
        return false;
    }
    const std::string &bytes = dropped.bytes;
    const QString screenText = TextCodec::toScreen(bytes);
    const std::unique_ptr<QLineEdit> probe(createEditor(index, nullptr));
    probe->insert(screenText);
    // A fresh editor must take the whole text unchanged, so one that is cut short or rejected by
    // the editor fails. This test comes before cellPressed, so an unfit drop does not run the
    // step.
    if (probe->text() != screenText || !cellPressed() || !target.isValid())
        return false;
    storeByUser(target, bytes);
    // Storing may have removed the row; the text was still handed over, so the drop counts as
    // done.
    if (!target.isValid())
        return true;
    OwnScroll own(*this);
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    return true;
}

// A text the user gave a cell: the model takes it, and a change is
// announced.
void GridController::storeByUser(const QModelIndex &index, const std::string &bytes)
{
    // Read before storing, so the signal names the place the cell had when the user gave the text.
    const GridCellId cell = cellFor(index);
    if (!cell.isValid() || !m_model->setCellBytes(index, bytes))
        return;
    emit m_owner->cellEdited(cell.row, cell.column);
}

void GridController::cellsMoved()
{
    if (!m_edit)
        return;
    // The edited row or column is gone, so there is no cell to store the text in.
    if (!m_edit->index().isValid()) {
        closeEditor(false);
        return;
    }
    m_edit->place(m_view->visualRect(m_edit->index()));
}

// --- the end-of-edit step ----------------------------------------------------

bool GridController::runEndEditStep()
{
    // Handlers and receivers may cause another step while one runs; that inner one is accepted at
    // once, which prevents recursion. With no current cell there is nothing to check.
    if (m_inStep || !currentCell().isValid())
        return true;
    const QScopedValueRollback<bool> inStep(m_inStep, true);
    // The commit must come before the test of m_refused, because it is what sets it.
    commitEditor();
    if (m_refused) {
        // Taken out as it is read, so one refusal is reported once. If its cell no longer exists,
        // the step goes on as if nothing had been refused.
        const RefusedText refused = *std::exchange(m_refused, std::nullopt);
        if (refused.index.isValid()) {
            const GridCellId cell = cellFor(refused.index);
            emit m_owner->textRefused(cell.row, cell.column, refused.text, refused.reason);
            emit m_owner->endEditAnswered(cell.row, cell.column, false);
            return false;
        }
    }
    // Read again, since the commit may have moved the current cell or removed it.
    const GridCellId cell = currentCell();
    if (!cell.isValid())
        return true;
    const QPersistentModelIndex reported = m_view->currentIndex();
    // Without a handler the answer is acceptance.
    const bool accepted = !m_endEditHandler || m_endEditHandler(cell);
    // The answer names the cell where it is now: a committed row of a new
    // code may have gone up to its record.
    const GridCellId now = reported.isValid() ? cellFor(reported) : cell;
    emit m_owner->endEditAnswered(now.row, now.column, accepted);
    return accepted;
}

bool GridController::isOwnScroll() const
{
    // Three causes are not a user's scroll: a scope of the controller's own, a model change in
    // progress, and a step that is already running.
    return m_ownScroll > 0 || m_modelChanges > 0 || m_inStep;
}

bool GridController::userStep()
{
    // A scroll of the controller's own passes without a step and leaves an open editor alone.
    if (isOwnScroll())
        return true;
    return runEndEditStep();
}

bool GridController::cellPressed()
{
    // A press that arrives while a step runs is let through, without touching the focus or the
    // editor.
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
    // The cell is looked up after the step, because the step may have moved rows under the
    // pointer.
    const GridCellId cell = cellAt(surface, position);
    if (cell.isValid())
        emit m_owner->contextMenuRequested(cell.row, cell.column, surface->mapToGlobal(position));
}

void GridController::menuKeyPressed()
{
    if (!runEndEditStep())
        return;
    const GridCellId current = currentCell();
    if (!current.isValid())
        return;
    // The keyboard menu belongs to the row: it opens at the middle of the row's number cell and
    // reports column 0. When that cell has no width, the rectangle is empty and no menu comes.
    const QRect place = cellRect(current.row, 0);
    QWidget *surface = cellSurface(current.row, 0);
    if (!surface || place.isEmpty())
        return;
    emit m_owner->contextMenuRequested(current.row, 0, surface->mapToGlobal(place.center()));
}

void GridController::ownerResized()
{
    if (!isOwnScroll()) {
        // m_resizing is set for the length of this step and restored after it. The answer is not
        // used, since the owner already has its new size and the view must follow it.
        const QScopedValueRollback<bool> resizing(m_resizing, true);
        runEndEditStep();
    }
    OwnScroll own(*this);
    m_view->setGeometry(m_owner->rect());
    // The last column's extra depends on the owner's width, so it is worked out again.
    if (m_widthBase > 0)
        showColumnWidths();
}

int GridController::fixedColumnWidth() const
{
    return m_numberColumnWidth;
}

void GridController::resizeFixedColumn(int pixels)
{
    // The header's minimum section size also limits the number column, so it can shrink to 0 only
    // where the columns may collapse.
    setColumnWidth(0, std::max(pixels, m_horizontalHeader->minimumSectionSize()));
}

// --- for tests ---------------------------------------------------------------

QWidget *GridController::cellSurface(int row, int column) const
{
    if (!contains(row, column))
        return nullptr;
    // The corner has a surface only if the view's button was found at construction.
    if (row == 0 && column == 0)
        return m_corner ? m_corner->button() : nullptr;
    if (row == 0)
        return m_horizontalHeader->viewport();
    if (column == 0)
        return m_verticalHeader->viewport();
    return m_view->viewport();
}

GridCellId GridController::cellAt(QWidget *surface, const QPoint &position) const
{
    if (!m_model)
        return {};
    if (m_corner && surface == m_corner->button())
        return GridCellId{0, 0};
    // The position counts from the surface's own corner. Section 2 is column 3, and a point past
    // the last section gives -1 and so no cell.
    if (surface == m_horizontalHeader->viewport()) {
        const int section = m_horizontalHeader->logicalIndexAt(position);
        return section < 0 ? GridCellId{} : GridCellId{0, section + 1};
    }
    if (surface == m_verticalHeader->viewport()) {
        const int section = m_verticalHeader->logicalIndexAt(position);
        return section < 0 ? GridCellId{} : GridCellId{section + 1, 0};
    }
    if (surface == m_view->viewport())
        return cellFor(m_view->indexAt(position));
    return {};
}

QRect GridController::cellRect(int row, int column) const
{
    QWidget *surface = cellSurface(row, column);
    if (!surface)
        return {};
    // Comes before the positions are read, so that they belong to the finished layout. The
    // rectangle counts from the widget cellSurface returns and not from the owner, so callers must
    // map it through that widget.
    m_view->layOutNow();
    if (row == 0 && column == 0)
        return surface->rect();
    if (row == 0)
        return QRect(m_horizontalHeader->sectionViewportPosition(column - 1), 0,
                     m_horizontalHeader->sectionSize(column - 1), surface->height());
    if (column == 0)
        return QRect(0, m_verticalHeader->sectionViewportPosition(row - 1), surface->width(),
                     m_verticalHeader->sectionSize(row - 1));
    return m_view->visualRect(indexFor(row, column));
}
