// The list commands on a 100,000-code list in the editor: Move to Top of the
// last code, Move to Bottom of the first, Sort Codes and Delete in the
// middle, each with the tree and the table following and painted, with the
// code table or an attribute table showing, and with the recovery journal
// off or on. The first argument is the table (0: the code table, 1: the
// attribute table of the code in the middle), the second the journal.

#include "BenchCodeList.h"
#include "CQuilletView.h"
#include "CodeCommands.h"
#include "CrfWriter.h"
#include "RecoveryJournalFollower.h"
#include "SilentUser.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Codes = 100'000;

const BenchFile &listFile()
{
    static const BenchFile file(writeCrf(makeBenchCodeList(Codes)));
    return file;
}

class Editor
{
public:
    explicit Editor(const benchmark::State &state)
    {
        m_view = std::make_unique<CQuilletView>(m_user);
        m_view->OnInitialUpdate();
        m_view->resize(m_view->sizeHint());
        m_view->show();
        QApplication::processEvents();
        if (state.range(1) != 0)
            m_journal = std::make_unique<RecoveryJournalFollower>(
                m_view->editedList(), m_folder.filePath(QStringLiteral("editor.journal")));
        m_opened = m_view->openFile(QString::fromStdString(listFile().path()))
            && m_view->codeList().count() == std::size_t(Codes);
        QApplication::processEvents();
        if (m_opened && state.range(0) != 0)
            showAttributesOf(Codes / 2);
        m_commands = m_view->findChild<CodeCommands *>();
    }

    bool ready() const
    {
        const auto wanted = m_attributes ? CQuilletView::AttributeTable : CQuilletView::CodeTable;
        return m_opened && m_commands && m_view->tableMode() == wanted;
    }
    CQuilletView &view() { return *m_view; }
    CodeCommands &commands() { return *m_commands; }
    std::size_t count() const { return m_view->codeList().count(); }

private:
    // A click on the code's node, as the user shows its attributes.
    void showAttributesOf(int code)
    {
        QTreeView *tree = m_view->tree();
        const QModelIndex node = tree->model()->index(code, 0, tree->model()->index(0, 0));
        tree->scrollTo(node);
        QApplication::processEvents();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(node).center());
        QApplication::processEvents();
        m_attributes = true;
    }

    SilentUser m_user;
    QTemporaryDir m_folder;
    std::unique_ptr<CQuilletView> m_view;
    std::unique_ptr<RecoveryJournalFollower> m_journal;
    CodeCommands *m_commands = nullptr;
    bool m_opened = false;
    bool m_attributes = false;
};

void BM_MoveLastToTop(benchmark::State &state)
{
    Editor editor(state);
    if (!editor.ready()) {
        state.SkipWithError("the list did not open, or its table did not show");
        return;
    }
    for (auto _ : state) {
        editor.commands().moveCodeToEnd(editor.count() - 1, true);
        QApplication::processEvents();
    }
}

void BM_MoveFirstToBottom(benchmark::State &state)
{
    Editor editor(state);
    if (!editor.ready()) {
        state.SkipWithError("the list did not open, or its table did not show");
        return;
    }
    for (auto _ : state) {
        editor.commands().moveCodeToEnd(0, false);
        QApplication::processEvents();
    }
}

// The first run sorts the list as written (CODE0, CODE1, ..., which is not
// the order of their bytes); later runs sort a sorted list, whose cost is
// the same for the tree and the table.
void BM_SortCodes(benchmark::State &state)
{
    Editor editor(state);
    if (!editor.ready()) {
        state.SkipWithError("the list did not open, or its table did not show");
        return;
    }
    for (auto _ : state) {
        editor.commands().sortCodes();
        QApplication::processEvents();
    }
}

void BM_DeleteInTheMiddle(benchmark::State &state)
{
    Editor editor(state);
    if (!editor.ready()) {
        state.SkipWithError("the list did not open, or its table did not show");
        return;
    }
    for (auto _ : state) {
        // Not the code whose attributes are shown.
        editor.commands().deleteCode(editor.count() / 2 + 10);
        QApplication::processEvents();
    }
}

// Table and journal: code table without and with the journal, attribute
// table without and with it.
void tablesAndJournal(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"attributes", "journal"});
    for (int attributes : {0, 1}) {
        for (int journal : {0, 1})
            b->Args({attributes, journal});
    }
    b->Unit(benchmark::kMillisecond);
}

}

BENCHMARK(BM_MoveLastToTop)->Apply(tablesAndJournal)->Iterations(3);
BENCHMARK(BM_MoveFirstToBottom)->Apply(tablesAndJournal)->Iterations(3);
BENCHMARK(BM_SortCodes)->Apply(tablesAndJournal)->Iterations(2);
BENCHMARK(BM_DeleteInTheMiddle)->Apply(tablesAndJournal)->Iterations(5);
