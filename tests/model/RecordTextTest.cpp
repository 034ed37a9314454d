/*
 * Checks that a text holder which changes its form of storage with the length still behaves as a
 * plain sequence of bytes. The sample texts lie around the lengths where the form changes, and
 * each is copied, moved, assigned and swapped against every other, so that each change from one
 * form to another is run. Further tests cover assignment from the holder's own bytes, comparison,
 * joining and printing.
 */
#include "RecordText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Texts on both sides of each change of form: in place up to seven bytes,
// a block with a one-byte size up to 254, a block with the size in full
// from 255; with every byte value, NUL included.
std::vector<std::string> sampleTexts()
{
    std::vector<std::string> texts;
    for (const std::size_t size : {0, 1, 6, 7, 8, 9, 15, 16, 24, 254, 255, 256, 70000}) {
        std::string text(size, '\0');
        // 37 is odd, so 256 positions in a row give all 256 byte values. Adding the size makes
        // texts of different lengths start differently: size 7 starts with byte 7, size 256 with
        // byte 0.
        for (std::size_t i = 0; i < size; ++i)
            text[i] = char((i * 37 + size) % 256);
        texts.push_back(text);
    }
    return texts;
}

TEST(RecordTextTest, KeepsEveryTextByteForByteThroughCopiesMovesAndSwaps)
{
    const std::vector<std::string> texts = sampleTexts();
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.size());
        const RecordText made(text);
        EXPECT_EQ(made.size(), text.size());
        EXPECT_EQ(made.empty(), text.empty());
        EXPECT_EQ(std::string(made), text);
        EXPECT_EQ(made.view(), text);

        RecordText copied(made);
        RecordText moved(std::move(copied));
        EXPECT_EQ(moved.str(), text);
        // A moved-from text must be empty, which is more than the standard promises for
        // std::string.
        EXPECT_TRUE(copied.empty());

        // Assigned over every other form, and back.
        for (const std::string &other : texts) {
            RecordText target(other);
            target = made;
            EXPECT_EQ(target.str(), text);
            RecordText source(other);
            // The target holds `text` by now and `source` holds `other`, so this is the change of
            // form opposite to the copy above.
            target = std::move(source);
            EXPECT_EQ(target.str(), other);
            EXPECT_TRUE(source.empty());
            RecordText a(text);
            RecordText b(other);
            swap(a, b);
            EXPECT_EQ(a.str(), other);
            EXPECT_EQ(b.str(), text);
        }
    }
}

TEST(RecordTextTest, TakesItsOwnBytesAndItself)
{
    for (const std::string &text : sampleTexts()) {
        RecordText own(text);
        // The view points into the storage that the assignment replaces, so the bytes must be
        // taken before that storage is released or overwritten.
        own = own.view();
        EXPECT_EQ(own.str(), text);
        if (!text.empty()) {
            // Here source and target overlap, shifted by one byte; a copy that ran in the wrong
            // direction would spoil the text.
            own = own.view().substr(1);
            EXPECT_EQ(own.str(), text.substr(1));
        }
        RecordText &same = own;
        own = same;
        own = std::move(same);
        // Neither self-assignment may empty the text. It is one byte shorter than the sample
        // because substr(1) dropped the first byte: 255 leaves 254, which also crosses a change of
        // form.
        EXPECT_EQ(own.size(), text.empty() ? 0 : text.size() - 1);
    }
}

TEST(RecordTextTest, ComparesAndJoinsAsItsBytes)
{
    const RecordText tree("TREE");
    EXPECT_EQ(tree, "TREE");
    EXPECT_EQ(tree, std::string("TREE"));
    EXPECT_EQ(tree, std::string_view("TREE"));
    EXPECT_NE(tree, "tree");
    EXPECT_NE(tree, "TREE ");
    // The length 3 keeps the zero byte and the "B" in the text; a comparison that stopped at the
    // zero byte would call the two equal.
    EXPECT_NE(RecordText(std::string("A\0B", 3)), "A");
    // A text sorts before a longer one that it begins, and by byte value otherwise: "Z" is 0x5A
    // and "a" is 0x61.
    EXPECT_LT(RecordText("FENCE"), RecordText("FENCE POST LEFT"));
    EXPECT_LT(RecordText("Z"), RecordText("a"));
    EXPECT_LT(RecordText("ab\x80"), RecordText("ab\x81"));
    EXPECT_EQ(RecordText("a long text of a default"), RecordText(std::string("a long text of a default")));

    const RecordText code("FENCE POST");
    const std::string joined = "[" + code + "|" + RecordText("12") + "] " + std::string("at ") + code;
    EXPECT_EQ(joined, "[FENCE POST|12] at FENCE POST");

    std::ostringstream printed;
    printed << RecordText("a long text of a default");
    EXPECT_EQ(printed.str(), "a long text of a default");
}

} // namespace
