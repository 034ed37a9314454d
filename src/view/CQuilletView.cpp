#include "CQuilletView.h"

#include "CGridCtrl.h"
#include "CodeCommands.h"
#include "CodeTable.h"
#include "CodeTreeModel.h"
#include "CodeTreeView.h"
#include "CQuilletDoc.h"
#include "EditedCodeList.h"
#include "EditorActions.h"
#include "EditorForm.h"
#include "PaneFocusKeys.h"
#include "TextCodec.h"
#include "TreeImages.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

CQuilletView::CQuilletView(UserInteraction &ui, QWidget *parent) : QWidget(parent)
{
    m_doc = new CQuilletDoc(ui, this, this);
    EditedCodeList &codes = m_doc->codes();
    m_treeModel = new CodeTreeModel(codes, this);

    // The form, in a scroll area that scrolls it when the window is smaller.
    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("formScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // Not a stop for the focus: the window starts with it in the tree.
    scroller->setFocusPolicy(Qt::NoFocus);
    auto *form = new EditorForm;
    scroller->setWidget(form);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);

    m_tree = new CodeTreeView(m_treeModel);
    m_tree->setObjectName(QStringLiteral("codeTree"));
    m_grid = new CGridCtrl;
    m_grid->setObjectName(QStringLiteral("table"));
    form->place(m_tree, m_grid);
    new PaneFocusKeys(this, m_tree, m_grid);
    m_table = new ::CodeTable(codes, *m_grid, ui, this);

    const auto endEditStep = [this] { return m_grid->runEndEditStep(); };
    m_doc->setEndEditStep(endEditStep);
    m_commands = new CodeCommands(codes, ui, this, endEditStep, this);
    m_actions = new EditorActions(*m_doc, *m_commands, this, [this] { return codeWithTheFocus(); }, this);

    connect(m_doc, &CQuilletDoc::fileOpened, this, [this] { m_tree->expand(m_treeModel->rootIndex()); });
    connect(m_table, &::CodeTable::shown, this, [this] { markShownTable(); });
    connect(m_table, &::CodeTable::codeMenuRequested, this, [this](std::size_t record, const QPoint &position) {
        m_actions->popUpCodeMenu(record, position, this);
    });
    connect(m_tree, &CodeTreeView::leftPressed, this, &CQuilletView::OnTreeClick);
    connect(m_tree, &CodeTreeView::entered, this, [this](const QModelIndex &node) {
        const QPersistentModelIndex kept(node);
        m_grid->runEndEditStep();
        if (kept.isValid())
            showNode(kept);
    });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, m_actions, &EditorActions::update);
    connect(m_tree, &CodeTreeView::rootMenuRequested, this, [this](const QPoint &position) {
        m_tree->selectNode(m_treeModel->rootIndex());
        m_actions->popUpRootMenu(position, this);
    });
    connect(m_tree, &CodeTreeView::codeMenuRequested, this, [this](std::size_t index, const QPoint &position) {
        // A refused edit has been reported; no menu comes on top of it.
        if (!m_grid->runEndEditStep() || index >= m_doc->codes().count())
            return;
        m_tree->selectNode(m_treeModel->codeIndex(index));
        m_actions->popUpCodeMenu(index, position, this);
    });

    // What a move, a sort or a delete leaves current stays in view (the
    // table's current row goes with its code by itself).
    connect(&codes, &EditedCodeList::changed, this, [this](const CodeListChange &change) {
        using Kind = CodeListChange::Kind;
        if (change.kind == Kind::Move || change.kind == Kind::Remove || change.kind == Kind::Sort)
            keepCurrentInView();
    });
}

CQuilletView::~CQuilletView()
{
    // The actions look at the table and the tree while the focus moves.
    delete m_actions;
    // The code table lets go of the table control, which shows its models.
    delete m_table;
    delete m_grid;
}

QSize CQuilletView::sizeHint() const
{
    return EditorForm::formSize();
}

