// The rule for what a ".crf" file can carry, against the writer and the
// reader: random lists built from the bytes that trouble the format, and
// the texts that show each fault.
#include "TextRuleProperties.h"

#include <CodeList.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using CodeRules::TextFault;
using CodeRules::TextField;

// Texts mostly of the bytes the format treats specially.
std::string randomText(std::mt19937 &random, std::size_t maxLength)
{
    static const std::string Pieces[] = {"\"", ",", " ", "\t", ";", "\r", "\n", "\r\n", "a", "Z", "7",
                                         "\xFC", "\xC3\xBC", "\x81", "\"\",", "NAME", "END CODES", "\x00"};
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(Pieces) - 1);
    std::string text;
    for (std::size_t n = length(random); n > 0; --n)
        text += Pieces[piece(random)];
    return text;
}

// A list of up to six codes, no code repeated, every text random; `clean`
// leaves out the two bytes that end a line, so that more lists pass.
CodeList randomList(std::mt19937 &random, bool clean)
{
    const auto text = [&](std::size_t maxLength) {
        std::string t = randomText(random, maxLength);
        if (clean)
            std::erase_if(t, [](char c) { return c == '\r' || c == '\n'; });
        return t;
    };
    CodeList list;
    list.name = text(6);
    const std::size_t codes = std::uniform_int_distribution<std::size_t>(0, 6)(random);
    for (std::size_t i = 0; i < codes; ++i) {
        const std::string code = text(5);
        if (list.findFirst(code) != NotFound)
            continue;
        const std::size_t index = list.appendCode(code, text(2).substr(0, 2));
        for (int k = 1; k <= CodeData::AttributeCount; ++k)
            list.setDefaultAt(index, k, text(4));
    }
    return list;
}

TEST(TextRuleProperty, RandomListsComeBackByteForByteExactlyWhenTheRuleTakesThem)
{
    std::mt19937 random(20261217);
    int taken = 0;
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        const CodeList list = randomList(random, i % 2 == 0);
        const auto failure = TextRuleProperties::checkList(list);
        ASSERT_FALSE(failure.has_value()) << "list " << i << ": " << *failure;
        (CodeRules::firstFileFault(list) ? refused : taken) += 1;
    }
    // Both sides of the rule were tried many times.
    EXPECT_GT(taken, 2000);
    EXPECT_GT(refused, 2000);
}

TEST(TextRuleProperty, EachFaultInEachFieldIsFoundAndWouldNotComeBack)
{
    struct Case
    {
        TextField field;
        const char *text;
        TextFault fault;
    };
    const Case cases[] = {
        {TextField::Default, "oak\r\n", TextFault::LineBreak},      // a spreadsheet's copied cell
        {TextField::Code, "OAK\r\n", TextFault::LineBreak},
        {TextField::Name, "North\nSouth", TextFault::LineBreak},
        {TextField::Code, "A\rB", TextFault::LineBreak},
        {TextField::Default, "x\",y", TextFault::QuoteBeforeComma},  // the CSV value x",y
        {TextField::Code, "a\" \t,b", TextFault::QuoteBeforeComma},
        {TextField::Default, "\",", TextFault::QuoteBeforeComma},
        {TextField::Shortcut, " 7", TextFault::ShortcutNotKept},
        {TextField::Shortcut, "1,", TextFault::ShortcutNotKept},
        {TextField::Shortcut, "123", TextFault::ShortcutNotKept},
        // Quotes the reader keeps inside a value.
        {TextField::Default, "say \"hi\"", TextFault::None},
        {TextField::Default, "\"", TextFault::None},
        {TextField::Code, "a\" b,c", TextFault::None},
        {TextField::Code, "2\" pipe", TextFault::None},
        {TextField::Default, ", \"", TextFault::None},
        {TextField::Name, "Roads \"north\", \"south\"", TextFault::None},
        {TextField::Name, "\"", TextFault::None},
        {TextField::Shortcut, "\"\"", TextFault::None},
        {TextField::Shortcut, ";", TextFault::None},
        {TextField::Default, "M\xFCller; \xC3\xBC \x81\x8D\x8F\x90\x9D", TextFault::None},
        {TextField::Code, "", TextFault::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CodeRules::fileFault(c.field, c.text), c.fault);
        const auto failure = TextRuleProperties::checkText(c.field, c.text);
        EXPECT_FALSE(failure.has_value()) << *failure;
    }
}

} // namespace
