#include "CQuilletView.h"

#include "CGridCellNumeric.h"
#include "CGridCtrl.h"
#include "CodeTree.h"
#include "CrfReader.h"
#include "CrfWriter.h"
#include "DialogUnits.h"
#include "FileIo.h"
#include "TextCodec.h"
#include "UserInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

const char *const IllegalCodeName = "Illegal code name!";

constexpr int RowNumberColumnWidth = 40;
constexpr int TextColumnWidth = 150;
constexpr int RowHeight = 24;
constexpr int ColumnCount = 3;

const QColor CellBackground(255, 255, 255);
const QColor CellText(0, 0, 0);
const QColor EmptyAreaBackground(255, 255, 224);

QString fromPathBytes(const std::string &path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string toPathBytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

}

// Replays what the reader takes from a file into the view, through the same
// steps a typed code takes, without the checks of a table edit.
class CQuilletView::FileReadSink : public CrfReadSink
{
public:
    explicit FileReadSink(CQuilletView &view) : m_view(view) {}

    void nameRead(const std::string &name) override
    {
        m_view.m_list.name = name;
        m_view.m_codeTree->addRootNode(name);
    }

    void codeRead(const std::string &code, const std::string &shortcut) override
    {
        m_view.ensureRootNode();
        m_view.CommitCodeRow(int(m_view.m_list.count()) + 1, code, shortcut);
    }

    void defaultRead(const std::string &code, int k, const std::string &value) override
    {
        m_view.m_list.setDefault(code, k, value);
    }

private:
    CQuilletView &m_view;
};

CQuilletView::CQuilletView(UserInteraction &ui, QWidget *parent) : QWidget(parent), m_ui(ui)
{
    // The form: the code tree and the table control at fixed places; they
    // keep them when the window is resized.
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("codeTree"));
    m_tree->setGeometry(DialogUnits::toPixels(7, 7, 111, 186));
    m_grid = new CGridCtrl(this);
    m_grid->setObjectName(QStringLiteral("table"));
    m_grid->setGeometry(DialogUnits::toPixels(120, 7, 284, 186));
    m_codeTree = new CodeTree(m_tree);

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
    m_tree->viewport()->installEventFilter(this);
}

CQuilletView::~CQuilletView() = default;

QSize CQuilletView::sizeHint() const
{
    return DialogUnits::toPixels(QSize(411, 200));
}

void CQuilletView::OnInitialUpdate()
{
    shrinkFrameToForm();

    m_tableFont = QFont(QStringLiteral("Arial"));
    m_tableFont.setStyleHint(QFont::SansSerif);
    m_tableFont.setPixelSize(15);
    m_tableFont.setWeight(QFont::Normal);
    m_tableFont.setItalic(false);
    m_tableFont.setUnderline(false);
    m_tableFont.setStrikeOut(false);

    m_treeImages = TreeImages::load();
    m_codeTree->configure(m_treeImages);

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

    m_list.name = name;
    m_list.author = author;
    m_list.clearCodes();
    m_codeTree->clear();
    m_grid->deleteAllItems();
    m_rowRecords.clear();
    m_codeTree->addRootNode(m_list.name);

    m_grid->setRowCount(1);
    m_grid->setColumnCount(ColumnCount);
    SetHeaderCell("No.", 0);
    SetHeaderCell("Code", 1);
    SetHeaderCell("Short cut", 2);
    AppendTableRow(std::string(), std::string(), false);
    m_grid->setFixedRowCount(1);
    m_grid->setFixedColumnCount(1);

    m_list.filePath.clear();
    m_tableMode = CodeTable;
    setModified(false);
}

void CQuilletView::OnCodeName()
{
    std::string name = m_list.name;
    if (!m_ui.askRenameCode(window(), name))
        return;
    if (name != m_list.name)
        setModified(true);
    m_list.name = name;
    if (QTreeWidgetItem *root = m_codeTree->rootNode())
        CodeTree::setNodeBytes(root, name);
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
    const std::string file = toPathBytes(QFileInfo(path).absoluteFilePath());
    const std::optional<std::string> bytes = readFileBytes(file);
    if (!bytes) {
        m_ui.showMessage(this, QString::fromLatin1(CrfMessages::OpenFailed), UserInteraction::Icon::None);
        return false;
    }

    m_list.clearCodes();
    m_codeTree->clear();
    m_tableMode = CodeTable;

    FileReadSink sink(*this);
    m_codeTree->beginBatch();
    const CrfReadResult result = readCrf(*bytes, sink);
    m_codeTree->endBatch();
    if (!result.complete())
        m_ui.showMessage(this, QString::fromStdString(result.message()), UserInteraction::Icon::None);

    // A list that is only partly read must not be saved over its file
    // unasked, so it gets no file until it is saved somewhere.
    m_list.filePath = result.complete() ? file : std::string();
    RebuildTable(std::string());
    setModified(false);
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
    QString path = fromPathBytes(m_list.filePath);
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
    if (saveFileAtomically(file, writeCrf(m_list), m_saveFileCalls)) {
        m_ui.showMessage(this, QString::fromLatin1(CrfMessages::SaveFailed), UserInteraction::Icon::None);
        return false;
    }
    m_list.filePath = file;
    setModified(false);
    return true;
}

bool CQuilletView::isModified() const
{
    return m_modified;
}

