#include "CQuilletView.h"

#include "CGridCtrl.h"
#include "CodeRules.h"
#include "CodeTableRows.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "CrfReader.h"
#include "CrfWriter.h"
#include "DialogUnits.h"
#include "EditedCodeList.h"
#include "FileIo.h"
#include "TextCodec.h"
#include "TreeImages.h"
#include "UserInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char *const IllegalCodeName = "Illegal code name!";

constexpr int RowNumberColumnWidth = 40;
constexpr int TextColumnWidth = 150;
constexpr int RowHeight = 24;
constexpr int ColumnCount = 3;
// The table's text is Arial whose lines are 15 pixels high, letters and
// the room above and below them together.
constexpr int TableLineHeight = 15;

const QColor EmptyAreaBackground(255, 255, 224);

// The file layer takes paths as UTF-8 on every system (Qt's own 8-bit file
// names are UTF-8 on Linux but the ANSI code page on Windows, which cannot
// name every file).
QString fromPathBytes(const std::string &path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

std::string toPathBytes(const QString &path)
{
    return path.toUtf8().toStdString();
}

QFont tableFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Letters take a little less than their line: find the letter size
    // whose line is the wanted height.
    font.setPixelSize(TableLineHeight);
    const int line = QFontMetrics(font).height();
    if (line > 0)
        font.setPixelSize(std::max(1, (TableLineHeight * TableLineHeight + line / 2) / line));
    return font;
}

}

CQuilletView::CQuilletView(UserInteraction &ui, QWidget *parent) : QWidget(parent), m_ui(ui)
{
    m_codes = new EditedCodeList(this);
    m_treeModel = new CodeTreeModel(*m_codes, this);
    m_tableRows = std::make_unique<CodeTableRows>(*m_codes);

    // The form: the code tree and the table control at fixed places; they
    // keep them when the window is resized, and the form scrolls when the
    // window is smaller than it.
    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("formScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    form->setMinimumSize(sizeHint());
    form->setBackgroundRole(QPalette::Window);
    form->setAutoFillBackground(true);
    scroller->setWidget(form);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);

    m_tree = new CodeTreeView(m_treeModel, form);
    m_tree->setObjectName(QStringLiteral("codeTree"));
    m_tree->setGeometry(DialogUnits::toPixels(7, 7, 111, 186));
    m_grid = new CGridCtrl(form);
    m_grid->setObjectName(QStringLiteral("table"));
    m_grid->setGeometry(DialogUnits::toPixels(120, 7, 284, 186));
    m_grid->setRowSource(m_tableRows.get());

    connect(m_grid, &CGridCtrl::notified, this, [this](const GridNotification &notification, int *result) {
        switch (notification.code) {
        case GridNotification::EndLabelEdit:
            OnGridEndLabelEdit(notification, result);
            break;
        case GridNotification::EndEdit:
            OnGridEndEdit(notification, result);
            break;
        default:
            break;
        }
    });
    connect(m_grid, &CGridCtrl::contextMenuRequested, this, &CQuilletView::onTableMenu);

    connect(m_tree, &CodeTreeView::leftPressed, this, &CQuilletView::OnTreeClick);
    connect(m_tree, &CodeTreeView::entered, this, [this](const QModelIndex &node) {
        const QPersistentModelIndex kept(node);
        m_grid->runEndEditStep();
        if (kept.isValid())
            showNode(kept);
    });
    connect(m_tree, &CodeTreeView::deleteRequested, this, &CQuilletView::deleteCode);
    connect(m_tree, &CodeTreeView::moveRequested, this, &CQuilletView::moveCode);
    connect(m_tree, &CodeTreeView::codeMenuRequested, this,
            [this](std::size_t index, const QPoint &globalPosition) { showCodeMenu(index, globalPosition, true); });

    // The table follows the code list. A new list empties it at once: its
    // rows stand for records that are gone.
    connect(m_codes, &EditedCodeList::aboutToReset, this, [this] {
        m_grid->deleteAllItems();
        m_tableRows->clear();
    });
    connect(m_codes, &EditedCodeList::codeAboutToBeRemoved, this, [this](std::size_t index) {
        m_attributesOfRemovedCode = shownRecord() == index;
    });
    connect(m_codes, &EditedCodeList::codeRemoved, this, &CQuilletView::followRemovedCode);
    connect(m_codes, &EditedCodeList::codeMoved, this, &CQuilletView::followMovedCode);
}

