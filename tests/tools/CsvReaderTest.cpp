/*
 * Checks CSV reading and writing against fixed tables and by reading back what was written. A
 * reader is made over a text, may first be asked for a "sep=" line, and then fills a caller's
 * record on each call of next() until that returns false; error() then tells a malformed record
 * from the plain end of the text. A writer gathers its records into one text, which the round
 * trips hand to a reader with the same delimiter. The ReadCases table becomes one named test per
 * entry, while the other tables are looped over inside a single test.
 */
#include "CsvDelimiter.h"
#include "CsvReader.h"
#include "CsvWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

struct ExpectedRecord
{
    std::size_t line;
    Fields fields;
};

struct ExpectedError
{
    std::size_t line;
    // Looked for as a part of the reason, so the rest of the wording may change without touching
    // the table.
    std::string reasonFragment;
};

struct ReadCase
{
    const char *what;
    std::string text;
    // The records that come out before the end of the text or before the error, so a case with an
    // error can still expect some.
    std::vector<ExpectedRecord> records;
    std::optional<ExpectedError> error;
    // Stands last with a default, which lets the comma cases leave it out.
    char delimiter = ',';
};

// A final line end closes its record and starts no new one: "a\r\n" is one record, but "a\r\n\r\n"
// is two, the second with one empty field. The byte-order mark is a literal of its own because a
// hex escape takes in every hex digit that follows, and the C of "Code" would become part of it.
const std::vector<ReadCase> ReadCases = {
    {"empty text", "", {}, {}},
    {"byte-order mark only", "\xEF\xBB\xBF", {}, {}},
    {"CR LF line ends", "a,b,c\r\nd,e,f\r\n", {{1, {"a", "b", "c"}}, {2, {"d", "e", "f"}}}, {}},
    {"LF line ends, no final line end", "a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}, {}},
    {"mixed line ends", "a\r\nb\nc\r\n", {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}}, {}},
    {"empty line in the middle is one empty field", "a\n\nb\n", {{1, {"a"}}, {2, {""}}, {3, {"b"}}}, {}},
    {"empty line at the end is one empty field", "a\r\n\r\n", {{1, {"a"}}, {2, {""}}}, {}},
    {"empty fields", ",\r\na,\r\n\"\"\r\n", {{1, {"", ""}}, {2, {"a", ""}}, {3, {""}}}, {}},
    {"blanks are kept", " a , b \r\n", {{1, {" a ", " b "}}}, {}},
    {"byte-order mark skipped at the start only", "\xEF\xBB\xBF" "Code\r\n\xEF\xBB\xBF" "x\r\n",
     {{1, {"Code"}}, {2, {"\xEF\xBB\xBF" "x"}}}, {}},
    {"bytes passed through", "\xE9\xFF\x01,\t\r\n", {{1, {"\xE9\xFF\x01", "\t"}}}, {}},
    {"lone CR belongs to the field", "a\rb,c\n", {{1, {"a\rb", "c"}}}, {}},
    {"quoted field with commas", "\"x,y\",z\r\n", {{1, {"x,y", "z"}}}, {}},
    {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\r\n", {{1, {"say \"hi\"", "\""}}}, {}},
    {"quoted field ending the text", "a,\"b\"\"\"", {{1, {"a", "b\""}}}, {}},
    {"line breaks inside quotes count as lines", "\"one\r\ntwo\nthree\",b\r\nc\r\n",
     {{1, {"one\r\ntwo\nthree", "b"}}, {4, {"c"}}}, {}},
    {"lone CR inside quotes is not a line", "\"a\rb\"\nc\n", {{1, {"a\rb"}}, {2, {"c"}}}, {}},

    {"quoted field never closed", "a\n\"abc", {{1, {"a"}}}, ExpectedError{2, "no closing double quote"}},
    {"unclosed field reports the line where its record starts", "x\ny,\"a\nb\"\"\nc\n", {{1, {"x"}}},
     ExpectedError{2, "no closing double quote"}},
    {"text after the closing quote", "\"ab\"c,d\r\n", {}, ExpectedError{1, "text after the closing double quote"}},
    {"blank after the closing quote", "a\r\n\"ab\" ,d\r\n", {{1, {"a"}}},
     ExpectedError{2, "text after the closing double quote"}},
    {"lone CR after the closing quote", "\"a\"\r", {}, ExpectedError{1, "text after the closing double quote"}},
    {"quote inside an unquoted field", "a,b\nc,d\"e\n", {{1, {"a", "b"}}},
     ExpectedError{2, "double quote inside an unquoted field"}},

    {"semicolons, commas are plain bytes", "a;b,c;\r\n1,5;;x\r\n", {{1, {"a", "b,c", ""}}, {2, {"1,5", "", "x"}}}, {},
     ';'},
    {"tabs, commas and semicolons are plain bytes", "a\tb,c;d\n\t\n", {{1, {"a", "b,c;d"}}, {2, {"", ""}}}, {},
     '\t'},
    {"quoted fields hold the delimiter", "\"a;b\";\"\"\"\";\"x\r\ny\"\r\nc\r\n",
     {{1, {"a;b", "\"", "x\r\ny"}}, {3, {"c"}}}, {}, ';'},
    {"closing quote before a tab", "\"a\tb\"\t\"c\"\n", {{1, {"a\tb", "c"}}}, {}, '\t'},
    {"closing quote before a comma that is not the delimiter", "\"a\",b\r\n", {},
     ExpectedError{1, "text after the closing double quote"}, ';'},
    {"quote inside an unquoted field, tab", "a\tb\"\n", {}, ExpectedError{1, "double quote inside an unquoted field"},
     '\t'},
};

