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
    std::string reasonFragment;
};

struct ReadCase
{
    const char *what;
    std::string text;
    std::vector<ExpectedRecord> records;
    std::optional<ExpectedError> error;
};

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
};

class CsvReaderReads : public testing::TestWithParam<ReadCase>
{
};

TEST_P(CsvReaderReads, RecordsLinesAndErrors)
{
    const ReadCase &c = GetParam();
    CsvReader reader(c.text);
    CsvRecord record;
    std::vector<ExpectedRecord> records;
    while (reader.next(record))
        records.push_back({record.line, record.fields});

    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].line, c.records[i].line) << "record " << i;
        EXPECT_EQ(records[i].fields, c.records[i].fields) << "record " << i;
    }
    if (c.error) {
        ASSERT_TRUE(reader.error());
        EXPECT_EQ(reader.error()->line, c.error->line);
        EXPECT_NE(reader.error()->reason.find(c.error->reasonFragment), std::string::npos) << reader.error()->reason;
        EXPECT_NE(reader.error()->reason.find("malformed quoted field"), std::string::npos);
        EXPECT_FALSE(reader.next(record)) << "reading goes on after an error";
    } else {
        EXPECT_FALSE(reader.error()) << reader.error()->reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvReaderReads, testing::ValuesIn(ReadCases),
                         [](const testing::TestParamInfo<ReadCase> &info) {
                             std::string name;
                             for (const char *p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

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
    EXPECT_FALSE(reader.next(record));
    EXPECT_FALSE(reader.error());
}

} // namespace