CQuilletView::~CQuilletView()
{
    // The table reads rows from m_tableRows until it is gone.
    delete m_grid;
}

QSize CQuilletView::sizeHint() const
{
    return DialogUnits::toPixels(QSize(411, 200));
}

const CodeList &CQuilletView::codeList() const
{
    return m_codes->list();
}

QTreeView *CQuilletView::tree() const
{
    return m_tree;
}

void CQuilletView::OnInitialUpdate()
{
    shrinkFrameToForm();

    m_tableFont = tableFont();
    m_tableRows->setFont(m_tableFont);

    m_tree->configure(TreeImages::load());

    m_grid->setTextDragAndDrop(true);
    m_grid->setDefaultCellBackground(EmptyAreaBackground);
    m_grid->setFixedCellSelection(true);
    m_grid->setColumnsCollapsible(true);
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
}

void CQuilletView::shrinkFrameToForm()
{
    QWidget *frame = window();
    if (frame == this)
        return;
    if (frame->layout())
        frame->layout()->activate();
    // The frame never grows: only a dimension in which it is larger than
    // the form needs is reduced.
    const QSize fitting = frame->size() - size() + sizeHint();
    frame->resize(frame->size().boundedTo(fitting));
}

// --- commands -------------------------------------------------------------

void CQuilletView::OnFileNew()
{
    if (!saveModified())
        return;
    std::string name;
    std::string author;
    if (!m_ui.askNewCodeName(window(), name, author))
        return;

    // The list, the tree and the table start anew.
    m_codes->startNew(name, author);
    m_treeModel->setRoots({name});

    m_grid->setRowCount(1);
    m_grid->setColumnCount(ColumnCount);
    SetHeaderCell("No.", 0);
    SetHeaderCell("Code", 1);
    SetHeaderCell("Short cut", 2);
    AppendTableRow(std::string(), std::string(), false);
    m_grid->setFixedRowCount(1);
    m_grid->setFixedColumnCount(1);
    m_tableRows->showAllRecords(0);

    m_tableMode = CodeTable;
}

void CQuilletView::OnCodeName()
{
    std::string name = m_codes->list().name;
    if (!m_ui.askRenameCode(window(), name))
        return;
    m_codes->setName(name);
}

void CQuilletView::OnFileOpen()
{
    if (!saveModified())
        return;
    const QString path = m_ui.chooseOpenPath(this);
    if (path.isEmpty())
        return;
    openFile(path);
}

bool CQuilletView::openFile(const QString &path)
{
    const CrfLoadResult result = m_codes->load(toPathBytes(QFileInfo(path).absoluteFilePath()));
    if (!result.opened) {
        m_ui.showMessage(this, QString::fromLatin1(CrfMessages::OpenFailed), UserInteraction::Icon::None);
        return false;
    }
    m_treeModel->setRoots(result.names);
    m_tableMode = CodeTable;
    if (!result.reading.complete())
        m_ui.showMessage(this, QString::fromStdString(result.reading.message()), UserInteraction::Icon::None);
    RebuildTable(std::string());
    m_tree->expand(m_treeModel->rootIndex());
    return true;
}

void CQuilletView::OnFileSave()
{
    save();
}

void CQuilletView::OnFileSaveAs()
{
    saveAs();
}

bool CQuilletView::save()
{
    // What is still being edited is saved too, once the table accepts it.
    if (!m_grid->runEndEditStep())
        return false;
    QString path = fromPathBytes(m_codes->list().filePath);
    if (path.isEmpty()) {
        path = m_ui.chooseSavePath(this);
        if (path.isEmpty())
            return false;
    }
    return saveTo(path);
}

