// Cost of writing and reading ".crf" files of 1,000 to 100,000 codes.
//
// Each reading is timed next to a plain pass over the same bytes in the same
// iteration, so that the gap to the streaming limit shows in every run:
// - BM_ReadCrf reads bytes already in memory; its reference counts their
//   line ends with memchr.
// - BM_LoadCrfFile loads a file as File Open and quillet-crf do; its
//   reference reads the same file with read(2) into one reused buffer.
// - BM_LoadCrfFileByKernel loads it with the fast splitting of data lines
//   off (the byte-by-byte splitting alone) and on, in the same iteration.
// - BM_SplitDataLines splits the file's data lines alone with one kernel of
//   the fast path (0 = the byte-by-byte reference, 1 portable, 2 SSE2,
//   3 AVX2), in place as the reader splits them, next to the reference
//   splitting the same lines.
// Counters: MB/s is the reading's throughput, plain_MB/s the reference's,
// x_plain the reading's time over the reference's.
#include "BenchCodeList.h"
#include "CodeList.h"
#include "CrfLoader.h"
#include "CrfReadResult.h"
#include "CrfStreamReader.h"
#include "CrfWriter.h"
#include "CrfFastLine.h"
#include "CrfLineParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void setCounters(benchmark::State &state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["codes"] = static_cast<double>(state.range(0));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void setReferenceCounters(benchmark::State &state, std::size_t bytes, double readingSeconds,
                          double referenceSeconds)
{
    const double totalBytes = static_cast<double>(bytes) * static_cast<double>(state.iterations());
    state.counters["MB/s"] = totalBytes / readingSeconds / 1e6;
    state.counters["plain_MB/s"] = totalBytes / referenceSeconds / 1e6;
    state.counters["x_plain"] = readingSeconds / referenceSeconds;
}

std::size_t countLineEnds(std::string_view bytes)
{
    std::size_t count = 0;
    const char *pos = bytes.data();
    const char *end = pos + bytes.size();
    while ((pos = static_cast<const char *>(std::memchr(pos, '\n', static_cast<std::size_t>(end - pos))))) {
        ++count;
        ++pos;
    }
    return count;
}

// Reads the whole file into `buffer` with read(2); returns the bytes read.
std::size_t plainRead(const std::string &path, std::vector<char> &buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t total = 0;
    for (;;) {
        if (total == buffer.size())
            buffer.resize(buffer.size() * 2 + 4096);
        const ssize_t count = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (count <= 0)
            break;
        total += static_cast<std::size_t>(count);
    }
    ::close(fd);
    return total;
}

void BM_WriteCrf(benchmark::State &state)
{
    const CodeList list = makeBenchCodeList(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string written = writeCrf(list);
        bytes = written.size();
        benchmark::DoNotOptimize(written.data());
    }
    setCounters(state, bytes);
}

void BM_ReadCrf(benchmark::State &state)
{
    const std::size_t codes = static_cast<std::size_t>(state.range(0));
    const std::string bytes = writeCrf(makeBenchCodeList(codes));
    double readingSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(countLineEnds(bytes));
        referenceSeconds += secondsSince(start);

        start = Clock::now();
        CodeList list;
        CodeListStreamSink sink(list);
        const CrfReadResult result = CrfStreamReader(sink).finish(bytes);
        benchmark::DoNotOptimize(list.records().data());
        const double seconds = secondsSince(start);
        readingSeconds += seconds;
        state.SetIterationTime(seconds);
        if (!result.complete() || list.count() != codes)
            state.SkipWithError("reading failed");
    }
    setCounters(state, bytes.size());
    setReferenceCounters(state, bytes.size(), readingSeconds, referenceSeconds);
}

void BM_LoadCrfFile(benchmark::State &state)
{
    const std::size_t codes = static_cast<std::size_t>(state.range(0));
    const std::string bytes = writeCrf(makeBenchCodeList(codes));
    const BenchFile file(bytes);
    // The reference's buffer is in place before timing starts.
    std::vector<char> buffer(bytes.size() + 1);
    plainRead(file.path(), buffer);
    double readingSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(plainRead(file.path(), buffer));
        referenceSeconds += secondsSince(start);

        start = Clock::now();
        CodeList list;
        const CrfLoadResult result = loadCrfFile(file.path(), list);
        benchmark::DoNotOptimize(list.records().data());
        const double seconds = secondsSince(start);
        readingSeconds += seconds;
        state.SetIterationTime(seconds);
        if (!result.complete() || list.count() != codes)
            state.SkipWithError("loading failed");
    }
    setCounters(state, bytes.size());
    setReferenceCounters(state, bytes.size(), readingSeconds, referenceSeconds);
}

