#include "CrfReadResult.h"
#include "CrfStreamReader.h"

#include "TestFiles.h"

namespace {

using Outcome = CrfReadResult::Outcome;

constexpr const char *PreviousName = "previous";

// What one reading gives: the result and the code list it filled. The list
// starts out with a name and a code of its own, as File Open finds it
// after the codes have been cleared.
struct Reading
{
    CrfReadResult result;
    CodeList list;
};

Reading readIntoList(std::string_view bytes)
{
    Reading reading;
    reading.list.name = PreviousName;
    CodeListStreamSink sink(reading.list);
    reading.result = CrfStreamReader(sink).finish(bytes);
    return reading;
}

std::string expectedMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Complete:
        return "";
    case Outcome::Broken:
        return "File is broken!";
    case Outcome::DataError:
        return "File data has error! ";
    }
    return "?";
}

// Checks everything a reading leaves behind.
void expectReading(const Reading &reading, const std::string &name, const std::vector<CodeData> &codes,
                   Outcome outcome = Outcome::Complete, std::size_t line = 0)
{
    EXPECT_EQ(reading.list.name, name);
    EXPECT_EQ(reading.list.records(), codes);
    EXPECT_EQ(reading.result.codesRead, codes.size());
    EXPECT_EQ(reading.result.outcome, outcome);
    EXPECT_EQ(reading.result.message(), expectedMessage(outcome));
    EXPECT_EQ(reading.result.line, line);
}

struct FixtureCase
{
    const char *fixture;
    std::string name;
    std::vector<CodeData> codes;
    Outcome outcome = Outcome::Complete;
    std::size_t line = 0;
};

void PrintTo(const FixtureCase &c, std::ostream *out)
{
    *out << c.fixture;
}

class CrfReaderFixture : public testing::TestWithParam<FixtureCase>
{
};

TEST_P(CrfReaderFixture, ReadsWhatTheFileHolds)
{
    const FixtureCase &c = GetParam();
    const std::string bytes = fileContent(testDataPath(std::string("fixtures/") + c.fixture + ".crf"));
    ASSERT_FALSE(bytes.empty());
    expectReading(readIntoList(bytes), c.name, c.codes, c.outcome, c.line);
}

const FixtureCase fixtureCases[] = {
    // Keywords in any case, going on after the keyword.
    {"lowercase_keywords", "Roads", {record("TREE", "12", {{2, "oak"}})}},
    // End keywords with blanks, tabs and mixed case; lines after them are
    // outside their section.
    {"spaced_end_keywords", "Roads", {record("TREE", "12", {{2, "oak"}})}},
    // Header content, TEMPLATE_ID, and lines outside DEFINITIONS or CODELIST
    // (NAME lines too) are ignored.
    {"ignored_lines", "Roads", {record("TREE", "1")}},
    {"no_final_line_end", "Roads", {record("TREE", "12", {{1, "oak"}})}},
    // Columns in another order, for codes and for attributes.
    {"shortcut_before_code", "Roads", {record("TREE", "12"), record("FENCE", "7", {{4, "wood"}})}},
    // Column names count exactly: "code" is no code column.
    {"lowercase_code_column", "Roads", {record("", "12"), record("", "34")}},
    // At most two shortcut characters; blanks outside quotes dropped.
    {"long_shortcut", "Roads", {record("TREE", "12"), record("FENCE", "45")}},
    {"attributes_before_codes", "Roads", {record("TREE", "12")}},
    // Repeated codes are both kept; their defaults go to the first.
    {"repeated_code", "Roads", {record("TREE", "1", {{1, "b"}}), record("TREE", "2"), record("BUSH", "3", {{2, "c"}})}},
    {"second_name", "Second", {record("TREE", "1")}},
    {"name_one_quote", "", {record("TREE", "1")}},
    {"empty_code", "Roads", {record("", "1", {{3, "x"}})}},
    // Attribute number from the fifth character other than a blank; codes
    // matched exactly.
    {"attribute_numbers", "Roads", {record("TREE", "1", {{1, "first"}, {3, "third"}, {5, "fifth"}})}},
    // Quoted values keep commas, blanks, tabs and inner quotes.
    {"comma_in_code", "Roads, North", {record("A,B", "1", {{1, "1,2"}}), record("C , D", "2", {{8, ", ,"}})}},
    {"blanks_in_values", "My  list ", {record("A B", "12", {{1, " x\ty "}, {2, "  "}})}},
    {"inner_quotes",
     "The \"best\" list",
     {record("say \"hi\"", "1",
             {{1, "a\"b"}, {2, "\""}, {3, "\"\""}, {4, "a\";b"}, {5, "end\""}, {6, "\"start"}})}},
    // Stops: what was read before stays.
    {"data_error_tenth_code",
     "Roads",
     {record("C1", "1"), record("C2", "2"), record("C3", "3"), record("C4", "4"), record("C5", "5"),
      record("C6", "6"), record("C7", "7"), record("C8", "8"), record("C9", "9")},
     Outcome::DataError,
     19},
    {"code_field_count", "Roads", {record("TREE", "1")}, Outcome::DataError, 10},
    {"attribute_field_count", "Roads", {record("TREE", "1", {{1, "kept"}})}, Outcome::DataError, 13},
    {"unquoted_default", "Roads", {record("TREE", "1", {{1, "kept"}})}, Outcome::DataError, 13},
    // A double quote that never closes opens no value: the field ends at
    // the next comma. In a field the reader ignores (Name, OBJTYPE,
    // DATATYPE, MANDATORY, HIDDEN) that does no harm; a code, default or
    // attribute name must be quoted.
    {"unclosed_quote_in_ignored_fields",
     "Roads",
     {record("TREE", "12", {{1, "oak"}}), record("FENCE", "7", {{2, "wood"}}), record("BUSH", "3", {{3, "green"}})}},
    {"unclosed_quote", "Roads", {record("TREE", "")}, Outcome::DataError, 10},
    {"unclosed_quote_in_default", "Roads", {record("TREE", "1", {{1, "kept"}})}, Outcome::DataError, 13},
    {"non_data_line_in_codes", "Roads", {record("TREE", "1")}, Outcome::Broken, 10},
    {"non_data_line_in_attributes", "Roads", {record("TREE", "1", {{1, "kept"}})}, Outcome::Broken, 13},
    {"name_without_quotes", PreviousName, {}, Outcome::Broken, 7},
    {"name_without_closing_quote", PreviousName, {}, Outcome::Broken, 7},
    {"codes_without_parenthesis", "Roads", {}, Outcome::Broken, 8},
    {"attributes_without_closing", "Roads", {record("TREE", "1")}, Outcome::Broken, 11},
};

