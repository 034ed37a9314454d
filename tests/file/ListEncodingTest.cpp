// A list's encoding: found from its texts, and texts typed into it stored in
// it with the bytes nobody touched kept. Runs on Linux and under Wine
// (code page 1252) alike.
#include "ListEncoding.h"

#include "CodeList.h"
#include "CrfStreamReader.h"
#include "CrfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A ".crf" file of one code, as the writer writes it.
std::string crfOf(const std::string &name, const std::string &code, const std::string &info1,
                  const std::string &info2)
{
    std::string file = "HEADER\r\n\tVERSION 1.20\r\n\tSYSTEM\t\"KVR350\"\r\nEND HEADER\r\nDEFINITIONS\r\n"
                       "\tCODELIST\r\n\t\tNAME\t\"" + name + "\"\r\n\t\tTEMPLATE_ID\t1000\r\n"
                       "\t\tCODES(Code, Name, OBJTYPE, Shortcut)\r\n"
                       "\t\t\"" + code + "\",\t\"\",\tPOINT,\t12;\r\n\t\tEND CODES\r\n"
                       "\t\tATTRIBUTES(Attribute, Code, Default, DATATYPE, MANDATORY, HIDDEN)\r\n";
    for (int k = 1; k <= 8; ++k) {
        const std::string value = k == 1 ? info1 : k == 2 ? info2 : "";
        file += "\t\t\"Info" + std::to_string(k) + "\",\t\"" + code + "\",\t\"" + value
            + "\",\tTEXT,\tNO,\tNO;\r\n";
    }
    return file + "\t\tEND ATTRIBUTES\r\n\tEND CODELIST\r\nEND DEFINITIONS\r\n";
}

CodeList read(const std::string &bytes)
{
    CodeList list;
    CodeListStreamSink sink(list);
    EXPECT_TRUE(CrfStreamReader(sink).finish(bytes).complete());
    return list;
}

// What the editor does with a typed character: the text is shown, the
// character added at its end, and the whole text stored again.
std::string typedAtEnd(const ListEncoding &encoding, const std::string &bytes, char32_t typed)
{
    std::u32string shown = encoding.decode(bytes);
    shown += typed;
    const ListEncoding::Encoded stored = encoding.encode(shown);
    EXPECT_FALSE(stored.refused.has_value()) << "U+" << std::hex << unsigned(typed);
    return stored.bytes;
}

TEST(ListEncoding, AWindows1252ListOpensTakesAnEditAndSavesWithItsUntouchedBytes)
{
    // "Müller", "Straße", the euro sign and the five bytes the code page
    // leaves undefined.
    const std::string file = crfOf("Stra\xDF" "e", "M\xFCller", "\x80 \x81\x8D\x8F\x90\x9D", "Gr\xFCn");
    CodeList list = read(file);
    const ListEncoding encoding = ListEncoding::detect(list);
    ASSERT_EQ(encoding, ListEncoding(1252));
    EXPECT_EQ(encoding.decode(list.recordAt(0).Code), U"M\u00FCller");
    EXPECT_EQ(encoding.decode(list.recordAt(0).defaultValue(1)), U"\u20AC \u0081\u008D\u008F\u0090\u009D");

    // End, X typed into Info 1, "ü" into Info 2, and saved.
    list.setDefaultAt(0, 1, typedAtEnd(encoding, list.recordAt(0).defaultValue(1), U'X'));
    list.setDefaultAt(0, 2, typedAtEnd(encoding, list.recordAt(0).defaultValue(2), U'\u00FC'));
    EXPECT_EQ(writeCrf(list), crfOf("Stra\xDF" "e", "M\xFCller", "\x80 \x81\x8D\x8F\x90\x9D" "X", "Gr\xFC" "n\xFC"));
}

TEST(ListEncoding, AUtf8ListOpensTakesAnEditAndSavesWithItsUntouchedBytes)
{
    // "Ďáblice", "Ωmega" and "щ": a list written on Linux.
    const std::string file = crfOf("\xC4\x8E\xC3\xA1" "blice", "\xCE\xA9mega", "\xD1\x89", "a");
    CodeList list = read(file);
    const ListEncoding encoding = ListEncoding::detect(list);
    ASSERT_TRUE(encoding.isUtf8());
    EXPECT_EQ(encoding.decode(list.name), U"\u010E\u00E1blice");

    list.setDefaultAt(0, 1, typedAtEnd(encoding, list.recordAt(0).defaultValue(1), U'X'));
    list.setDefaultAt(0, 2, typedAtEnd(encoding, list.recordAt(0).defaultValue(2), U'\u03A9'));
    EXPECT_EQ(writeCrf(list), crfOf("\xC4\x8E\xC3\xA1" "blice", "\xCE\xA9mega", "\xD1\x89X", "a\xCE\xA9"));
}