const CodeList &CQuilletView::codeList() const
{
    return m_doc->codes().list();
}

const EditedCodeList &CQuilletView::editedList() const
{
    return m_doc->codes();
}

std::optional<TextRefusal> CQuilletView::showRestoredList(CodeList list, std::optional<ListEncoding> encoding)
{
    if (auto refused = m_doc->codes().restore(std::move(list), encoding))
        return refused;
    m_tree->expand(m_treeModel->rootIndex());
    return std::nullopt;
}

CQuilletView::TableMode CQuilletView::tableMode() const
{
    return m_table->mode() == ::CodeTable::Mode::Codes ? CodeTable : AttributeTable;
}

const std::string &CQuilletView::currentCode() const
{
    return m_table->lastShownCode();
}

QTreeView *CQuilletView::tree() const
{
    return m_tree;
}

void CQuilletView::setSaveFileCalls(FileCalls calls)
{
    m_doc->setSaveFileCalls(std::move(calls));
}

void CQuilletView::OnInitialUpdate()
{
    shrinkFrameToForm();
    m_tree->configure(TreeImages::load());
    m_table->initialize();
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

// --- commands, passed on -----------------------------------------------------

void CQuilletView::OnFileNew() { m_doc->newList(); }
void CQuilletView::OnFileOpen() { m_doc->open(); }
void CQuilletView::OnFileSave() { m_doc->save(); }
void CQuilletView::OnFileSaveAs() { m_doc->saveAs(); }
void CQuilletView::OnCodeName() { m_doc->rename(); }
bool CQuilletView::openFile(const QString &path) { return m_doc->openFile(path); }
bool CQuilletView::isModified() const { return m_doc->isModified(); }
bool CQuilletView::saveModified() { return m_doc->saveModified(); }
void CQuilletView::deleteCode(std::size_t index) { m_commands->deleteCode(index); }
void CQuilletView::moveCode(std::size_t index, int step) { m_commands->moveCode(index, step); }

void CQuilletView::CommitCodeRow(int row, const std::string &code, const std::string &shortcut)
{
    m_table->commitCode(row >= 1 ? std::size_t(row - 1) : NotFound, code, shortcut);
}

EditorActions::CurrentCode CQuilletView::codeWithTheFocus() const
{
    // In the table, its current row; anywhere else the tree's selected code.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == m_grid || m_grid->isAncestorOf(focus)))
        return {m_table->currentCodeRecord(), true};
    return {m_tree->selectedCode(), false};
}

void CQuilletView::keepCurrentInView()
{
    const QModelIndex node = m_tree->currentIndex();
    if (node.isValid())
        m_tree->scrollTo(node);
    m_grid->showCurrentCell();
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
    switch (m_treeModel->kind(node)) {
    case CodeTreeModel::NodeKind::Root:
        m_table->showCodes();
        break;
    case CodeTreeModel::NodeKind::Code:
    case CodeTreeModel::NodeKind::Attribute:
        m_table->showAttributes(m_treeModel->codeOf(node));
        // A repeated code shows its first record's values; the mark goes to
        // the node that was chosen.
        markShownTable(m_treeModel->kind(node) == CodeTreeModel::NodeKind::Code ? node : node.parent());
        break;
    case CodeTreeModel::NodeKind::None:
        break;
    }
}

void CQuilletView::markShownTable(const QModelIndex &node)
{
    if (m_table->mode() == ::CodeTable::Mode::Codes) {
        m_tree->markShownNode(m_treeModel->rootIndex());
        m_grid->setTableName(QStringLiteral("Code table"));
        return;
    }
    const std::size_t record = m_table->chosenRecord();
    m_tree->markShownNode(node.isValid() ? node : record == NotFound ? QModelIndex() : m_treeModel->codeIndex(record));
    m_grid->setTableName(QStringLiteral("Attributes of %1").arg(TextCodec::toDisplay(m_table->lastShownCode())));
}
