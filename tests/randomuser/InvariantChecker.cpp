/*
 * Compares what the editor shows with its code list around each user action and gathers the
 * mismatches in m_found. beginAction clears the flags of the action; while it runs, the callbacks
 * set on the user look for saves and note the replies; endAction runs the checks and hands the
 * violations over. Two baselines outlast an action: how often each code came, and the content that
 * counts as unchanged.
 */
#include "InvariantChecker.h"

#include "CQuilletView.h"
#include "CodeTreeView.h"
#include "EditorDriver.h"
#include "TextCodec.h"

#include <QFileInfo>
#include <QTableView>
#include <QTreeView>

namespace {

// For the codes A, B, A this gives A 2 and B 1. A code that is not in the list has no entry, which
// checkRepeats reads as 0.
std::map<std::string, std::size_t> copiesOf(const CodeList &list)
{
    std::map<std::string, std::size_t> copies;
    for (const CodeData &record : list.records())
        ++copies[record.Code];
    return copies;
}

// Whether a node's text shows `bytes`: all of them, or the beginning of a
// text too long to paint.
bool shows(const QModelIndex &node, const std::string &bytes)
{
    const QString text = node.data(Qt::DisplayRole).toString();
    return text == TextCodec::toScreen(bytes) || text == TextCodec::toDisplay(bytes);
}

std::string textOf(const QModelIndex &node)
{
    return "\"" + node.data(Qt::DisplayRole).toString().toStdString() + "\"";
}

}

// The list the driver holds now is the first baseline, so repeats already in it are not reported.
// currentContent() reads m_driver, which is declared before m_unchanged and therefore set by then.
InvariantChecker::InvariantChecker(EditorDriver &driver)
    : m_driver(driver)
    , m_ledger(std::make_unique<TableLedger>(driver.view()))
    , m_saved(QDir(driver.folder()))
    , m_copies(copiesOf(driver.view().codeList()))
    , m_unchanged(currentContent())
    , m_texts(std::make_unique<TextInvariants>(driver.grid(), driver.view().editedList()))
{
    RandomUserInteraction &user = driver.user();
    // Looking before each answer compares a save with the list as it is at that moment; the answer
    // may go on to replace the list.
    user.beforeAnswer = [this](const std::string &) { lookForSaves(); };
    user.afterAnswer = [this](const RandomUserInteraction::Reply &reply) { answered(reply); };
}

// The callbacks hold this pointer and the user belongs to the driver, so they must be gone before
// the checker is.
InvariantChecker::~InvariantChecker()
{
    m_driver.user().beforeAnswer = nullptr;
    m_driver.user().afterAnswer = nullptr;
}

InvariantChecker::ListContent InvariantChecker::currentContent() const
{
    const CodeList &list = m_driver.view().codeList();
    return {list.name, list.records()};
}

void InvariantChecker::lookForSaves()
{
    // With the baseline moved here, New or Open right after a save needs no question.
    m_saved.look(m_driver.view().codeList(), m_found, [this] {
        m_unchanged = currentContent();
        ++m_saves;
    });
}

void InvariantChecker::answered(const RandomUserInteraction::Reply &reply)
{
    // That the question came is enough, whatever the reply to it was.
    if (reply.kind == "ask") {
        m_askedToSave = true;
        return;
    }
    // Only a reply that can really replace the list counts: New with two values, the first not
    // empty, or Open with a path to an existing file.
    const bool replaces = !reply.cancel
        && ((reply.kind == "new" && reply.values.size() == 2 && !reply.values[0].empty())
            || (reply.kind == "open" && QFileInfo(m_driver.user().pathOf(reply)).isFile()));
    if (!replaces)
        return;
    // Content is compared by value, so a change typed and then taken back counts as none. This
    // needs the old list to be still in place when the reply arrives, which is why the new
    // baseline waits for endAction.
    if (!m_askedToSave && currentContent() != m_unchanged)
        m_found.push_back({7, "File " + std::string(reply.kind == "new" ? "New" : "Open")
                                  + " dropped a code list with unsaved changes without asking"});
    m_listReplaced = true;
}

void InvariantChecker::beginAction()
{
    // A flag left over from an earlier action would excuse a New that asked nothing, or switch off
    // the check for repeats.
    m_listReplaced = false;
    m_askedToSave = false;
    m_texts->watchEditor();
}

std::vector<Violation> InvariantChecker::endAction()
{
    // Catches a save that no later question followed.
    lookForSaves();
    m_ledger->endAction(m_driver.userMayHavePickedCell(), m_found);
    checkTree();
    checkRepeats();
    m_texts->endAction(m_found);
    checkBoldNode();
    // By now the new list is in place. Without this step it would differ from the baseline and
    // count as unsaved at the next New or Open.
    if (m_listReplaced)
        m_unchanged = currentContent();
    // Leaves m_found empty, so that a violation is handed out once.
    return std::exchange(m_found, {});
}