bool CQuilletView::saveAs()
{
    if (!m_grid->runEndEditStep())
        return false;
    const QString path = m_ui.chooseSavePath(this);
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

bool CQuilletView::saveTo(const QString &path)
{
    const std::string file = toPathBytes(path);
    if (saveFileAtomically(file, writeCrf(m_codes->list()), m_saveFileCalls)) {
        m_ui.showMessage(this, QString::fromLatin1(CrfMessages::SaveFailed), UserInteraction::Icon::None);
        return false;
    }
    m_codes->setFilePath(file);
    m_codes->setModified(false);
    return true;
}

bool CQuilletView::isModified() const
{
    return m_codes->isModified();
}

bool CQuilletView::saveModified()
{
    // A code or default value still being typed is unsaved work too: the
    // step commits it first. A rejected one has been reported and is not
    // part of the code list, so the question goes on as after a tree click;
    // but it cannot be saved either, so Yes then stops the command.
    const bool accepted = m_grid->runEndEditStep();
    if (!m_codes->isModified())
        return true;
    const CodeList &list = m_codes->list();
    const QString shown = list.filePath.empty() ? TextCodec::toScreen(list.name)
                                                : QFileInfo(fromPathBytes(list.filePath)).fileName();
    switch (m_ui.askYesNoCancel(window(), QStringLiteral("Save changes to %1?").arg(shown))) {
    case UserInteraction::Answer::Yes:
        return accepted && save();
    case UserInteraction::Answer::No:
        return true;
    case UserInteraction::Answer::Cancel:
        break;
    }
    return false;
}

// --- editing the list -------------------------------------------------------

void CQuilletView::deleteCode(std::size_t index)
{
    if (index >= m_codes->count() || !m_grid->runEndEditStep() || index >= m_codes->count())
        return;
    const QString code = TextCodec::toDisplay(m_codes->recordAt(index).Code);
    if (!m_ui.askYesNo(window(), QStringLiteral("Delete code %1?").arg(code)))
        return;
    m_codes->removeCode(index);
}

void CQuilletView::moveCode(std::size_t index, int step)
{
    const std::size_t count = m_codes->count();
    if (index >= count || (step < 0 && index == 0) || (step > 0 && index + 1 >= count))
        return;
    if (!m_grid->runEndEditStep())
        return;
    m_codes->swapWithNext(step < 0 ? index - 1 : index);
}

// --- the table following the code list ------------------------------------------

std::size_t CQuilletView::shownRecord() const
{
    if (m_tableMode != AttributeTable || m_grid->rowCount() <= 1)
        return CodeList::npos;
    return m_codes->list().findFirst(m_currentCode);
}

void CQuilletView::followRemovedCode(std::size_t index)
{
    if (std::exchange(m_attributesOfRemovedCode, false)) {
        // The attributes of a code that is gone give way to the codes.
        m_tableMode = CodeTable;
        RebuildTable(std::string());
        return;
    }
    if (m_tableMode != CodeTable)
        return;
    const int row = m_tableRows->rowOfRecord(index);
    m_tableRows->recordRemoved(row, index);
    if (row <= 0)
        return;
    m_grid->removeRow(row);
    renumberStoredRows(row);
}

void CQuilletView::followMovedCode(std::size_t from, std::size_t to)
{
    if (m_tableMode == AttributeTable) {
        // With a repeated code, the record the table shows may have changed.
        const CodeList &list = m_codes->list();
        if (list.recordAt(from).Code == m_currentCode && list.recordAt(to).Code == m_currentCode)
            RebuildTable(m_currentCode);
        return;
    }
    // Rows keep their records; the records changed places, and the rows
    // with them, cells typed into included.
    const int first = m_tableRows->rowOfRecord(from);
    const int second = m_tableRows->rowOfRecord(to);
    if (first <= 0 || second <= 0)
        return;
    m_grid->swapRows(first, second);
    renumberStoredRow(first);
    renumberStoredRow(second);
}

void CQuilletView::renumberStoredRows(int fromRow)
{
    for (int row = fromRow, rows = m_grid->rowCount(); row < rows; ++row)
        renumberStoredRow(row);
}

// Rows read from the code list number themselves; stored rows carry their
// number as the text of their "No." cell.
void CQuilletView::renumberStoredRow(int row)
{
    if (!m_grid->isRowSourced(row))
        m_grid->setCellText(row, 0, std::to_string(row));
}

// --- context menus -----------------------------------------------------------

void CQuilletView::showCodeMenu(std::size_t index, const QPoint &globalPosition, bool withKeys)
{
    const bool exists = index < m_codes->count();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("codeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char *text, const char *keys, const char *name, bool enabled, auto command) {
        QAction *action = menu->addAction(withKeys ? QStringLiteral("%1\t%2").arg(QLatin1String(text), QLatin1String(keys))
                                                   : QLatin1String(text));
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, command);
    };
    add("Delete Code", "Del", "deleteCode", exists, [this, index] { deleteCode(index); });
    add("Move Up", "Alt+Up", "moveUp", exists && index > 0, [this, index] { moveCode(index, -1); });
    add("Move Down", "Alt+Down", "moveDown", exists && index + 1 < m_codes->count(),
        [this, index] { moveCode(index, 1); });
    menu->popup(globalPosition);
}

