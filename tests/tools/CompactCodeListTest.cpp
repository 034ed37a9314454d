// The compact store that `quillet-crf export` reads a file into gives the
// CSV bytes that the code list read from the same file gives: codes in file
// order, each default on the first record of its code at the time its line
// is read.
#include <CodeList.h>
#include <CompactCodeList.h>
#include <CompactCodeListSink.h>
#include <CrfStreamReader.h>
#include <CsvDelimiter.h>
#include <CsvExport.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// A ".crf" file with the given code lines and then the given attribute lines.
std::string crfFile(std::string_view codeLines, std::string_view attributeLines, bool attributesFirst = false)
{
    // The two header lines name the fields in the order in which code() and attribute() write
    // them, so a change to one side has to be made on the other as well.
    const std::string codes = std::string("\t\tCODES(Code, Name, OBJTYPE, Shortcut)\r\n") + std::string(codeLines)
        + "\t\tEND CODES\r\n";
    const std::string attributes
        = std::string("\t\tATTRIBUTES(Attribute, Code, Default, DATATYPE, MANDATORY, HIDDEN)\r\n")
        + std::string(attributeLines) + "\t\tEND ATTRIBUTES\r\n";
    // With attributesFirst the ATTRIBUTES block stands before CODES, so its lines are read while
    // no code has been stored yet. The default order is the one in which a default can find its
    // code.
    return "HEADER\r\n\tVERSION 1.20\r\n\tSYSTEM\t\"KVR350\"\r\nEND HEADER\r\nDEFINITIONS\r\n\tCODELIST\r\n"
           "\t\tNAME\t\"Roads\"\r\n"
        + (attributesFirst ? attributes + codes : codes + attributes) + "\tEND CODELIST\r\nEND DEFINITIONS\r\n";
}

// Writes one line of the CODES block with an empty Name and the type POINT. The name goes between
// the quotes as it stands, with no escaping, so callers keep double quotes out of it.
std::string code(std::string_view name, std::string_view shortcut)
{
    return "\t\t\"" + std::string(name) + "\",\t\"\",\tPOINT,\t" + std::string(shortcut) + ";\r\n";
}

// Writes one line of the ATTRIBUTES block. The number k is not checked, which lets a case build
// Info0 and Info9 to try the numbers just outside the range.
std::string attribute(int k, std::string_view codeName, std::string_view value)
{
    return "\t\t\"Info" + std::to_string(k) + "\",\t\"" + std::string(codeName) + "\",\t\"" + std::string(value)
        + "\",\tTEXT,\tNO,\tNO;\r\n";
}

// Expecting complete() matters: if the reader stopped early, both exports could lack the same
// codes and still compare equal. The check is an EXPECT because ASSERT macros cannot be used in a
// function that returns a value. The export arrives in pieces, and the lambda joins them in the
// order of the calls.
std::string compactExport(const std::string &file, char delimiter)
{
    CompactCodeList store;
    CompactCodeListSink sink(store);
    EXPECT_TRUE(CrfStreamReader(sink).finish(file).complete());
    std::string text;
    exportCsv(store, delimiter, [&text](std::string_view piece) { text += piece; });
    return text;
}

// The reference side: the same reader fills a CodeList through its own sink, and the export comes
// back as one string.
std::string listExport(const std::string &file, char delimiter)
{
    CodeList list;
    CodeListStreamSink sink(list);
    EXPECT_TRUE(CrfStreamReader(sink).finish(file).complete());
    return exportCsv(list, delimiter);
}

// Ten columns, so an expected row without quoted commas has nine commas. "A,1,,,,,,,," is a code
// and a shortcut with eight empty defaults.
constexpr std::string_view Header = "Code,Shortcut,Info1,Info2,Info3,Info4,Info5,Info6,Info7,Info8\r\n";

struct Case
{
    const char *what;
    std::string file;
    // The CSV rows after the header, with the comma.
    std::string rows;
};

