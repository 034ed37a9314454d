/*
 * Writes code lists with writeCrf, reads the bytes back through CrfStreamReader and expects equal
 * records. Lists built in memory cover awkward characters and sheer number; a hand-written file
 * covers values that only a file can bring in. That last case starts with a reading, so it
 * compares the first reading with the one after a save.
 */
#include "CrfReadResult.h"
#include "CrfStreamReader.h"
#include "CrfWriter.h"

#include "TestFiles.h"

namespace {

// Overwrites the caller's result, so one variable can serve several readings if it is checked in
// between.
CodeList readBack(const std::string &bytes, CrfReadResult &result)
{
    CodeList list;
    CodeListStreamSink sink(list);
    result = CrfStreamReader(sink).finish(bytes);
    return list;
}

TEST(CrfRoundTrip, WhatIsWrittenReadsBackUnchanged)
{
    // The values imitate the format's own marks: separators, quotes before a semicolon, percent
    // signs, bytes above 127, and section end keywords, which inside quotes must not end a
    // section.
    const CodeList original = makeList(
        " My\tlist, \"quoted\"; 100% ",
        {
            record("PLAIN", "12", {{1, "oak"}, {8, "8"}}),
            record(" lead and trail ", "1", {{2, " x "}, {3, "\t"}}),
            record("a,b;c", "", {{1, ",,,"}, {2, ";"}, {3, "a;b;"}}),
            record("say \"hi\"", "99", {{1, "\""}, {2, "\"\""}, {3, "x\" y"}, {4, "\"quoted\""}, {5, "\";"}}),
            record("%s%d%%", "7", {{1, "100%"}}),
            record("caf\xE9 \xFF\x80", "5", {{1, "\xE9t\xE9"}}),
            record("", "3", {{4, "default of the empty code"}}),
            record("END CODES", "4", {{1, "END ATTRIBUTES"}}),
        });

    CrfReadResult result;
    const std::string written = writeCrf(original);
    const CodeList read = readBack(written, result);

    EXPECT_TRUE(result.complete()) << result.message() << " at line " << result.line;
    EXPECT_EQ(read.name, original.name);
    EXPECT_EQ(read.records(), original.records());
    EXPECT_EQ(writeCrf(read), written);
}

TEST(CrfRoundTrip, ManyCodesReadBackInOrder)
{
    std::vector<CodeData> records;
    // The defaults rotate through columns 1 to 8: i = 9 gives code C9, shortcut 9 and "v9" in
    // column 2.
    for (int i = 0; i < 2000; ++i)
        records.push_back(record("C" + std::to_string(i), std::to_string(i % 100), {{1 + i % 8, "v" + std::to_string(i)}}));
    const CodeList original = makeList("Many", records);

    CrfReadResult result;
    const CodeList read = readBack(writeCrf(original), result);
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.codesRead, records.size());
    EXPECT_EQ(read.records(), original.records());
}

// Files can carry what the editor never makes: a repeated code, and a
// shortcut with blanks or a comma inside quotes. Opening such a file and
// saving it again must not lose or change anything the second reading would
// show.
TEST(CrfRoundTrip, FileOnlyValuesSurviveASave)
{
    const std::string file = "DEFINITIONS\r\nCODELIST\r\n"
                             "CODES(Code,Shortcut)\r\n\"A\",\" 1\";\r\n\"A\",\"2\";\r\n\"B\",\",7\";\r\nEND CODES\r\n"
                             "ATTRIBUTES(Attribute,Code,Default)\r\n\"Info1\",\"A\",\"x\";\r\n";
    CrfReadResult result;
    const CodeList first = readBack(file, result);
    ASSERT_TRUE(result.complete()) << result.message();
    ASSERT_EQ(first.count(), 3u);
    // The blank or comma is dropped and two characters are kept, the opening quote being the
    // first: " 1" in quotes becomes a quote and 1.
    EXPECT_EQ(first.recordAt(0).Shortcut, "\"1");
    EXPECT_EQ(first.recordAt(2).Shortcut, "\"7");
    EXPECT_EQ(first.recordAt(0).Default1, "x");

    // The save also writes empty default lines for the second A. On reading they are matched to
    // the first A, and must not wipe its "x".
    const CodeList second = readBack(writeCrf(first), result);
    EXPECT_TRUE(result.complete()) << result.message();
    EXPECT_EQ(second.records(), first.records());
}

} // namespace
