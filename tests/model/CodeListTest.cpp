#include "CodeList.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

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
    EXPECT_EQ(list.findFirst("TREE"), NotFound);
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
    EXPECT_EQ(list.findFirst("Z"), NotFound);

    list.updateCode(1, "Q", "");  // the only other Y is record 3
    EXPECT_EQ(list.findFirst("Y"), 3u);

    list.updateCode(2, "A", "");
    list.updateCode(0, "A", "");  // earlier record renamed into an existing code
    EXPECT_EQ(list.findFirst("A"), 0u);
    EXPECT_EQ(list.findFirst("X"), NotFound);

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


// The first record holding `code`, found by walking the records.
std::size_t firstByScan(const std::vector<CodeData> &records, const std::string &code)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].Code == code)
            return i;
    }
    return NotFound;
}

// Appends, renames and defaults in random order, so that codes repeat,
// vanish and come back: after every step each lookup agrees with a walk
// through the records, and the records with a list kept by walking alone.
// Half the codes come from a few, which then repeat; the others from many,
// whose slots in the index lie everywhere, so that its probe runs also
// wrap around its end.
TEST(CodeListTest, LookupsAgreeWithAWalkThroughTheRecordsAfterEveryChange)
{
    std::vector<std::string> codes = {"", "A", "B", "TREE", "FENCE", "a long code beyond the short room"};
    for (int i = 0; i < 200; ++i)
        codes.push_back("C" + std::to_string(i));
    constexpr std::size_t FewCodes = 8;
    std::mt19937 random(20260101);
    const auto pick = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };

    CodeList list;
    std::vector<CodeData> expected;
    for (int step = 0; step < 10000; ++step) {
        const std::string &code = codes[pick(2) == 0 ? pick(FewCodes) : pick(codes.size())];
        const std::size_t action = pick(10);
        // Few records, many renames: codes lose their last record often.
        if ((action < 2 && expected.size() < 24) || expected.empty()) {
            EXPECT_EQ(list.appendCode(code, "1"), expected.size());
            CodeData record;
            record.Code = code;
            record.Shortcut = "1";
            expected.push_back(record);
        } else if (action < 6) {
            const std::size_t index = pick(expected.size());
            list.updateCode(index, code, "2");
            expected[index].Code = code;
            expected[index].Shortcut = "2";
        } else if (action == 6 && expected.size() > 1) {
            // Deleting and moving codes: the positions after them change,
            // and the defaults of a repeated code go to its new first record.
            const std::size_t index = pick(expected.size() - 1);
            const auto swapDefaults = [](CodeData &a, CodeData &b) {
                for (int k = 1; k <= CodeData::AttributeCount; ++k)
                    std::swap(a.defaultValue(k), b.defaultValue(k));
            };
            if (pick(2) == 0) {
                list.removeCode(index);
                CodeData removed = expected[index];
                const bool wasFirst = firstByScan(expected, removed.Code) == index;
                expected.erase(expected.begin() + std::ptrdiff_t(index));
                if (const std::size_t first = firstByScan(expected, removed.Code); wasFirst && first != NotFound)
                    swapDefaults(expected[first], removed);
            } else {
                list.swapWithNext(index);
                std::swap(expected[index], expected[index + 1]);
                if (expected[index].Code == expected[index + 1].Code)
                    swapDefaults(expected[index], expected[index + 1]);
            }
        } else {
            const int k = static_cast<int>(pick(10));
            const std::string value = "v" + std::to_string(step);
            const std::size_t first = firstByScan(expected, code);
            EXPECT_EQ(list.setDefault(code, k, value), first != NotFound && k >= 1 && k <= 8);
            if (first != NotFound && k >= 1 && k <= 8)
                expected[first].defaultValue(k) = value;
        }
        for (const std::string &c : codes)
            ASSERT_EQ(list.findFirst(c), firstByScan(expected, c)) << "step " << step << ", code \"" << c << "\"";
        ASSERT_EQ(list.records(), expected) << "step " << step;
    }
}

