/*
 * Compares the output of writeCrf byte for byte with checked-in files, then checks its size and
 * record order on small lists. The golden cases run as one parameterized test, and the others work
 * out the expected bytes by hand. Together they fix the layout, so a deliberate change of it means
 * changing the golden files and the numbers here.
 */
#include "CrfWriter.h"

#include "TestFiles.h"

#include <algorithm>

namespace {

struct GoldenCase
{
    const char *file;
    std::string name;
    std::vector<CodeData> codes;
};

// GoogleTest finds this through the namespace of GoldenCase and shows the file name when a case
// fails.
void PrintTo(const GoldenCase &c, std::ostream *out)
{
    *out << c.file;
}

class CrfWriterGolden : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(CrfWriterGolden, WritesTheCheckedInBytes)
{
    const GoldenCase &c = GetParam();
    const std::string written = writeCrf(makeList(c.name, c.codes));
    EXPECT_EQ(written, fileContent(testDataPath(std::string("golden/") + c.file)));

    const auto lines = static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));
    // A code adds one line under CODES and eight attribute lines, even for empty defaults: two
    // codes give 14 + 18 = 32 lines.
    EXPECT_EQ(lines, 14 + 9 * c.codes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CrfWriterGolden,
    testing::Values(
        GoldenCase{"empty.crf", "", {}},
        GoldenCase{"two_codes.crf",
                   "Roads",
                   {record("TREE", "12", {{1, "oak"}, {3, "12.5"}}), record("FENCE", "7", {{8, "wood"}})}},
        GoldenCase{"empty_shortcut.crf", "Points", {record("PT", "")}},
        // Quotes, commas, blanks, tabs, percent signs and 8-bit bytes go out unchanged.
        GoldenCase{"special_values.crf",
                   "My \"best\" list, 100%",
                   {record("A \"B\", C", "5",
                           {{1, "50% of x; y"},
                            {2, "%s %d"},
                            {4, "tab\there"},
                            {5, " lead and trail "},
                            {6, "caf\xE9"}})}}),
    [](const testing::TestParamInfo<GoldenCase> &info) {
        std::string name = info.param.file;
        // Test names may hold only letters, digits and underscores, so the extension goes. A file
        // name without a dot would make resize throw.
        name.resize(name.find('.'));
        return name;
    });

TEST(CrfWriter, EmptyListIs280Bytes)
{
    EXPECT_EQ(writeCrf(CodeList{}).size(), 280u);
}

TEST(CrfWriter, SizeGrowsByTheDocumentedAmountPerCode)
{
    const CodeData code = record("ABC", "1", {{1, "x"}, {8, "yz"}});
    const std::size_t expected = 280 + 4 + (20 + 3 + 1) + (8 * 34 + 8 * 3 + 1 + 2);
    EXPECT_EQ(writeCrf(makeList("Name", {code})).size(), expected);
}

TEST(CrfWriter, WritesEveryRecordInArrayOrderIncludingEmptyAndRepeatedCodes)
{
    CodeList list;
    list.appendCode("B", "1");
    list.appendCode("", "");
    list.appendCode("B", "2");
    const std::string written = writeCrf(list);
    // Searched as one block, so the order, the bare semicolon of the empty shortcut and the end
    // keyword right after the last code are checked together.
    const std::string codeLines = "\t\t\"B\",\t\"\",\tPOINT,\t1;\r\n"
                                  "\t\t\"\",\t\"\",\tPOINT,\t;\r\n"
                                  "\t\t\"B\",\t\"\",\tPOINT,\t2;\r\n"
                                  "\t\tEND CODES\r\n";
    EXPECT_NE(written.find(codeLines), std::string::npos);
    // Attribute lines of the second record carry its empty code.
    EXPECT_NE(written.find("\t\t\"Info8\",\t\"B\",\t\"\",\tTEXT,\tNO,\tNO;\r\n"
                           "\t\t\"Info1\",\t\"\",\t\"\",\tTEXT,\tNO,\tNO;\r\n"),
              std::string::npos);
}

} // namespace