TEST(ListEncoding, ACharacterTheCodePageCannotHoldIsRefusedNeverReplaced)
{
    const ListEncoding windows1252(1252);
    struct Case
    {
        std::u32string typed;
        std::optional<char32_t> refused;
        std::string bytes;  // when taken
    };
    const Case cases[] = {
        {U"A\u03A9B\u0449C", U'\u03A9', ""},  // Ω would become "O", щ "?"
        {U"\u0449", U'\u0449', ""},
        {U"\u0107", U'\u0107', ""},           // ć: in Windows-1250, not in 1252
        {U"\U0001F600", U'\U0001F600', ""},
        {U"\u00FC\u20AC\u2122 \u0081", std::nullopt, "\xFC\x80\x99 \x81"},
    };
    for (const Case &c : cases) {
        const ListEncoding::Encoded encoded = windows1252.encode(c.typed);
        EXPECT_EQ(encoded.refused, c.refused);
        if (!c.refused) {
            EXPECT_EQ(encoded.bytes, c.bytes);
        }
    }
    // The same letters in a UTF-8 list are all taken.
    EXPECT_EQ(ListEncoding().encode(U"A\u03A9B\u0449C").bytes, "A\xCE\xA9" "B\xD1\x89" "C");
    EXPECT_EQ(ListEncoding(1250).encode(U"\u0107").bytes, "\xE6");
}

TEST(ListEncoding, IsFoundFromTheListsTexts)
{
    struct Case
    {
        const char *what;
        std::string name;
        std::string code;
        std::string value;
        ListEncoding expected;
    };
    const ListEncoding utf8;
    const ListEncoding codePage = ListEncoding::assumedCodePage();
    const Case cases[] = {
        {"ASCII only: as a new list", "Roads", "TREE", "oak", ListEncoding::forNewList()},
        {"Windows-1252 bytes", "Roads", "M\xFCller", "", codePage},
        {"UTF-8 in a value", "Roads", "TREE", "Gr\xC3\xBCn", utf8},
        {"UTF-8 in the name", "\xC4\x8E\xC3\xA1" "blice", "A", "", utf8},
        {"UTF-8 and one byte that is not", "\xC4\x8E", "M\xFCller", "", codePage},
        {"an overlong form is no UTF-8", "\xC0\xAF", "A", "", codePage},
        {"a cut sequence is no UTF-8", "x", "A", "\xE2\x82", codePage},
    };
    for (const Case &c : cases) {
        CodeList list;
        list.name = c.name;
        list.appendCode(c.code, "1");
        list.setDefaultAt(0, 3, c.value);
        EXPECT_EQ(ListEncoding::detect(list), c.expected) << c.what;
    }
}

TEST(ListEncoding, EveryByteComesBackFromEveryEncoding)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    for (unsigned codePage = 1250; codePage <= 1258; ++codePage) {
        const ListEncoding encoding(codePage);
        const ListEncoding::Encoded back = encoding.encode(encoding.decode(all));
        EXPECT_FALSE(back.refused.has_value()) << codePage;
        EXPECT_EQ(back.bytes, all) << codePage;
    }
    // Bytes that are no UTF-8 in a UTF-8 list too.
    const ListEncoding utf8;
    const std::string mixed = "\xC3\xBC \xFC \xE2\x82 \xF0\x9F\x98\x80 \xED\xA0\x80";
    EXPECT_EQ(utf8.encode(utf8.decode(mixed)).bytes, mixed);
}

TEST(ListEncoding, Names)
{
    EXPECT_EQ(ListEncoding::named("Windows-1250"), ListEncoding(1250));
    EXPECT_EQ(ListEncoding::named("windows-1258"), ListEncoding(1258));
    EXPECT_EQ(ListEncoding::named("CP1251"), ListEncoding(1251));
    EXPECT_EQ(ListEncoding::named("1252"), ListEncoding(1252));
    EXPECT_EQ(ListEncoding::named("utf-8"), ListEncoding());
    for (const char *unknown : {"", "Windows-1259", "Windows-125", "latin1", "Windows-12520"})
        EXPECT_FALSE(ListEncoding::named(unknown).has_value()) << unknown;
    EXPECT_EQ(ListEncoding(1250).name(), "Windows-1250");
    EXPECT_EQ(ListEncoding().name(), "UTF-8");
}

} // namespace