// Stops at the first wrong code or attribute node, because one shifted row would otherwise bring a
// violation for each row after it. A wrong root text does not stop the check.
void InvariantChecker::checkTree()
{
    const CodeList &list = m_driver.view().codeList();
    const QAbstractItemModel *model = m_driver.tree().model();
    const int topLevel = model->rowCount();
    if (topLevel == 0) {
        if (list.count() > 0)
            m_found.push_back({1, "the code tree is empty but the list has " + std::to_string(list.count()) + " codes"});
        return;
    }
    const QModelIndex root = model->index(0, 0);
    if (!shows(root, list.name))
        m_found.push_back({1, "the root node shows " + textOf(root) + " for the name \"" + list.name + "\""});
    const int codes = model->rowCount(root);
    // Equal counts also keep recordAt in the loop below within the list.
    if (std::size_t(codes) != list.count()) {
        m_found.push_back({1, "the root node has " + std::to_string(codes) + " code nodes for "
                                  + std::to_string(list.count()) + " codes"});
        return;
    }
    for (int i = 0; i < codes; ++i) {
        const QModelIndex node = model->index(i, 0, root);
        const std::string &code = list.recordAt(std::size_t(i)).Code;
        if (!shows(node, code)) {
            m_found.push_back({1, "code node " + std::to_string(i) + " shows " + textOf(node) + " for the code \""
                                      + code + "\""});
            return;
        }
        if (model->rowCount(node) != CodeData::AttributeCount) {
            m_found.push_back({1, "code node " + std::to_string(i) + " has " + std::to_string(model->rowCount(node))
                                      + " attribute nodes"});
            return;
        }
        // Row k - 1 holds "Info k": row 0 shows "Info 1".
        for (int k = 1; k <= CodeData::AttributeCount; ++k) {
            const QModelIndex attribute = model->index(k - 1, 0, node);
            if (!shows(attribute, "Info " + std::to_string(k)) || model->rowCount(attribute) != 0) {
                m_found.push_back({1, "attribute node " + std::to_string(k) + " of code node " + std::to_string(i)
                                          + " shows " + textOf(attribute)});
                return;
            }
        }
    }
    for (int i = 1; i < topLevel; ++i) {
        if (model->rowCount(model->index(i, 0)) != 0)
            m_found.push_back({1, "top-level node " + std::to_string(i) + " has children"});
    }
}

// Reports a code only when it is repeated and came more often than before: from 1 to 2 is a
// violation, from 0 to 1 or from 3 to 2 is not. After New or Open the counts are only taken over.
void InvariantChecker::checkRepeats()
{
    std::map<std::string, std::size_t> copies = copiesOf(m_driver.view().codeList());
    if (!m_listReplaced) {
        for (const auto &[code, count] : copies) {
            const auto before = m_copies.find(code);
            const std::size_t was = before == m_copies.end() ? 0 : before->second;
            if (count > 1 && count > was)
                m_found.push_back({3, "the code \"" + code + "\" came " + std::to_string(was) + " times and now "
                                          + std::to_string(count) + " times"});
        }
    }
    // Taken over after a violation too, so the same repeat is not reported again after the next
    // action.
    m_copies = std::move(copies);
}

void InvariantChecker::checkBoldNode()
{
    const CQuilletView &view = m_driver.view();
    const auto *tree = qobject_cast<const CodeTreeView *>(&m_driver.tree());
    if (!tree || tree->model()->rowCount() == 0)
        return;
    const QModelIndex bold = tree->shownNode();
    const QModelIndex root = tree->model()->index(0, 0);
    if (view.tableMode() == CQuilletView::CodeTable) {
        if (bold != root)
            m_found.push_back({10, "the code table is shown but the node in bold is " + (bold.isValid() ? textOf(bold) : "none")});
        return;
    }
    // Attribute tables belong to code nodes, so the bold node must be a direct child of the root,
    // neither the root itself nor an "Info" node.
    if (!bold.isValid() || bold.parent() != root) {
        m_found.push_back({10, "the attribute table of \"" + view.currentCode() + "\" is shown but the node in bold is "
                                  + (bold.isValid() ? textOf(bold) : "none")});
        return;
    }
    // Code nodes stand in list order, so the row under the root is the position in the list.
    const std::string &code = view.codeList().recordAt(std::size_t(bold.row())).Code;
    if (code != view.currentCode())
        m_found.push_back({10, "the attribute table of \"" + view.currentCode() + "\" is shown for the bold node of \""
                                  + code + "\""});
}