INSTANTIATE_TEST_SUITE_P(Files, CrfReaderFixture, testing::ValuesIn(fixtureCases),
                         [](const testing::TestParamInfo<FixtureCase> &info) {
                             return std::string(info.param.fixture);
                         });

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

TEST(CrfReader, AnyKindOfLineEndAndEmptyLinesWork)
{
    const std::string crlf = fileContent(testDataPath("golden/two_codes.crf"));
    const std::vector<CodeData> codes = {record("TREE", "12", {{1, "oak"}, {3, "12.5"}}),
                                         record("FENCE", "7", {{8, "wood"}})};
    for (const std::string lineEnd : {"\r", "\n", "\n\r", "\r\n\r\n", "\r\r\n\n"}) {
        SCOPED_TRACE(testing::PrintToString(lineEnd));
        expectReading(readIntoList(replaceAll(crlf, "\r\n", lineEnd)), "Roads", codes);
    }
}

TEST(CrfReader, StopLineCountsEveryLineEndAndEmptyLine)
{
    // CR LF, LF CR (two line ends), lone CR, lone LF; empty lines count.
    const std::string bytes = "DEFINITIONS\r\n\r\n\tCODELIST\n\r\tNAME\t\"x\"\r\r\n\n\tNAME x\r\n";
    expectReading(readIntoList(bytes), "x", {}, Outcome::Broken, 8);
}

TEST(CrfReader, EmptyFileKeepsTheName)
{
    expectReading(readIntoList(""), PreviousName, {});
}

TEST(CrfReader, LongLinesAreReadWhole)
{
    const std::string code(600, 'c');
    const std::string value(5000, 'v');
    const std::string bytes = "DEFINITIONS\r\nCODELIST\r\nCODES(Code,Shortcut)\r\n\"" + code
        + "\",12;\r\nENDCODES\r\nATTRIBUTES(Attribute,Code,Default)\r\n\"Info2\",\"" + code + "\",\""
        + value + "\";";
    expectReading(readIntoList(bytes), PreviousName, {record(code, "12", {{2, value}})});
}

// A column list "(Code,F1,...,Fn-1)" and data lines of the given field count.
std::string fileWithColumns(std::size_t listFields, std::size_t lineFields)
{
    std::string list = "CODES(Code";
    for (std::size_t i = 1; i < listFields; ++i)
        list += ",F" + std::to_string(i);
    std::string line = "\"A\"";
    for (std::size_t i = 1; i < lineFields; ++i)
        line += ",x";
    return "DEFINITIONS\nCODELIST\n" + list + ")\n" + line + ";\n";
}

TEST(CrfReader, ColumnListOfUpTo99NamesSetsTheFieldCount)
{
    expectReading(readIntoList(fileWithColumns(99, 99)), PreviousName, {record("A", "")});
    expectReading(readIntoList(fileWithColumns(99, 98)), PreviousName, {}, Outcome::DataError, 4);
}

TEST(CrfReader, ColumnListOf100NamesKeepsThePreviousFieldCount)
{
    // No count yet: no data line fits.
    expectReading(readIntoList(fileWithColumns(100, 100)), PreviousName, {}, Outcome::DataError, 4);
    // An earlier list's count stays in force, and so does its shortcut column.
    const std::string bytes = "DEFINITIONS\nCODELIST\nCODES(Code,Shortcut)\n" + fileWithColumns(100, 2).substr(21);
    expectReading(readIntoList(bytes), PreviousName, {record("A", "x")});
}

TEST(CrfReader, ResultMessagesAreTheSystemTexts)
{
    EXPECT_EQ((CrfReadResult{Outcome::Complete, 0, 0}.message()), "");
    EXPECT_EQ((CrfReadResult{Outcome::Broken, 3, 0}.message()), "File is broken!");
    EXPECT_EQ((CrfReadResult{Outcome::DataError, 3, 0}.message()), "File data has error! ");
}

} // namespace
