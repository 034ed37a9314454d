/*
 * Holds the rules for codes, shortcuts and attribute numbers to fixed examples, edge cases
 * included: equality is byte for byte, a shortcut has at most two characters, and attribute
 * numbers run from 1 to 8.
 */
#include "CodeRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodeRulesTest, DuplicateCheckComparesBytesAndSkipsItsOwnPosition)
{
    // Rows 0 and 4 are equal, so row 0 has a duplicate; "abc" at row 1 has none, because "abc "
    // differs by its blank.
    const std::vector<std::string> codes = {"ABC", "abc", "abc ", "", "ABC"};
    const auto codeAt = [&](std::size_t i) { return codes[i]; };
    EXPECT_TRUE(CodeRules::isDuplicate("ABC", 0, codes.size(), codeAt));   // row 4
    EXPECT_FALSE(CodeRules::isDuplicate("abc", 1, codes.size(), codeAt));  // case and blanks count
    EXPECT_FALSE(CodeRules::isDuplicate("abc ", 2, codes.size(), codeAt));
    EXPECT_TRUE(CodeRules::isDuplicate("", 1, codes.size(), codeAt));      // two empty codes are equal
    EXPECT_FALSE(CodeRules::isDuplicate("", 3, codes.size(), codeAt));
}

TEST(CodeRulesTest, FirstOccurrencesNameTheEarlierPosition)
{
    CodeRules::FirstOccurrences seen;
    EXPECT_EQ(seen.add("TREE", 2), NotFound);
    EXPECT_EQ(seen.add("tree", 3), NotFound);
    // The first position stays on record: the third "TREE", at 9, is still answered with 2 and not
    // with 7.
    EXPECT_EQ(seen.add("TREE", 7), 2u);
    EXPECT_EQ(seen.add("TREE", 9), 2u);
}

TEST(CodeRulesTest, Shortcuts)
{
    EXPECT_EQ(CodeRules::cutShortcut("123"), "12");
    EXPECT_EQ(CodeRules::cutShortcut("7"), "7");
    // Blanks and tabs go first and the cut to two characters comes after: " 1\t2 3" becomes "123",
    // then "12". A comma goes the same way below, while a quote stays and counts as a character.
    EXPECT_EQ(CodeRules::shortcutFromFile(" 1\t2 3"), "12");
    EXPECT_EQ(CodeRules::shortcutFromFile("\"7\""), "\"7");
    EXPECT_EQ(CodeRules::shortcutFromFile(" \t"), "");
    EXPECT_EQ(CodeRules::shortcutFromFile("\",7\""), "\"7");

    for (const char *typed : {"", "0", "42"})
        EXPECT_TRUE(CodeRules::isTypedShortcut(typed)) << typed;
    for (const char *notTyped : {"123", "a", "1 ", "-1", "\xd9"})
        EXPECT_FALSE(CodeRules::isTypedShortcut(notTyped)) << notTyped;
}

TEST(CodeRulesTest, AttributeNamesAndNumbers)
{
    EXPECT_EQ(CodeRules::attributeLabel(1), "Info 1");
    EXPECT_EQ(CodeRules::attributeLabel(8), "Info 8");
    EXPECT_EQ(CodeRules::attributeFileName(3), "Info3");
    EXPECT_FALSE(CodeRules::isAttributeNumber(0));
    EXPECT_TRUE(CodeRules::isAttributeNumber(1));
    EXPECT_TRUE(CodeRules::isAttributeNumber(8));
    EXPECT_FALSE(CodeRules::isAttributeNumber(9));
}

} // namespace
