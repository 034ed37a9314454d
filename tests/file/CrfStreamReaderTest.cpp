/*
 * Checks that CrfStreamReader gives the same result however its input is cut into pieces.
 * readWhole hands all bytes to finish and serves as the reference; readInPieces calls readLines
 * piece by piece, carries the untaken bytes over and ends with finish. The remaining tests pin
 * down that contract directly: how many bytes readLines takes, what finish does with the rest, and
 * that a stopped reader takes nothing more.
 */
#include "CrfStreamReader.h"

#include "TestFiles.h"

#include <filesystem>

namespace {

using Outcome = CrfReadResult::Outcome;

struct Reading
{
    CrfReadResult result;
    CodeList list;
};

// Skips readLines altogether: finish alone must read a complete input.
Reading readWhole(std::string_view bytes)
{
    Reading reading;
    CodeListStreamSink sink(reading.list);
    reading.result = CrfStreamReader(sink).finish(bytes);
    return reading;
}

// Reads `bytes` as a file read in blocks gives them: a new piece ends at
// each of `cuts`, and the bytes a piece leaves untaken go before the next.
Reading readInPieces(std::string_view bytes, const std::vector<std::size_t> &cuts)
{
    // The cuts must be in ascending order and not beyond the size. A cut at 0 or at the size
    // yields an empty piece, which the reader must accept too.
    Reading reading;
    CodeListStreamSink sink(reading.list);
    CrfStreamReader reader(sink);
    std::string pending;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (const std::size_t end : ends) {
        pending.append(bytes.substr(from, end - from));
        from = end;
        const std::size_t taken = reader.readLines(pending);
        EXPECT_LE(taken, pending.size());
        if (reader.stopped())
            break;
        // Only the taken bytes go; an unfinished line stays at the front and is offered again with
        // the next piece.
        pending.erase(0, taken);
    }
    // After a stop the rest is dropped, and finish is called just to fetch the result.
    reading.result = reader.finish(reader.stopped() ? std::string_view() : pending);
    return reading;
}

void expectSameReading(const Reading &actual, const Reading &expected)
{
    EXPECT_EQ(actual.result.outcome, expected.result.outcome);
    EXPECT_EQ(actual.result.line, expected.result.line);
    EXPECT_EQ(actual.result.codesRead, expected.result.codesRead);
    EXPECT_EQ(actual.list.name, expected.list.name);
    EXPECT_EQ(actual.list.records(), expected.list.records());
}

// Every checked-in file, the fixtures' stops included.
std::vector<std::string> testFiles()
{
    std::vector<std::string> paths;
    for (const char *folder : {"fixtures", "golden"}) {
        for (const auto &entry : std::filesystem::directory_iterator(testDataPath(folder)))
            paths.push_back(entry.path().string());
    }
    // The order of a directory iterator is unspecified; sorting keeps the order of the runs the
    // same everywhere.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Line ends of every kind, an empty line, and a stop at line 8, so that a
// piece ending between CR and LF would show in the stop line.
const std::string MixedLineEnds = "DEFINITIONS\r\n\r\n\tCODELIST\n\r\tNAME\t\"x\"\r\r\n\n\tNAME x\r\n";

TEST(CrfStreamReader, TwoPiecesReadAsTheWholeAtEveryCut)
{
    std::vector<std::string> inputs = {MixedLineEnds};
    for (const std::string &path : testFiles())
        inputs.push_back(fileContent(path));
    for (const std::string &bytes : inputs) {
        const Reading whole = readWhole(bytes);
        // The upper bound is included, so the whole input followed by an empty piece is tried as
        // well.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << bytes.substr(0, 40) << "... cut at " << cut);
            expectSameReading(readInPieces(bytes, {cut}), whole);
        }
    }
}

TEST(CrfStreamReader, OneByteAtATimeReadsAsTheWhole)
{
    for (const std::string &path : testFiles()) {
        SCOPED_TRACE(path);
        const std::string bytes = fileContent(path);
        std::vector<std::size_t> cuts;
        for (std::size_t i = 1; i < bytes.size(); ++i)
            cuts.push_back(i);
        expectSameReading(readInPieces(bytes, cuts), readWhole(bytes));
    }
    const Reading mixed = readInPieces(MixedLineEnds, {1, 2, 13, 14, 15, 26, 27, 36, 37, 38, 39});
    EXPECT_EQ(mixed.result.outcome, Outcome::Broken);
    EXPECT_EQ(mixed.result.line, 8u);
}

TEST(CrfStreamReader, TakesTheLinesWhoseEndIsKnown)
{
    CodeList list;
    CodeListStreamSink sink(list);
    struct Case
    {
        std::string bytes;
        std::size_t taken;
    };
    // A CR at the end may be the first half of CR LF; a line without an
    // end may go on.
    for (const Case &c : std::vector<Case>{{"", 0},
                                           {"HEADER", 0},
                                           {"HEADER\r", 0},
                                           {"HEADER\r\n", 8},
                                           {"HEADER\n", 7},
                                           {"HEADER\rX", 7},
                                           {"HEADER\n\rX", 8},
                                           {"A\r\nB\r\nC", 6}}) {
        // A fresh reader for each case, so that no state carries over from the one before.
        CrfStreamReader reader(sink);
        EXPECT_EQ(reader.readLines(c.bytes), c.taken) << testing::PrintToString(c.bytes);
    }
}

TEST(CrfStreamReader, FinishReadsALastLineWithoutLineEnd)
{
    Reading reading;
    CodeListStreamSink sink(reading.list);
    CrfStreamReader reader(sink);
    const std::string bytes = "DEFINITIONS\nCODELIST\nCODES(Code,Shortcut)\n\"A\",12;";
    // Takes the three complete lines, 42 bytes. The code line has no line end yet, so the list is
    // still empty until finish gets it.
    const std::size_t taken = reader.readLines(bytes);
    EXPECT_EQ(reading.list.count(), 0u);
    const CrfReadResult result = reader.finish(std::string_view(bytes).substr(taken));
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.codesRead, 1u);
    EXPECT_EQ(reading.list.records(), std::vector<CodeData>{record("A", "12")});
}

TEST(CrfStreamReader, TakesNothingOnceStopped)
{
    Reading reading;
    CodeListStreamSink sink(reading.list);
    CrfStreamReader reader(sink);
    const std::string bytes = "DEFINITIONS\nCODELIST\nNAME x\nNAME\"later\"\n";
    reader.readLines(bytes);
    EXPECT_TRUE(reader.stopped());
    EXPECT_EQ(reader.readLines("NAME\"again\"\n"), 0u);
    const CrfReadResult result = reader.finish("NAME\"again\"\n");
    EXPECT_EQ(result.outcome, Outcome::Broken);
    EXPECT_EQ(result.line, 3u);
    EXPECT_EQ(reading.list.name, "");
}

} // namespace
