// quillet-crf check and export on a generated ".crf" file of 10,000 and
// 100,000 codes, each run timed next to `wc -l` on the same file in the same
// iteration, so that the ratio holds on a busy machine too.
//
// Counters: wc_ms is the mean time of `wc -l`, x_wc the program's time over
// it; peak_MB is the largest resident size the program reached, x_file that
// over the file's size.
//
// QUILLET_CRF=path runs another build's quillet-crf instead of this one's.
#include "BenchCodeList.h"
#include "CrfWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

struct ProgramRun
{
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs `argv` with its standard output thrown away and waits for it.
ProgramRun runProgram(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    struct rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// One generated file per size, kept for the whole run. A child process
// makes it: a program started from here reports as its own peak resident
// size at least the peak this process ever had, so this one stays small.
const BenchFile &benchFile(std::size_t codes)
{
    static std::map<std::size_t, std::unique_ptr<BenchFile>> files;
    auto &file = files[codes];
    if (!file) {
        file = std::make_unique<BenchFile>();
        const pid_t pid = ::fork();
        if (pid == 0) {
            file->write(writeCrf(makeBenchCodeList(codes)));
            ::_exit(0);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("cannot make the benchmark file");
    }
    return *file;
}

// Runs `quillet-crf COMMAND FILE EXTRA...` next to `wc -l FILE`.
void runAgainstWc(benchmark::State &state, const std::string &command, std::vector<std::string> extra = {})
{
    const std::size_t codes = static_cast<std::size_t>(state.range(0));
    const BenchFile &file = benchFile(codes);
    const std::size_t fileBytes = std::filesystem::file_size(file.path());
    const std::vector<std::string> wc = {"wc", "-l", file.path()};
    const char *other = std::getenv("QUILLET_CRF");
    std::vector<std::string> program = {other ? other : QUILLET_CRF_PROGRAM, command, file.path()};
    program.insert(program.end(), extra.begin(), extra.end());

    double wcSeconds = 0;
    double programSeconds = 0;
    long peakKilobytes = 0;
    try {
        for (auto _ : state) {
            wcSeconds += runProgram(wc).seconds;
            const ProgramRun run = runProgram(program);
            programSeconds += run.seconds;
            peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
            state.SetIterationTime(run.seconds);
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double peakBytes = static_cast<double>(peakKilobytes) * 1024;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
    state.counters["codes"] = static_cast<double>(codes);
    state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
    state.counters["wc_ms"] = wcSeconds / iterations * 1e3;
    state.counters["x_wc"] = programSeconds / wcSeconds;
    state.counters["peak_MB"] = peakBytes / 1e6;
    state.counters["x_file"] = peakBytes / static_cast<double>(fileBytes);
}

void BM_CheckAgainstWc(benchmark::State &state)
{
    runAgainstWc(state, "check");
}

void BM_ExportAgainstWc(benchmark::State &state)
{
    runAgainstWc(state, "export");
}

// export -o: the CSV file written (and flushed to disk) beside the list.
void BM_ExportToFileAgainstWc(benchmark::State &state)
{
    const std::string output = benchFile(static_cast<std::size_t>(state.range(0))).path() + ".csv";
    runAgainstWc(state, "export", {"-o", output});
    std::filesystem::remove(output);
}

BENCHMARK(BM_CheckAgainstWc)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAgainstWc)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToFileAgainstWc)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
