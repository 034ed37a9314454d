// The editor with a large code list: opening a file (reading, the code tree
// and the code table built, laid out and painted on the offscreen platform),
// set beside `quillet-crf check` on the same file in the same run; the
// process's peak memory with the file open, and the code list's share of
// it; and deleting and moving a code.

#include "BenchCodeList.h"
#include "CQuilletView.h"
#include "CheckCommand.h"
#include "CodeList.h"
#include "CrfLoader.h"
#include "CrfFastLine.h"
#include "CrfWriter.h"
#include "SilentUser.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A benchmark list of `codes` codes written to a temporary file. The list
// and the file's bytes are gone again once it is written: a string assigned
// an empty one keeps its buffer, which would count a second copy of the file
// in every peak measured after it.
class ListFile
{
public:
    explicit ListFile(int codes)
    {
        const std::string bytes = writeCrf(makeBenchCodeList(std::size_t(codes)));
        m_file.write(bytes);
        m_size = bytes.size();
    }

    QString path() const { return QString::fromStdString(m_file.path()); }
    std::size_t size() const { return m_size; }

private:
    BenchFile m_file;
    std::size_t m_size = 0;
};

std::unique_ptr<CQuilletView> shownView(UserInteraction &user)
{
    auto view = std::make_unique<CQuilletView>(user);
    view->OnInitialUpdate();
    view->resize(view->sizeHint());
    view->show();
    QApplication::processEvents();
    return view;
}

// Opens the file and lets the view lay itself out and paint.
bool openAndPaint(CQuilletView &view, const ListFile &file, int codes)
{
    const bool opened = view.openFile(file.path());
    QApplication::processEvents();
    return opened && view.codeList().count() == std::size_t(codes);
}

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenInEditor(benchmark::State &state)
{
    const int codes = int(state.range(0));
    const ListFile file(codes);
    SilentUser user;
    double openSeconds = 0;
    double checkSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // quillet-crf check on the same file, as the reference.
        std::ostringstream out;
        std::ostringstream err;
        checkSeconds += secondsOf([&] { runCheck(file.path().toStdString(), out, err); });
        auto view = shownView(user);
        state.ResumeTiming();

        bool opened = false;
        openSeconds += secondsOf([&] { opened = openAndPaint(*view, file, codes); });

        state.PauseTiming();
        if (!opened)
            state.SkipWithError("the file did not open completely");
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * codes);
    state.counters["check_ms"] = 1000 * checkSeconds / double(state.iterations());
    state.counters["open_vs_check"] = openSeconds / checkSeconds;
    state.counters["file_MB"] = double(file.size()) / 1e6;
}

// Opening with the fast splitting of data lines off, then on, in each
// iteration: the time to the painted table before and after it.
void BM_OpenInEditorByKernel(benchmark::State &state)
{
    const int codes = int(state.range(0));
    const ListFile file(codes);
    SilentUser user;
    const CrfFastLine::Kernel best = CrfFastLine::bestKernel();
    double offSeconds = 0;
    double onSeconds = 0;
    for (auto _ : state) {
        double iterationOnSeconds = 0;
        for (const CrfFastLine::Kernel kernel : {CrfFastLine::Kernel::Reference, best}) {
            CrfFastLine::setActiveKernel(kernel);
            auto view = shownView(user);
            bool opened = false;
            const double seconds = secondsOf([&] { opened = openAndPaint(*view, file, codes); });
            (kernel == best ? onSeconds : offSeconds) += seconds;
            if (kernel == best)
                iterationOnSeconds = seconds;
            if (!opened)
                state.SkipWithError("the file did not open completely");
            view.reset();
            QApplication::processEvents();
        }
        state.SetIterationTime(iterationOnSeconds);
    }
    CrfFastLine::setActiveKernel(best);
    const double iterations = double(state.iterations());
    state.counters["off_ms"] = 1000 * offSeconds / iterations;
    state.counters["on_ms"] = 1000 * onSeconds / iterations;
    state.counters["x_off"] = onSeconds / offSeconds;
    state.SetLabel(CrfFastLine::kernelName(best));
}

// The process's peak resident memory since the last reset, in bytes.
double peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

void resetPeakResident()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// peak_MB: the whole process at its peak while the file opens and the
// editor paints it; editor_MB: the shown editor before, with no list (Qt,
// fonts, the window); opening_MB: what opening added to that at the peak.
// Each is also given as a ratio to the file's size.
void BM_PeakMemoryWithTheFileOpen(benchmark::State &state)
{
    const int codes = int(state.range(0));
    const ListFile file(codes);
    SilentUser user;
    double peak = 0;
    double editor = 0;
    for (auto _ : state) {
        auto view = shownView(user);
        resetPeakResident();
        editor = peakResidentBytes();
        if (!openAndPaint(*view, file, codes))
            state.SkipWithError("the file did not open completely");
        peak = peakResidentBytes();
    }
    const double fileBytes = double(file.size());
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_vs_file"] = peak / fileBytes;
    state.counters["editor_MB"] = editor / 1e6;
    state.counters["opening_MB"] = (peak - editor) / 1e6;
    state.counters["opening_vs_file"] = (peak - editor) / fileBytes;
}

// The code list alone, read from the file as File Open reads it, with no
// tree and no table: what the records cost of the editor's peak.
void BM_PeakMemoryOfTheListAlone(benchmark::State &state)
{
    const int codes = int(state.range(0));
    const ListFile file(codes);
    double added = 0;
    for (auto _ : state) {
        CodeList list;
        resetPeakResident();
        const double before = peakResidentBytes();
        if (!loadCrfFile(file.path().toStdString(), list).complete() || list.count() != std::size_t(codes))
            state.SkipWithError("the file did not load completely");
        added = peakResidentBytes() - before;
    }
    state.counters["list_MB"] = added / 1e6;
    state.counters["list_vs_file"] = added / double(file.size());
    state.counters["per_code_B"] = added / double(codes);
}

// Deleting or moving a code in the middle of the list, with the tree and
// the table following and painted.
void BM_EditLargeList(benchmark::State &state, bool deleting)
{
    const int codes = int(state.range(0));
    const ListFile file(codes);
    SilentUser user;
    auto view = shownView(user);
    if (!openAndPaint(*view, file, codes)) {
        state.SkipWithError("the file did not open completely");
        return;
    }
    int step = 1;
    for (auto _ : state) {
        const std::size_t middle = view->codeList().count() / 2;
        if (deleting) {
            view->deleteCode(middle);
        } else {
            view->moveCode(middle, step);
            step = -step;
        }
        QApplication::processEvents();
    }
}

void BM_DeleteCode(benchmark::State &state)
{
    BM_EditLargeList(state, true);
}

void BM_MoveCode(benchmark::State &state)
{
    BM_EditLargeList(state, false);
}

}

BENCHMARK(BM_PeakMemoryWithTheFileOpen)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryOfTheListAlone)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInEditor)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInEditorByKernel)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteCode)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCode)->Arg(100'000)->Unit(benchmark::kMillisecond);
