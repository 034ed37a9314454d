#include "CodeList.h"

#include <gtest/gtest.h>

namespace {

CodeList listOf(std::initializer_list<const char *> codes)
{
    CodeList list;
    for (const char *code : codes)
        list.appendCode(code, "");
    return list;
}

TEST(CodeListTest, AppendGivesEmptyDefaultsAndReturnsTheIndex)
{
    CodeList list;
    EXPECT_EQ(list.appendCode("TREE", "12"), 0u);
    EXPECT_EQ(list.appendCode("WALL", ""), 1u);
    ASSERT_EQ(list.count(), 2u);
    const CodeData &tree = list.recordAt(0);
    EXPECT_EQ(tree.Code, "TREE");
    EXPECT_EQ(tree.Shortcut, "12");
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(tree.defaultValue(k), "") << k;

    list.clearCodes();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.appendCode("X", ""), 0u);
    EXPECT_EQ(list.findFirst("TREE"), CodeList::npos);
}

TEST(CodeListTest, UpdateKeepsTheDefaults)
{
    CodeList list = listOf({"TREE"});
    list.setDefault("TREE", 3, "oak");
    list.updateCode(0, "TREES", "7");
    const CodeData &record = list.recordAt(0);
    EXPECT_EQ(record.Code, "TREES");
    EXPECT_EQ(record.Shortcut, "7");
    EXPECT_EQ(record.Default3, "oak");
}

TEST(CodeListTest, SetDefaultWritesTheFieldOfItsAttribute)
{
    CodeList list = listOf({"A"});
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(list.setDefault("A", k, "v" + std::to_string(k)));
    const CodeData &r = list.recordAt(0);
    const std::string fields[] = {r.Default1, r.Default2, r.Default3, r.Default4,
                                  r.Default5, r.Default6, r.Default7, r.Default8};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(fields[k - 1], "v" + std::to_string(k));
}

struct MissCase
{
    const char *code;
    int k;
};

class SetDefaultMissTest : public ::testing::TestWithParam<MissCase> {};

TEST_P(SetDefaultMissTest, ChangesNothing)
{
    CodeList list = listOf({"abc", "ABC "});
    const CodeList before = list;
    EXPECT_FALSE(list.setDefault(GetParam().code, GetParam().k, "x"));
    EXPECT_EQ(list.records(), before.records());
}

INSTANTIATE_TEST_SUITE_P(Cases, SetDefaultMissTest,
                         ::testing::Values(MissCase{"nope", 1},   // no such code
                                           MissCase{"abc", 0},    // attribute number below range
                                           MissCase{"abc", 9},    // and above it
                                           MissCase{"ABC", 1},    // differs by a trailing blank
                                           MissCase{"Abc", 1},    // differs by letter case
                                           MissCase{"abc ", 1})); // extra blank

TEST(CodeListTest, SetDefaultActsOnTheFirstOfRepeatedCodes)
{
    CodeList list = listOf({"X", "Y", "X"});
    list.setDefault("X", 1, "first");
    EXPECT_EQ(list.recordAt(0).Default1, "first");
    EXPECT_EQ(list.recordAt(2).Default1, "");
}

// The lookup index must follow renames: the first record of a code can move
// further down the list, or up to an earlier record renamed into it.
TEST(CodeListTest, LookupFollowsRenames)
{
    CodeList list = listOf({"X", "Y", "X", "Z"});

    list.updateCode(0, "W", "");  // the first X is now record 2
    EXPECT_EQ(list.findFirst("X"), 2u);
    EXPECT_EQ(list.findFirst("W"), 0u);

    list.updateCode(3, "Y", "");  // a later Y does not replace the first
    EXPECT_EQ(list.findFirst("Y"), 1u);
    EXPECT_EQ(list.findFirst("Z"), CodeList::npos);

    list.updateCode(1, "Q", "");  // the only other Y is record 3
    EXPECT_EQ(list.findFirst("Y"), 3u);

    list.updateCode(2, "A", "");
    list.updateCode(0, "A", "");  // earlier record renamed into an existing code
    EXPECT_EQ(list.findFirst("A"), 0u);
    EXPECT_EQ(list.findFirst("X"), CodeList::npos);

    list.setDefault("A", 2, "v");
    EXPECT_EQ(list.recordAt(0).Default2, "v");
    EXPECT_EQ(list.recordAt(2).Default2, "");
}

TEST(CodeListTest, EmptyCodeIsAnOrdinaryKey)
{
    CodeList list = listOf({"", "A"});
    EXPECT_TRUE(list.setDefault("", 8, "z"));
    EXPECT_EQ(list.recordAt(0).Default8, "z");
}

}

namespace {

std::vector<std::string> codesOf(const CodeList &list)
{
    std::vector<std::string> codes;
    for (const CodeData &record : list.records())
        codes.push_back(record.Code);
    return codes;
}

TEST(CodeListTest, RemoveKeepsLookupsOnTheFirstRecordOfEachCode)
{
    // X repeats: once the first X is gone, the second is the one found.
    CodeList list = listOf({"A", "X", "B", "X", "C"});
    list.setDefault("X", 1, "first");
    list.removeCode(1);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"A", "B", "X", "C"}));
    EXPECT_EQ(list.findFirst("X"), 2u);
    EXPECT_EQ(list.findFirst("C"), 3u);
    EXPECT_EQ(list.recordAt(2).Default1, "");
    EXPECT_TRUE(list.setDefault("C", 2, "c"));
    EXPECT_EQ(list.recordAt(3).Default2, "c");

    list.removeCode(3);
    list.removeCode(0);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"B", "X"}));
    EXPECT_EQ(list.findFirst("A"), CodeList::npos);
    EXPECT_EQ(list.findFirst("C"), CodeList::npos);
    EXPECT_EQ(list.findFirst("X"), 1u);
}

TEST(CodeListTest, SwapWithNextMovesRecordsWithTheirDefaults)
{
    CodeList list = listOf({"A", "X", "B", "X"});
    list.setDefault("A", 1, "a");
    list.setDefault("X", 1, "x1");
    list.swapWithNext(0);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"X", "A", "B", "X"}));
    EXPECT_EQ(list.recordAt(1).Default1, "a");
    EXPECT_EQ(list.findFirst("A"), 1u);
    EXPECT_EQ(list.findFirst("X"), 0u);

    // The second X moves above B, still behind the first X.
    list.swapWithNext(2);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"X", "A", "X", "B"}));
    EXPECT_EQ(list.findFirst("X"), 0u);
    EXPECT_EQ(list.findFirst("B"), 3u);
    EXPECT_TRUE(list.setDefault("B", 1, "b"));
    EXPECT_EQ(list.recordAt(3).Default1, "b");

    // Two equal codes changing places: the first stays the one found.
    list.swapWithNext(1);
    list.swapWithNext(0);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"X", "X", "A", "B"}));
    EXPECT_EQ(list.recordAt(0).Default1, "");
    EXPECT_EQ(list.recordAt(1).Default1, "x1");
    EXPECT_EQ(list.findFirst("X"), 0u);
    EXPECT_EQ(list.findFirst("A"), 2u);
}

} // namespace
