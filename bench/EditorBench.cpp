// Opening a code list file in the editor: the reading, the code tree with
// its nine nodes per code, and the code table, all built and laid out on the
// offscreen platform.

#include "CQuilletView.h"
#include "CodeList.h"
#include "CrfWriter.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The editor's user, who is never asked anything while a good file opens.
class SilentUser : public UserInteraction
{
public:
    void showMessage(QWidget *, const QString &, Icon) override {}
    Answer askYesNoCancel(QWidget *, const QString &) override { return Answer::No; }
    bool askYesNo(QWidget *, const QString &) override { return true; }
    QString chooseOpenPath(QWidget *) override { return {}; }
    QString chooseSavePath(QWidget *) override { return {}; }
    bool askNewCodeName(QWidget *, std::string &, std::string &) override { return false; }
    bool askRenameCode(QWidget *, std::string &) override { return false; }
    void showAbout(QWidget *) override {}
};

std::string codeListFile(int codes)
{
    CodeList list;
    list.name = "Bench";
    for (int i = 0; i < codes; ++i) {
        const std::string code = "CODE" + std::to_string(i);
        list.appendCode(code, std::to_string(i % 100));
        for (int k = 1; k <= 8; ++k)
            list.setDefault(code, k, "default " + std::to_string(k));
    }
    return writeCrf(list);
}

void openInEditor(benchmark::State &state)
{
    const int codes = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.crf"));
    {
        const std::string bytes = codeListFile(codes);
        QFile file(path);
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly)
            || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            state.SkipWithError("cannot write the code list file");
            return;
        }
    }

    SilentUser user;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<CQuilletView>(user);
        view->OnInitialUpdate();
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();

        const bool opened = view->openFile(path);
        QApplication::processEvents();

        state.PauseTiming();
        if (!opened || view->codeList().count() != std::size_t(codes))
            state.SkipWithError("the file did not open completely");
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * codes);
}

}

BENCHMARK(openInEditor)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