TEST(CodeListTest, ReserveKeepsTheRecordsAndTheirLookups)
{
    CodeList list = listOf({"X", "Y"});
    list.setDefault("Y", 1, "y");
    list.reserve(1000);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(list.findFirst("Y"), 1u);
    EXPECT_EQ(list.recordAt(1).Default1, "y");
    EXPECT_EQ(list.appendCode("Z", ""), 2u);
    EXPECT_EQ(list.findFirst("Z"), 2u);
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
    // X repeats: once the first X is gone, the second is the one found,
    // and it holds the code's defaults.
    CodeList list = listOf({"A", "X", "B", "X", "C"});
    list.setDefault("X", 1, "first");
    list.removeCode(1);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"A", "B", "X", "C"}));
    EXPECT_EQ(list.findFirst("X"), 2u);
    EXPECT_EQ(list.findFirst("C"), 3u);
    EXPECT_EQ(list.recordAt(2).Default1, "first");
    EXPECT_TRUE(list.setDefault("C", 2, "c"));
    EXPECT_EQ(list.recordAt(3).Default2, "c");

    list.removeCode(3);
    list.removeCode(0);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"B", "X"}));
    EXPECT_EQ(list.findFirst("A"), NotFound);
    EXPECT_EQ(list.findFirst("C"), NotFound);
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

    // Two equal codes changing places: the first stays the one found, and
    // the code's defaults stay with it.
    list.swapWithNext(1);
    list.swapWithNext(0);
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"X", "X", "A", "B"}));
    EXPECT_EQ(list.recordAt(0).Default1, "x1");
    EXPECT_EQ(list.recordAt(1).Default1, "");
    EXPECT_EQ(list.findFirst("X"), 0u);
    EXPECT_EQ(list.findFirst("A"), 2u);
}

TEST(CodeListTest, DefaultsOfARepeatedCodeGoToTheRecordThatBecomesFirst)
{
    // X (x), A, X (shortcut 2): every change of which X comes first hands
    // the code's defaults over; the other copies hold none.
    struct Case
    {
        const char *what;
        std::function<void(CodeList &)> change;
        std::vector<std::string> codes;
        std::vector<std::string> shortcuts;
        std::size_t first;
    };
    const std::vector<Case> cases{
        {"the first X removed", [](CodeList &l) { l.removeCode(0); }, {"A", "X"}, {"", "2"}, 1},
        {"the second X removed", [](CodeList &l) { l.removeCode(2); }, {"X", "A"}, {"1", ""}, 0},
        {"the first X to the end", [](CodeList &l) { l.moveCode(0, 2); }, {"A", "X", "X"}, {"", "2", "1"}, 1},
        {"the second X to the top", [](CodeList &l) { l.moveCode(2, 0); }, {"X", "X", "A"}, {"2", "1", ""}, 0},
        {"A to the top", [](CodeList &l) { l.moveCode(1, 0); }, {"A", "X", "X"}, {"", "1", "2"}, 1},
        {"the first X one down", [](CodeList &l) { l.moveCode(0, 1); }, {"A", "X", "X"}, {"", "1", "2"}, 1},
        {"sorted", [](CodeList &l) { l.sortByCode(); }, {"A", "X", "X"}, {"", "1", "2"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodeList list;
        list.appendCode("X", "1");
        list.appendCode("A", "");
        list.appendCode("X", "2");
        list.setDefault("X", 1, "x");
        c.change(list);
        EXPECT_EQ(codesOf(list), c.codes);
        for (std::size_t i = 0; i < list.count(); ++i) {
            EXPECT_EQ(list.recordAt(i).Shortcut, c.shortcuts[i]) << i;
            EXPECT_EQ(list.recordAt(i).Default1, i == c.first ? "x" : "") << i;
        }
        EXPECT_EQ(list.findFirst("X"), c.first);
        EXPECT_EQ(list.findFirst("A"), c.first == 0 ? c.codes.size() - 1 : 0u);
    }
}

TEST(CodeListTest, SortOrdersCodesByTheirBytesAndKeepsTheOrderOfEqualCodes)
{
    CodeList list;
    for (const char *code : {"b", "B", "\xe9", "a", "", "B", "10", "9"})
        list.appendCode(code, std::to_string(list.count()));
    const std::vector<std::size_t> newIndex = list.sortByCode().newIndex;
    EXPECT_EQ(codesOf(list), (std::vector<std::string>{"", "10", "9", "B", "B", "a", "b", "\xe9"}));
    std::vector<std::string> shortcuts;
    for (const CodeData &record : list.records())
        shortcuts.push_back(record.Shortcut);
    EXPECT_EQ(shortcuts, (std::vector<std::string>{"4", "6", "7", "1", "5", "3", "0", "2"}));
    EXPECT_EQ(newIndex, (std::vector<std::size_t>{6, 3, 7, 5, 0, 4, 1, 2}));
    EXPECT_EQ(list.findFirst("B"), 3u);
    EXPECT_EQ(list.findFirst("\xe9"), 7u);
}

TEST(CodeListTest, SetDefaultAtChangesOneRecordAndSaysWhetherItDid)
{
    CodeList list = listOf({"X", "X"});
    EXPECT_TRUE(list.setDefaultAt(1, 8, "v"));
    EXPECT_EQ(list.recordAt(1).Default8, "v");
    EXPECT_EQ(list.recordAt(0).Default8, "");
    EXPECT_FALSE(list.setDefaultAt(1, 8, "v")) << "the same value again";
    EXPECT_FALSE(list.setDefaultAt(1, 0, "v"));
    EXPECT_FALSE(list.setDefaultAt(1, 9, "v"));
    EXPECT_FALSE(list.setDefaultAt(2, 1, "v"));
}

} // namespace
