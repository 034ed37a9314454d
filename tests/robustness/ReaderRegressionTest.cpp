// The properties the fuzz targets check, replayed on the seed corpus and on
// every input a fuzzer found: the normal and sanitizer builds keep them too.
#include "CompactExportProperties.h"
#include "FastLineProperties.h"
#include "ReaderProperties.h"
#include "TextRuleProperties.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Check = std::function<std::optional<std::string>(std::string_view)>;

std::vector<fs::path> inputsOf(const std::string &target)
{
    std::vector<fs::path> inputs;
    for (const char *kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(QUILLET_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(folder))
            continue;
        for (const auto &entry : fs::directory_iterator(folder)) {
            if (!entry.path().filename().string().starts_with("."))
                inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void expectPropertiesHold(const std::string &target, const Check &check)
{
    const std::vector<fs::path> inputs = inputsOf(target);
    ASSERT_FALSE(inputs.empty()) << "no inputs for " << target;
    for (const fs::path &input : inputs) {
        const auto failure = check(fileBytes(input));
        EXPECT_FALSE(failure.has_value()) << input.string() << ": " << failure.value_or("");
    }
}

TEST(ReaderRegressions, CrfReaderKeepsItsPropertiesOnEveryKeptInput)
{
    expectPropertiesHold("crf_reader", ReaderProperties::checkCrfReader);
}

TEST(ReaderRegressions, CsvImportKeepsItsPropertiesOnEveryKeptInput)
{
    expectPropertiesHold("csv_import", ReaderProperties::checkCsvImport);
}

// The fast splitting of data lines against the reference, and the reading
// that keeps nothing against the list-building one, on the reader's inputs
// and those kept for the fast path.
TEST(ReaderRegressions, FastReadingMatchesTheReferenceOnEveryKeptInput)
{
    expectPropertiesHold("crf_reader", FastLineProperties::checkFastReading);
    expectPropertiesHold("crf_fast_line", FastLineProperties::checkFastReading);
}

TEST(ReaderRegressions, RecoveryJournalReaderKeepsItsPropertiesOnEveryKeptInput)
{
    expectPropertiesHold("recovery_journal", ReaderProperties::checkRecoveryJournal);
}

TEST(ReaderRegressions, TextRuleKeepsItsPropertiesOnEveryKeptInput)
{
    expectPropertiesHold("text_rule", TextRuleProperties::checkTextRule);
}

// Export's compact store against the code list: the same CSV bytes with
// every delimiter, on the reader's inputs and those kept for the fast path.
TEST(ReaderRegressions, CompactExportMatchesTheListOnEveryKeptInput)
{
    expectPropertiesHold("crf_reader", CompactExportProperties::checkCompactExport);
    expectPropertiesHold("crf_fast_line", CompactExportProperties::checkCompactExport);
}

} // namespace