bool CQuilletView::saveModified()
{
    // A code or default value still being typed is unsaved work too: the
    // step commits it first. A rejected one has been reported and is not
    // part of the code list, so the question goes on as after a tree click.
    m_grid->runEndEditStep();
    if (!m_modified)
        return true;
    const QString shown = m_list.filePath.empty() ? TextCodec::toScreen(m_list.name)
                                                  : QFileInfo(fromPathBytes(m_list.filePath)).fileName();
    switch (m_ui.askYesNoCancel(window(), QStringLiteral("Save changes to %1?").arg(shown))) {
    case UserInteraction::Answer::Yes:
        return save();
    case UserInteraction::Answer::No:
        return true;
    case UserInteraction::Answer::Cancel:
        break;
    }
    return false;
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
        m_grid->setCell(row, column, text, CellBackground, CellText);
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
        for (const CodeData &record : m_list.records())
            AppendTableRow(record.Code, record.Shortcut, false);
        AppendTableRow(std::string(), std::string(), false);
        m_rowRecords.assign(m_list.count() + 1, CodeList::npos);
        for (std::size_t i = 0; i < m_list.count(); ++i)
            m_rowRecords[i + 1] = i;
        return;
    }

    m_rowRecords.clear();
    SetHeaderCell("No.", 0);
    SetHeaderCell("Attribute Name", 1);
    SetHeaderCell("Default Value", 2);
    m_grid->setFixedRowCount(1);
    m_grid->setFixedColumnCount(1);
    const std::size_t index = m_list.findFirst(code);
    if (index == CodeList::npos)
        return;
    const CodeData &record = m_list.recordAt(index);
    for (int k = 1; k <= CodeData::AttributeCount; ++k)
        AppendTableRow("Info " + std::to_string(k), record.defaultValue(k), true);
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
        const std::string value = m_grid->cellText(row, 2);
        const std::size_t index = m_list.findFirst(m_currentCode);
        if (index == CodeList::npos || row > CodeData::AttributeCount)
            return;
        if (m_list.recordAt(index).defaultValue(row) != value) {
            m_list.setDefault(m_currentCode, row, value);
            setModified(true);
        }
        return;
    }

    const std::string text = m_grid->cellText(row, column);
    if (column == 1) {
        if (isDuplicateCode(text, row)) {
            rejectCode(row);
            *result = -1;
            return;
        }
    } else {
        // Leaving a row through another column must not let a repeated code
        // in either: attribute edits of the second would reach the first.
        const std::string code = m_grid->cellText(row, 1);
        if (!code.empty() && isDuplicateCode(code, row)) {
            rejectCode(row);
            *result = -1;
            return;
        }
    }

    if (column == 2 && text.size() > 2)
        m_grid->setCellText(row, 2, text.substr(0, 2));

    const std::string code = m_grid->cellText(row, 1);
    const std::string shortcut = m_grid->cellText(row, 2);
    if (code.empty())
        return;
    // A row keeps the record it was first committed to. New rows committed
    // in table order give row r record r - 1; a new row committed while a
    // new row above it is still empty gets the next record all the same,
    // and the row above later gets one of its own instead of overwriting it.
    std::size_t index = recordOfRow(row);
    ensureRootNode();
    if (index == CodeList::npos) {
        index = m_list.count();
        CommitCodeRow(int(index) + 1, code, shortcut);
        if (m_rowRecords.size() <= std::size_t(row))
            m_rowRecords.resize(std::size_t(row) + 1, CodeList::npos);
        m_rowRecords[std::size_t(row)] = index;
    } else {
        CommitCodeRow(int(index) + 1, code, shortcut);
    }
}

std::size_t CQuilletView::recordOfRow(int row) const
{
    return std::size_t(row) < m_rowRecords.size() ? m_rowRecords[std::size_t(row)] : CodeList::npos;
}

bool CQuilletView::isDuplicateCode(const std::string &code, int row) const
{
    for (int i = 1, rows = m_grid->rowCount(); i < rows; ++i) {
        if (i != row && m_grid->cellText(i, 1) == code)
            return true;
    }
    return false;
}

void CQuilletView::rejectCode(int row)
{
    m_ui.showMessage(window(), QString::fromLatin1(IllegalCodeName), UserInteraction::Icon::Warning);
    m_grid->setFocus();
    m_grid->editCell(row, 1);
}

void CQuilletView::ensureRootNode()
{
    if (!m_codeTree->rootNode())
        m_codeTree->addRootNode(m_list.name);
}

void CQuilletView::CommitCodeRow(int row, const std::string &code, const std::string &shortcut)
{
    const std::size_t count = m_list.count();
    if (row >= 1 && std::size_t(row) <= count) {
        const std::size_t index = std::size_t(row) - 1;
        const CodeData &record = m_list.recordAt(index);
        const bool changed = record.Code != code || record.Shortcut != shortcut;
        if (record.Code != code)
            m_codeTree->renameCodeNode(index, std::string(record.Code), code);
        m_list.updateCode(index, code, shortcut);
        if (changed)
            setModified(true);
        return;
    }

    m_list.appendCode(code, shortcut);
    m_codeTree->addCodeNode(code);
    m_tree->viewport()->update();
    setModified(true);
}

// --- the code tree -------------------------------------------------------------

bool CQuilletView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<const QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton)
            OnTreeClick(press->position().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void CQuilletView::OnTreeClick(const QPoint &position)
{
    // The edit in the table is committed or turned down first; the click
    // goes on either way. A rebuild below closes an editor that a rejection
    // opened again, without storing its text.
    m_grid->runEndEditStep();

    QTreeWidgetItem *hit = m_tree->itemAt(position);
    if (!hit)
        return;
    std::string text = CodeTree::nodeBytes(hit);
    if (!hit->parent()) {
        m_tableMode = CodeTable;
    } else if (hit->childCount() > 0) {
        m_tableMode = AttributeTable;
    } else {
        text = CodeTree::nodeBytes(hit->parent());
        m_tableMode = AttributeTable;
    }
    RebuildTable(text);
}
