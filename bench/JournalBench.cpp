// The recovery journal's cost in the editor on the large benchmark list:
// opening the file, the first change after opening (which writes the whole
// list), one edit, a delete and a move, each with the journal following the
// list and without it, in the same run; and flushing the journal to disk.

#include "BenchCodeList.h"
#include "CQuilletView.h"
#include "CrfWriter.h"
#include "RecoveryJournalFollower.h"
#include "SilentUser.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An editor view with the list file open, its journal following it or not.
class Editor
{
public:
    Editor(const BenchFile &file, bool withJournal)
    {
        m_view = std::make_unique<CQuilletView>(m_user);
        m_view->OnInitialUpdate();
        m_view->resize(m_view->sizeHint());
        m_view->show();
        QApplication::processEvents();
        if (withJournal)
            m_journal = std::make_unique<RecoveryJournalFollower>(
                m_view->editedList(), m_folder.filePath(QStringLiteral("editor.journal")));
        m_openSeconds = secondsOf([&] {
            m_opened = m_view->openFile(QString::fromStdString(file.path()));
            QApplication::processEvents();
        });
    }

    bool opened() const { return m_opened; }
    double openSeconds() const { return m_openSeconds; }
    CQuilletView &view() { return *m_view; }
    RecoveryJournalFollower *journal() { return m_journal.get(); }

    // A change of the code in the middle of the list, as committed from
    // the table.
    void edit(int n)
    {
        const int row = int(m_view->codeList().count() / 2) + 1;
        m_view->CommitCodeRow(row, "EDITED" + std::to_string(n), std::to_string(n % 100));
        QApplication::processEvents();
    }

private:
    SilentUser m_user;
    QTemporaryDir m_folder;
    std::unique_ptr<CQuilletView> m_view;
    std::unique_ptr<RecoveryJournalFollower> m_journal;
    bool m_opened = false;
    double m_openSeconds = 0;
};

const BenchFile &listFile()
{
    static const BenchFile file(writeCrf(makeBenchCodeList(100'000)));
    return file;
}

// Opening, without and with the journal in turn; the ratio is the journal's
// cost.
void BM_OpenWithJournal(benchmark::State &state)
{
    double without = 0;
    double with = 0;
    for (auto _ : state) {
        for (bool withJournal : {false, true}) {
            Editor editor(listFile(), withJournal);
            if (!editor.opened())
                state.SkipWithError("the file did not open");
            (withJournal ? with : without) += editor.openSeconds();
        }
    }
    state.counters["open_ms"] = 1000 * without / double(state.iterations());
    state.counters["open_with_journal_ms"] = 1000 * with / double(state.iterations());
    state.counters["with_vs_without"] = with / without;
}

// The first change after opening: with the journal, the whole list is
// written then.
void BM_FirstEditAfterOpening(benchmark::State &state)
{
    const bool withJournal = state.range(0) != 0;
    double seconds = 0;
    double flushSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Editor editor(listFile(), withJournal);
        state.ResumeTiming();
        seconds += secondsOf([&] { editor.edit(0); });
        state.PauseTiming();
        if (withJournal)
            flushSeconds += secondsOf([&] { editor.journal()->flush(); });
        state.ResumeTiming();
    }
    state.counters["edit_ms"] = 1000 * seconds / double(state.iterations());
    if (withJournal)
        state.counters["fsync_whole_list_ms"] = 1000 * flushSeconds / double(state.iterations());
}

enum class Change { Edit, Delete, Move };

// Later changes, each one record in the journal.
void BM_Change(benchmark::State &state, Change change)
{
    const bool withJournal = state.range(0) != 0;
    Editor editor(listFile(), withJournal);
    if (!editor.opened()) {
        state.SkipWithError("the file did not open");
        return;
    }
    editor.edit(0);
    if (withJournal)
        editor.journal()->flush();
    int n = 1;
    double flushSeconds = 0;
    for (auto _ : state) {
        const std::size_t middle = editor.view().codeList().count() / 2;
        switch (change) {
        case Change::Edit:
            editor.edit(n);
            break;
        case Change::Delete:
            editor.view().deleteCode(middle);
            break;
        case Change::Move:
            editor.view().moveCode(middle, n % 2 ? 1 : -1);
            break;
        }
        QApplication::processEvents();
        ++n;
        state.PauseTiming();
        if (withJournal)
            flushSeconds += secondsOf([&] { editor.journal()->flush(); });
        state.ResumeTiming();
    }
    if (withJournal)
        state.counters["fsync_one_change_ms"] = 1000 * flushSeconds / double(state.iterations());
}

void BM_Edit(benchmark::State &state)
{
    BM_Change(state, Change::Edit);
}

void BM_Delete(benchmark::State &state)
{
    BM_Change(state, Change::Delete);
}

void BM_Move(benchmark::State &state)
{
    BM_Change(state, Change::Move);
}

}

// Argument: 0 without the journal, 1 with it.
BENCHMARK(BM_OpenWithJournal)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstEditAfterOpening)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Edit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
