// Cost of writing and reading ".crf" files of 1,000 to 100,000 codes.
#include "CodeList.h"
#include "CrfReader.h"
#include "CrfWriter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A code list of `count` codes, each with a shortcut and three defaults.
CodeList makeCodeList(std::size_t count)
{
    CodeList list;
    list.name = "Benchmark list";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string code = "CODE" + std::to_string(i);
        list.appendCode(code, std::to_string(i % 100));
        list.setDefault(code, 1, "default value " + std::to_string(i));
        list.setDefault(code, 4, "with blanks, and a comma");
        list.setDefault(code, 8, "8");
    }
    return list;
}

void setCounters(benchmark::State &state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["codes"] = static_cast<double>(state.range(0));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_WriteCrf(benchmark::State &state)
{
    const CodeList list = makeCodeList(static_cast<std::size_t>(state.range(0)));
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
    const std::string bytes = writeCrf(makeCodeList(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        CodeList list;
        CodeListSink sink(list);
        const CrfReadResult result = readCrf(bytes, sink);
        if (!result.complete() || list.count() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(list.records().data());
    }
    setCounters(state, bytes.size());
}

BENCHMARK(BM_WriteCrf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCrf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