// Loads the file with the fast path off and on in each iteration.
void BM_LoadCrfFileByKernel(benchmark::State &state)
{
    const std::size_t codes = static_cast<std::size_t>(state.range(0));
    const BenchFile file(writeCrf(makeBenchCodeList(codes)));
    const CrfFastLine::Kernel best = CrfFastLine::bestKernel();
    double offSeconds = 0;
    double onSeconds = 0;
    for (auto _ : state) {
        double iterationOnSeconds = 0;
        for (const CrfFastLine::Kernel kernel : {CrfFastLine::Kernel::Reference, best}) {
            CrfFastLine::setActiveKernel(kernel);
            const Clock::time_point start = Clock::now();
            CodeList list;
            const CrfLoadResult result = loadCrfFile(file.path(), list);
            benchmark::DoNotOptimize(list.records().data());
            const double seconds = secondsSince(start);
            (kernel == best ? onSeconds : offSeconds) += seconds;
            if (kernel == best)
                iterationOnSeconds = seconds;
            if (!result.complete() || list.count() != codes)
                state.SkipWithError("loading failed");
        }
        state.SetIterationTime(iterationOnSeconds);
    }
    CrfFastLine::setActiveKernel(best);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["off_ms"] = offSeconds / iterations * 1e3;
    state.counters["on_ms"] = onSeconds / iterations * 1e3;
    state.counters["x_off"] = onSeconds / offSeconds;
    state.SetLabel(CrfFastLine::kernelName(best));
}

// The data lines of a file: those that begin, past blanks, with a quote.
std::vector<std::string_view> dataLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        const std::string_view line = bytes.substr(pos, end - pos);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] == '"')
            lines.push_back(line.substr(first));
        pos = end + 1;
    }
    return lines;
}

// The bytes of `bytes` after `line`, a view into it: the reader lets the
// fast path read them, as it reads lines inside its buffer.
std::size_t readableAfter(std::string_view bytes, std::string_view line)
{
    return static_cast<std::size_t>(bytes.data() + bytes.size() - (line.data() + line.size()));
}

void BM_SplitDataLines(benchmark::State &state)
{
    const auto kernel = static_cast<CrfFastLine::Kernel>(state.range(0));
    const std::vector<CrfFastLine::Kernel> available = CrfFastLine::availableKernels();
    if (std::find(available.begin(), available.end(), kernel) == available.end()) {
        state.SkipWithError("this processor or build lacks the kernel");
        return;
    }
    const std::string bytes = writeCrf(makeBenchCodeList(100000));
    const std::vector<std::string_view> lines = dataLines(bytes);
    std::size_t lineBytes = 0;
    for (const std::string_view line : lines)
        lineBytes += line.size();
    std::vector<CrfLine::DataField> fields;
    double kernelSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const std::string_view line : lines) {
            CrfLine::splitDataLine(line, fields);
            benchmark::DoNotOptimize(fields.data());
        }
        referenceSeconds += secondsSince(start);

        start = Clock::now();
        std::size_t taken = 0;
        for (const std::string_view line : lines) {
            if (kernel == CrfFastLine::Kernel::Reference)
                CrfLine::splitDataLine(line, fields);
            else
                taken += CrfFastLine::splitPlainLine(line, fields, kernel, readableAfter(bytes, line)) ? 1 : 0;
            benchmark::DoNotOptimize(fields.data());
        }
        const double seconds = secondsSince(start);
        kernelSeconds += seconds;
        state.SetIterationTime(seconds);
        if (kernel != CrfFastLine::Kernel::Reference && taken != lines.size())
            state.SkipWithError("the fast path left lines of the writer's");
    }
    const double totalBytes = static_cast<double>(lineBytes) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(totalBytes));
    state.counters["MB/s"] = totalBytes / kernelSeconds / 1e6;
    state.counters["reference_MB/s"] = totalBytes / referenceSeconds / 1e6;
    state.counters["x_reference"] = kernelSeconds / referenceSeconds;
    state.counters["lines"] = static_cast<double>(lines.size());
    state.SetLabel(CrfFastLine::kernelName(kernel));
}

BENCHMARK(BM_WriteCrf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCrf)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCrfFile)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCrfFileByKernel)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitDataLines)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