void CQuilletView::onTableMenu(int row, int column, const QPoint &globalPosition)
{
    // The number cell of a code-table row; a row that shows no record yet
    // offers the commands disabled.
    if (m_tableMode != CodeTable || column != 0 || row < 1 || m_grid->fixedColumnCount() == 0)
        return;
    showCodeMenu(m_tableRows->recordOfRow(row), globalPosition, false);
}

// --- the table --------------------------------------------------------------

void CQuilletView::SetHeaderCell(const std::string &text, int column)
{
    if (column < 0 || column >= m_grid->columnCount())
        return;
    m_grid->setCellText(0, column, text);
    m_grid->setCellFont(0, column, m_tableFont);
    m_grid->setColumnWidth(column, column == 0 ? RowNumberColumnWidth : TextColumnWidth);
    if (m_grid->rowCount() >= 1)
        m_grid->setRowHeight(0, RowHeight);
}

void CQuilletView::AppendTableRow(const std::string &first, const std::string &second, bool nameReadOnly)
{
    const int row = m_grid->rowCount();
    m_grid->setRowCount(row + 1);
    m_grid->setCellText(row, 0, std::to_string(row));
    m_grid->setCellFont(row, 0, m_tableFont);

    const int columns = m_grid->columnCount();
    for (int column = 1; column < columns; ++column) {
        const std::string &text = column == 1 ? first : column == 2 ? second : std::string();
        m_grid->setCell(row, column, text, CodeTableRows::CellBackground, CodeTableRows::CellText);
        m_grid->setCellFont(row, column, m_tableFont);
    }
    if (nameReadOnly)
        m_grid->setCellState(row, 1, m_grid->cellState(row, 1) | CGridCtrl::StateReadOnly);
    else if (columns > 2)
        m_grid->setCellType<CGridCellNumeric>(row, 2);
    m_grid->setRowHeight(row, RowHeight);
}

void CQuilletView::RebuildTable(const std::string &code)
{
    m_grid->deleteAllItems();
    m_grid->setRowCount(1);
    m_grid->setColumnCount(ColumnCount);

    if (m_tableMode == CodeTable) {
        SetHeaderCell("No.", 0);
        SetHeaderCell("Code", 1);
        SetHeaderCell("Short cut", 2);
        m_grid->setFixedRowCount(1);
        m_grid->setFixedColumnCount(1);
        // A row per record, read from the code list itself, then the row
        // for a new code.
        const std::size_t count = m_codes->count();
        m_tableRows->showAllRecords(count);
        m_grid->appendSourcedRows(int(count), RowHeight);
        AppendTableRow(std::string(), std::string(), false);
        return;
    }

    m_tableRows->clear();
    SetHeaderCell("No.", 0);
    SetHeaderCell("Attribute Name", 1);
    SetHeaderCell("Default Value", 2);
    m_grid->setFixedRowCount(1);
    m_grid->setFixedColumnCount(1);
    const std::size_t index = m_codes->list().findFirst(code);
    if (index == CodeList::npos)
        return;
    const CodeData &record = m_codes->recordAt(index);
    for (int k = 1; k <= CodeRules::AttributeCount; ++k)
        AppendTableRow(CodeRules::attributeLabel(k), record.defaultValue(k), true);
    m_currentCode = record.Code;
}