// Makes two comparisons for each case. The written rows pin the comma output, so that both exports
// going wrong in the same way would still be seen. The other delimiters have no written rows, as
// quoting changes with the delimiter, and there the code list export is the measure.
TEST(CompactCodeList, ExportGivesTheBytesOfTheCodeList)
{
    // In the repeated code case the records are A/1, B/2 and A/3. Info1 = x and Info3 = z both
    // name A and both land in the first record, giving "A,1,x,,z,,,,,", while "A,3" keeps eight
    // empty defaults.
    const Case cases[] = {
        {"codes in order, their attributes in order",
         crfFile(code("A", "1") + code("B", "2"),
                 attribute(1, "A", "a1") + attribute(8, "A", "a8") + attribute(2, "B", "b2")),
         "A,1,a1,,,,,,,a8\r\nB,2,,b2,,,,,,\r\n"},
        {"a repeated code: every default goes to its first record",
         crfFile(code("A", "1") + code("B", "2") + code("A", "3"),
                 attribute(1, "A", "x") + attribute(2, "B", "y") + attribute(3, "A", "z")),
         "A,1,x,,z,,,,,\r\nB,2,,y,,,,,,\r\nA,3,,,,,,,,\r\n"},
        {"a code repeated right after the record found last",
         crfFile(code("A", "1") + code("A", "2") + code("B", "3"),
                 attribute(1, "A", "x") + attribute(1, "B", "y") + attribute(2, "A", "z")),
         "A,1,x,z,,,,,,\r\nA,2,,,,,,,,\r\nB,3,y,,,,,,,\r\n"},
        {"codes differ until the last, whose attributes come in list order",
         crfFile(code("A", "1") + code("B", "2") + code("C", "3") + code("B", "4"),
                 attribute(1, "A", "a") + attribute(1, "B", "b") + attribute(1, "C", "c") + attribute(2, "B", "d")),
         "A,1,a,,,,,,,\r\nB,2,b,d,,,,,,\r\nC,3,c,,,,,,,\r\nB,4,,,,,,,,\r\n"},
        {"empty codes, the first of them taking the default",
         crfFile(code("", "1") + code("", "2"), attribute(4, "", "e")), ",1,,,,e,,,,\r\n,2,,,,,,,,\r\n"},
        {"attributes before their codes set nothing",
         crfFile(code("TREE", "12"), attribute(1, "TREE", "oak"), true), "TREE,12,,,,,,,,\r\n"},
        {"an attribute of an unknown code, or numbered outside 1 to 8, sets nothing",
         crfFile(code("A", "1"), attribute(1, "Z", "z") + attribute(0, "A", "zero") + attribute(9, "A", "nine")),
         "A,1,,,,,,,,\r\n"},
        {"a default set twice keeps the last value, a longer one over a shorter",
         crfFile(code("A", "1"), attribute(5, "A", "x") + attribute(5, "A", "a longer value") + attribute(6, "A", "yy")
                                     + attribute(6, "A", "")),
         "A,1,,,,,a longer value,,,\r\n"},
        {"codes that differ in case or by a blank inside are other codes",
         crfFile(code("a", "1") + code("A", "2") + code("A B", "3"),
                 attribute(1, "A", "upper") + attribute(1, "a", "lower") + attribute(1, "A B", "blank")),
         "a,1,lower,,,,,,,\r\nA,2,upper,,,,,,,\r\nA B,3,blank,,,,,,,\r\n"},
        {"values quoted for CSV",
         crfFile(code("A", "1"), attribute(1, "A", "with blanks, and a comma") + attribute(2, "A", "semi;colon")),
         "A,1,\"with blanks, and a comma\",semi;colon,,,,,,\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compactExport(c.file, CsvDelimiter::Comma), std::string(Header) + c.rows);
        // The delimiter is printed as a number, since a tab would not show in a failure message:
        // 44, 59 or 9.
        for (const char delimiter : CsvDelimiter::All)
            EXPECT_EQ(compactExport(c.file, delimiter), listExport(c.file, delimiter)) << int(delimiter);
    }
}

// Many codes, so that the index grows several times, with a repeated code
// every so often: the defaults still reach the first record of each code.
TEST(CompactCodeList, ExportOfManyCodesWithRepeatsGivesTheBytesOfTheCodeList)
{
    std::string codes;
    std::string attributes;
    for (int i = 0; i < 5000; ++i) {
        // For i = 6 the name is C3, a repeat of the record made at i = 3. For i = 13 it is C6,
        // which is new, because i = 6 did not use that name. So the repeats come at i = 6, 20, 34
        // and so on, far from their first record once i is large.
        const std::string name = "C" + std::to_string(i % 7 == 6 ? i / 2 : i);
        codes += code(name, std::to_string(i % 100));
        // The attribute number cycles through 1 to 8. At i = 6 the value v6 goes to Info7 of the
        // first C3, beside v3 in Info4. At i = 48 the code is C24 and both values belong to Info1,
        // so v48 takes the place of v24.
        attributes += attribute(1 + i % 8, name, "v" + std::to_string(i));
    }
    const std::string file = crfFile(codes, attributes);
    for (const char delimiter : CsvDelimiter::All)
        EXPECT_EQ(compactExport(file, delimiter), listExport(file, delimiter)) << int(delimiter);
}

} // namespace