class CsvReaderReads : public testing::TestWithParam<ReadCase>
{
};

// Reads to the end first and compares afterwards, so the records ahead of an error are checked as
// well as the error itself.
TEST_P(CsvReaderReads, RecordsLinesAndErrors)
{
    const ReadCase &c = GetParam();
    CsvReader reader(c.text, c.delimiter);
    CsvRecord record;
    std::vector<ExpectedRecord> records;
    // The same record object is passed to each call, so its line and fields are copied out before
    // the next one.
    while (reader.next(record))
        records.push_back({record.line, record.fields});

    // Has to stop the test on a mismatch, because the loop below indexes both vectors with the
    // same i.
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].line, c.records[i].line) << "record " << i;
        EXPECT_EQ(records[i].fields, c.records[i].fields) << "record " << i;
    }
    if (c.error) {
        // Stops here if there is no error, since the lines below read through it.
        ASSERT_TRUE(reader.error());
        EXPECT_EQ(reader.error()->line, c.error->line);
        EXPECT_NE(reader.error()->reason.find(c.error->reasonFragment), std::string::npos) << reader.error()->reason;
        // The message has a general part shared by the quoting faults and a particular part taken
        // from the table; both must be there.
        EXPECT_NE(reader.error()->reason.find("malformed quoted field"), std::string::npos);
        // An error is final: the reader does not skip the bad record and carry on with the next
        // line.
        EXPECT_FALSE(reader.next(record)) << "reading goes on after an error";
    } else {
        // The text after << is evaluated only when the check fails, that is when there is an error
        // to read from.
        EXPECT_FALSE(reader.error()) << reader.error()->reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvReaderReads, testing::ValuesIn(ReadCases),
                         [](const testing::TestParamInfo<ReadCase> &info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "CR LF
                             // line ends" becomes CR_LF_line_ends. Names must also be unique, so
                             // two descriptions may not differ in punctuation alone. The cast is
                             // needed because isalnum is undefined for negative char values.
                             for (const char *p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// With the default comma, a field is quoted for a comma, a double quote, a CR or an LF. Blanks,
// semicolons, tabs and bytes above 127 leave it bare, and an empty field is written as nothing.
TEST(CsvWriter, QuotesOnlyWhereNeeded)
{
    CsvWriter writer;
    const std::vector<std::string_view> fields = {"plain", "a,b", "say \"hi\"", "cr\rx", "lf\nx", "", " sp ;\t%",
                                                  "\xE9\xFF"};
    writer.writeRecord(fields);
    writer.writeRecord(std::vector<std::string_view>{"x"});
    EXPECT_EQ(writer.text(), "plain,\"a,b\",\"say \"\"hi\"\"\",\"cr\rx\",\"lf\nx\",, sp ;\t%,\xE9\xFF\r\n"
                             "x\r\n");
}

TEST(CsvWriter, WhatItWritesReadsBack)
{
    // The byte-order mark is in the second record on purpose: at the very start of the text the
    // reader would skip it and the field would come back empty. The record with one empty field is
    // written as a bare line end and has to read back as one field, not as no record.
    const std::vector<std::vector<std::string_view>> records = {
        {"", "\"", "\"\"", ",", "\r\n", "\n\n", "\r", " \" , \" ", "a\"b,c\r\nd"},
        {"\xEF\xBB\xBF", "x"},
        {""},
    };
    CsvWriter writer;
    for (const auto &fields : records)
        writer.writeRecord(fields);

    CsvReader reader(writer.text());
    CsvRecord record;
    for (const auto &fields : records) {
        ASSERT_TRUE(reader.next(record));
        EXPECT_EQ(record.fields, Fields(fields.begin(), fields.end()));
    }
    // Both checks are needed: next() also returns false on an error, so error() shows that the
    // text really was used up.
    EXPECT_FALSE(reader.next(record));
    EXPECT_FALSE(reader.error());
}

struct SepLineCase
{
    const char *what;
    std::string text;
    // Empty when the first line is not taken as a "sep=" line; that line must then still be there
    // to be read as a record.
    std::optional<char> delimiter;    // what takeSepLine gives
    // Empty when no record follows.
    std::optional<ExpectedRecord> first;  // the record read after it
};

TEST(CsvReader, SepLineOnlyAsTheFirstLine)
{
    const std::vector<SepLineCase> cases = {
        {"semicolon, CR LF", "sep=;\r\nA\r\n", ';', ExpectedRecord{2, {"A"}}},
        {"tab, LF", "sep=\t\nA\n", '\t', ExpectedRecord{2, {"A"}}},
        {"after a byte-order mark", "\xEF\xBB\xBF" "sep=,\r\nA", ',', ExpectedRecord{2, {"A"}}},
        {"at the end of the text", "sep=;", ';', std::nullopt},
        {"any byte", "sep=|\r\nA", '|', ExpectedRecord{2, {"A"}}},
        {"no byte", "sep=\r\nA", std::nullopt, ExpectedRecord{1, {"sep="}}},
        {"two bytes", "sep=;;\r\nA", std::nullopt, ExpectedRecord{1, {"sep=;;"}}},
        {"upper case", "SEP=;\r\nA", std::nullopt, ExpectedRecord{1, {"SEP=;"}}},
        {"blank before", " sep=;\r\nA", std::nullopt, ExpectedRecord{1, {" sep=;"}}},
        {"lone CR after the byte", "sep=;\rA\n", std::nullopt, ExpectedRecord{1, {"sep=;\rA"}}},
        {"second line", "A\r\nsep=;\r\n", std::nullopt, ExpectedRecord{1, {"A"}}},
        {"empty text", "", std::nullopt, std::nullopt},
    };
    for (const SepLineCase &c : cases) {
        CsvReader reader(c.text);
        EXPECT_EQ(reader.takeSepLine(), c.delimiter) << c.what;
        // Taking the line does not switch the reader to the byte found. It stays on the comma
        // until the caller decides, which matters because any single byte is accepted here, even
        // "|".
        EXPECT_EQ(reader.delimiter(), ',') << c.what;
        CsvRecord record;
        // Stops on a mismatch, so that record is not compared when nothing was read into it.
        ASSERT_EQ(reader.next(record), c.first.has_value()) << c.what;
        if (c.first) {
            EXPECT_EQ(record.line, c.first->line) << c.what;
            EXPECT_EQ(record.fields, c.first->fields) << c.what;
        }
    }
}

// held lists the delimiters in the order of CsvDelimiter::All, because the test builds its string
// in that order and compares the two as they are.
struct HoldsCase
{
    std::string text;
    std::string held;  // which of , ; and tab the first record holds outside quotes
};

TEST(CsvReader, FindsTheDelimitersOfTheNextRecordOutsideQuotes)
{
    // In the fourth text the quoted field runs over the line break, so its comma is not counted,
    // the semicolon after it is, and the comma on the last line belongs to the next record: the
    // answer is ";". A lone CR does not end the record, and a field that is never closed hides
    // everything after its quote.
    const std::vector<HoldsCase> cases = {
        {"a;b\r\nc,d\te", ";"},
        {"a,b;c\td", ",;\t"},
        {"\"a;b\",c", ","},
        {"\"a\nb,\";c\n,", ";"},
        {"\"a\"\"b;\"\tc", "\t"},
        {"a\rb;c\r\n,", ";"},
        {"\"a;b", ""},
        {"", ""},
    };
    for (const HoldsCase &c : cases) {
        // The reader is const: asking looks ahead without moving, so the three questions concern
        // the same record.
        const CsvReader reader(c.text);
        std::string held;
        for (const char delimiter : CsvDelimiter::All) {
            if (reader.nextRecordHolds(delimiter))
                held += delimiter;
        }
        EXPECT_EQ(held, c.held) << c.text;
    }

    // The question is always about the record still to be read. After the "sep=" line that is
    // "a,b;c", which holds a comma; once it has been read, nothing is left and the answer is
    // false.
    CsvReader afterSepLine("sep=;\r\na,b;c\r\n");
    afterSepLine.takeSepLine();
    EXPECT_TRUE(afterSepLine.nextRecordHolds(','));
    CsvRecord record;
    ASSERT_TRUE(afterSepLine.next(record));
    EXPECT_FALSE(afterSepLine.nextRecordHolds(','));
}

// A comma or semicolon needs quotes only when it is the delimiter in use, so "a,b" stays bare in
// both outputs here. The double quote and the CR force quotes whichever delimiter is chosen.
TEST(CsvWriter, QuotesWhereTheDelimiterChosenIsHeld)
{
    const std::vector<std::string_view> fields = {"a,b", "a;b", "a\tb", "q\"", "", "cr\r"};
    CsvWriter semicolon(';');
    semicolon.writeRecord(fields);
    EXPECT_EQ(semicolon.text(), "a,b;\"a;b\";a\tb;\"q\"\"\";;\"cr\r\"\r\n");
    CsvWriter tab('\t');
    tab.writeRecord(fields);
    EXPECT_EQ(tab.text(), "a,b\ta;b\t\"a\tb\"\t\"q\"\"\"\t\t\"cr\r\"\r\n");
}

TEST(CsvWriter, WhatItWritesReadsBackWithTheSameDelimiter)
{
    // The record made of a single tab is the sharp case. Written bare with the tab as delimiter,
    // it would read back as two empty fields, so it must be quoted there, while with a comma or
    // semicolon it can stay bare.
    const std::vector<std::vector<std::string_view>> records = {
        {"", ",", ";", "\t", ";\t,", "\"a\";b", "x\r\ny", " \t "},
        {"\t"},
        {""},
    };
    for (const char delimiter : CsvDelimiter::All) {
        CsvWriter writer(delimiter);
        for (const auto &fields : records)
            writer.writeRecord(fields);

        // The delimiter has to be given again, as nothing in the written text names it.
        CsvReader reader(writer.text(), delimiter);
        CsvRecord record;
        for (const auto &fields : records) {
            ASSERT_TRUE(reader.next(record)) << CsvDelimiter::nameOf(delimiter);
            EXPECT_EQ(record.fields, Fields(fields.begin(), fields.end())) << CsvDelimiter::nameOf(delimiter);
        }
        EXPECT_FALSE(reader.next(record));
        EXPECT_FALSE(reader.error());
    }
}

} // namespace