void CQuilletView::OnGridEndLabelEdit(const GridNotification &notification, int *result)
{
    // A code typed into the last row gets a fresh empty row below it at once.
    if (notification.row == m_grid->rowCount() - 1 && notification.column == 1 && m_tableMode == CodeTable)
        AppendTableRow(std::string(), std::string(), false);
    *result = 0;
}

// --- edit commit --------------------------------------------------------------

void CQuilletView::OnGridEndEdit(const GridNotification &notification, int *result)
{
    *result = 0;
    const int row = notification.row;
    const int column = notification.column;
    if (row <= 0)
        return;

    if (m_tableMode == AttributeTable) {
        if (row <= CodeRules::AttributeCount)
            m_codes->setDefault(m_currentCode, row, m_grid->cellText(row, 2));
        return;
    }

    // A shortcut holds two characters whichever cell of its row the step
    // reports, and also when the row is turned down.
    const std::string typedShortcut = m_grid->cellText(row, 2);
    if (typedShortcut.size() > CodeRules::MaxShortcutLength)
        m_grid->setCellText(row, 2, CodeRules::cutShortcut(typedShortcut));

    // The code is checked through whichever cell the row is left by: a
    // repeated code would have attribute edits of the second reach the first.
    const std::string code = m_grid->cellText(row, 1);
    if ((column == 1 || !code.empty()) && isDuplicateCode(code, row)) {
        rejectCode(row);
        *result = -1;
        return;
    }
    if (code.empty())
        return;

    // A row keeps the record it was first committed to. New rows committed
    // in table order give row r record r - 1; a new row committed while a
    // new row above it is still empty gets the next record all the same,
    // and the row above later gets one of its own instead of overwriting it.
    const std::string shortcut = m_grid->cellText(row, 2);
    std::size_t index = m_tableRows->recordOfRow(row);
    if (index == CodeTableRows::None) {
        index = m_codes->count();
        m_tableRows->setRecordOfRow(row, index);
    }
    CommitCodeRow(int(index) + 1, code, shortcut);
}

bool CQuilletView::isDuplicateCode(const std::string &code, int row) const
{
    // The table's data rows, the empty row for a new code included; row 0
    // is the header.
    return CodeRules::isDuplicate(code, std::size_t(row - 1), std::size_t(m_grid->rowCount() - 1),
                                  [this](std::size_t i) { return m_grid->cellText(int(i) + 1, 1); });
}

void CQuilletView::rejectCode(int row)
{
    m_ui.showMessage(window(), QString::fromLatin1(IllegalCodeName), UserInteraction::Icon::Warning);
    m_grid->setFocus();
    m_grid->editCell(row, 1);
}

void CQuilletView::CommitCodeRow(int row, const std::string &code, const std::string &shortcut)
{
    // The tree follows the code list: the record's node shows its new code,
    // a new record gets its node and eight attribute nodes under the root.
    if (row >= 1 && std::size_t(row) <= m_codes->count())
        m_codes->updateCode(std::size_t(row) - 1, code, shortcut);
    else
        m_codes->appendCode(code, shortcut);
}

// --- the code tree -------------------------------------------------------------

void CQuilletView::OnTreeClick(const QPoint &position)
{
    // The edit in the table is committed or turned down first; the click
    // goes on either way. A rebuild below closes an editor that a rejection
    // opened again, without storing its text.
    m_grid->runEndEditStep();

    const QModelIndex hit = m_tree->nodeAt(position);
    if (hit.isValid())
        showNode(hit);
}

void CQuilletView::showNode(const QModelIndex &node)
{
    std::string text = m_treeModel->bytes(node);
    switch (m_treeModel->kind(node)) {
    case CodeTreeModel::NodeKind::Root:
        m_tableMode = CodeTable;
        break;
    case CodeTreeModel::NodeKind::Code:
        m_tableMode = AttributeTable;
        break;
    case CodeTreeModel::NodeKind::Attribute:
        text = m_treeModel->bytes(node.parent());
        m_tableMode = AttributeTable;
        break;
    case CodeTreeModel::NodeKind::None:
        return;
    }
    RebuildTable(text);
}
