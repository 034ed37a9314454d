// import reads comma, semicolon and tab separated files, a "sep=" first line,
// and a delimiter forced with --delimiter.

#include "ToolTestSupport.h"

#include <string>
#include <vector>

namespace {

class ImportDialect : public ToolTest
{
};

// The cells of tests/file/golden/two_codes.crf (named "Roads"), in one
// dialect or another.
struct SameCellsCase
{
    const char *what;
    std::string csv;
    // Added after the fixed arguments. Empty means that the command has to find the delimiter by
    // itself, from the "sep=" line or the header.
    std::vector<std::string> options;
};

// Every case is compared with the same stored file, so the dialect, the byte-order mark, the line
// ends and the order of the columns must leave no trace in the output.
TEST_F(ImportDialect, SameCellsGiveTheSameFileInEveryDialect)
{
    // Read from the source tree instead of being built with crfOf(), so the measure here does not
    // depend on the test helper.
    const std::string golden =
        ScratchFolder::readFile(std::string(QUILLET_SOURCE_DIR) + "/tests/file/golden/two_codes.crf");
    // The "sep=" cases leave out columns that are empty in both codes, which must not change the
    // result. In the tab case the row for TREE starts with a tab, an empty Info8 as the first
    // column. In the last case the option wins over the "sep=" line, yet that line is still taken
    // away and not read as the header.
    const std::vector<SameCellsCase> cases = {
        {"comma", "Code,Shortcut,Info1,Info2,Info3,Info4,Info5,Info6,Info7,Info8\r\n"
                  "TREE,12,oak,,12.5,,,,,\r\nFENCE,7,,,,,,,,wood\r\n", {}},
        {"semicolon", "Code;Shortcut;Info1;Info2;Info3;Info4;Info5;Info6;Info7;Info8\r\n"
                      "TREE;12;oak;;12.5;;;;;\r\nFENCE;7;;;;;;;;wood\r\n", {}},
        {"tab", "Code\tShortcut\tInfo1\tInfo2\tInfo3\tInfo4\tInfo5\tInfo6\tInfo7\tInfo8\r\n"
                "TREE\t12\toak\t\t12.5\t\t\t\t\t\r\nFENCE\t7\t\t\t\t\t\t\t\twood\r\n", {}},
        {"sep=; line", "sep=;\r\nCode;Shortcut;Info1;Info3;Info8\r\nTREE;12;oak;12.5\r\nFENCE;7;;;wood\r\n", {}},
        {"sep=; line after a byte-order mark, LF line ends",
         "\xEF\xBB\xBF" "sep=;\nCode;Shortcut;Info1;Info3;Info8\nTREE;12;oak;12.5\nFENCE;7;;;wood", {}},
        {"sep=tab line",
         "sep=\t\r\nInfo8\tCode\tShortcut\tInfo3\tInfo1\r\n\tTREE\t12\t12.5\toak\r\nwood\tFENCE\t7\r\n", {}},
        {"sep=, line", "sep=,\r\nCode,Shortcut,Info1,Info3,Info8\r\nTREE,12,oak,12.5\r\nFENCE,7,,,wood\r\n", {}},
        {"semicolon, byte-order mark, quoted cells",
         "\xEF\xBB\xBF\"Code\";\"Shortcut\";\"Info1\";\"Info3\";\"Info8\"\r\n"
         "\"TREE\";\"12\";\"oak\";\"12.5\";\"\"\r\n\"FENCE\";7;;;\"wood\"\r\n",
         {}},
        {"semicolon forced", "Code;Shortcut;Info1;Info3;Info8\r\nTREE;12;oak;12.5\r\nFENCE;7;;;wood\r\n",
         {"--delimiter", ";"}},
        {"tab forced", "Code\tShortcut\tInfo1\tInfo3\tInfo8\nTREE\t12\toak\t12.5\nFENCE\t7\t\t\twood\n",
         {"--delimiter", "tab"}},
        {"comma forced over a sep=; line",
         "sep=;\r\nCode,Shortcut,Info1,Info3,Info8\r\nTREE,12,oak,12.5\r\nFENCE,7,,,wood\r\n", {"--delimiter", ","}},
    };
    for (const SameCellsCase &c : cases) {
        folder.write("in.csv", c.csv);
        // The golden file carries the list name Roads, which the CSV cannot hold, so it has to be
        // given with --name.
        std::vector<std::string> arguments = {"import", "in.csv", "--name", "Roads", "-o", "out.crf"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, "") << c.what;
        EXPECT_EQ(folder.read("out.crf"), golden) << c.what;
    }
    // Checked after the loop, so a stray file from any of the dialects would show.
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"in.csv", "out.crf"}));
}

struct DialectCase
{
    const char *what;
    std::string csv;
    std::vector<std::string> options;
    std::vector<TestCode> codes;
};

// Once the delimiter is settled, the other two have no meaning and must arrive in codes and values
// unchanged.
TEST_F(ImportDialect, OtherDelimitersAreValueBytes)
{
    const std::vector<DialectCase> cases = {
        {"decimal commas in a semicolon file", "Code;Info1;Info2\r\nP1;12,5;-0,25\r\n", {},
         {{"P1", "", {"12,5", "-0,25"}}}},
        {"commas and semicolons in a tab file", "Code\tInfo1\r\nA,B;C\tx; y, z\r\n", {},
         {{"A,B;C", "", {"x; y, z"}}}},
        {"quoted semicolons in a semicolon file", "Code;Info1\r\n\"a;b\";\"\"\"q\"\";\"\r\n", {},
         {{"a;b", "", {"\"q\";"}}}},
        {"quoted tabs in a tab file", "Code\tInfo1\n\"a\tb\"\t\"\t\"\n", {}, {{"a\tb", "", {"\t"}}}},
        {"semicolon file, delimiter only inside quotes in the header", "\"Code\"\r\n\"x;y\"\r\n", {}, {{"x;y", ""}}},
        {"single column header: the comma applies", "Code\r\nx;y\r\nu\tv\r\n", {}, {{"x;y", ""}, {"u\tv", ""}}},
        {"sep= line with commas in the header names", "sep=;\r\nCode;Info1\r\nA;x,y\r\n", {}, {{"A", "", {"x,y"}}}},
        {"tab forced on a single column", "Code\r\nA,B\r\n", {"--delimiter", "tab"}, {{"A,B", ""}}},
        {"sep= only on the first line", "Code;Info1\r\nsep=;\r\n", {}, {{"sep=", "", {""}}}},
    };
    for (const DialectCase &c : cases) {
        folder.write("in.csv", c.csv);
        // No --name here, so the expected list is built with an empty name.
        std::vector<std::string> arguments = {"import", "in.csv", "-o", "out.crf"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << c.what;
        EXPECT_EQ(result.err, "") << c.what;
        EXPECT_EQ(folder.read("out.crf"), crfOf("", c.codes)) << c.what;
    }
}

struct DialectRefusalCase
{
    const char *what;
    std::string csv;
    std::vector<std::string> options;
    // The whole message, compared for equality, so any change of wording has to be made here too.
    std::string err;
};

TEST_F(ImportDialect, RefusesAndWritesNothing)
{
    const std::vector<DialectRefusalCase> cases = {
        {"header with comma and semicolon", "Code;Shortcut,Info1\r\nA;1,x\r\n", {},
         "in.csv:1: no delimiter splits the header into known column names (tried comma, semicolon)\n"},
        {"header with all three", "Code\tShortcut;Info1,Info2\r\n", {},
         "in.csv:1: no delimiter splits the header into known column names (tried comma, semicolon, tab)\n"},
        {"header with two, quoted names", "\"Code\";\"Info1\",\"Info2\"\r\n", {},
         "in.csv:1: no delimiter splits the header into known column names (tried comma, semicolon)\n"},
        {"semicolon header, unknown column", "Code;Info9\r\n", {}, "in.csv:1: unknown column \"Info9\"\n"},
        {"comma only inside quotes in a semicolon header", "\"Code,\";Info1\r\n", {},
         "in.csv:1: unknown column \"Code,\"\n"},
        {"tab header, column named twice", "Code\tInfo1\tInfo1\r\n", {}, "in.csv:1: column \"Info1\" named twice\n"},
        {"single column, comma in a row", "Code\r\nA,B\r\n", {}, "in.csv:2: row has 2 fields, the header 1\n"},
        {"semicolon row with too many fields", "Code;Shortcut\r\nA;1;x\r\n", {},
         "in.csv:2: row has 3 fields, the header 2\n"},
        {"tab row with a quote inside a field", "Code\tInfo1\nA\tx\"y\n", {},
         "in.csv:2: malformed quoted field: double quote inside an unquoted field\n"},
        {"semicolon row with text after a closing quote", "Code;Info1\r\n\"A\",x;y\r\n", {},
         "in.csv:2: malformed quoted field: text after the closing double quote\n"},
        {"lines counted from the sep= line", "sep=;\r\nCode;Shortcut\r\nA;1\r\nB;ab\r\n", {},
         "in.csv:4: shortcut \"ab\" is not empty or one or two digits\n"},
        {"repeated code after a sep= line", "\xEF\xBB\xBF" "sep=\t\nCode\nA\nA\n", {},
         "in.csv:4: code \"A\" already in line 3\n"},
        {"sep= line naming another delimiter", "sep=|\r\nCode|Info1\r\nA|x\r\n", {},
         "in.csv:1: sep= line names the delimiter \"|\", not a comma, semicolon or tab\n"},
        // The header would have been the line after the sep= line.
        {"sep= line and no header", "sep=;\r\n", {}, "in.csv:2: no header line\n"},
        {"sep= line without its line end and no header", "sep=;", {}, "in.csv:2: no header line\n"},
        // Control bytes of the input never reach the terminal raw.
        {"escape sequence in a column name", "Code;In\x1B[31mfo\x7F\r\n", {},
         "in.csv:1: unknown column \"In\\x1B[31mfo\\x7F\"\n"},
        {"control bytes in a code", "Code\r\nA\x01\x1B\r\nA\x01\x1B\r\n", {},
         "in.csv:3: code \"A\\x01\\x1B\" already in line 2\n"},
        {"sep= line naming another delimiter than the header's", "sep=;\r\nCode,Shortcut\r\n", {},
         "in.csv:2: unknown column \"Code,Shortcut\"\n"},
        {"two bytes after sep=", "sep=;;\r\nCode;Info1\r\n", {}, "in.csv:1: unknown column \"sep=\"\n"},
        {"semicolon forced on a comma file", "Code,Shortcut\r\nA,1\r\n", {"--delimiter", ";"},
         "in.csv:1: unknown column \"Code,Shortcut\"\n"},
        {"comma forced on a semicolon file", "Code;Shortcut\r\nA;1\r\n", {"--delimiter", ","},
         "in.csv:1: unknown column \"Code;Shortcut\"\n"},
        {"forced over a sep= line", "sep=,\r\nCode,Info1\r\n", {"--delimiter", "tab"},
         "in.csv:2: unknown column \"Code,Info1\"\n"},
    };
    const std::string old = crfOf("Old", {{"OLD", "1"}});
    for (const DialectRefusalCase &c : cases) {
        folder.write("in.csv", c.csv);
        // Written again for every case, so that each refusal is tested against an intact older
        // output.
        folder.write("out.crf", old);
        std::vector<std::string> arguments = {"import", "in.csv", "-o", "out.crf"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 1) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(folder.read("out.crf"), old) << c.what;
        EXPECT_EQ(fileNames(), (std::vector<std::string>{"in.csv", "out.crf"})) << c.what;
    }
}

TEST_F(ImportDialect, DelimiterOptionTakesCommaSemicolonOrTab)
{
    // A file that would import without trouble, so a failure below can only come from the option.
    folder.write("in.csv", "Code\r\nA\r\n");
    // The tab character itself is refused, as are "TAB" and "semicolon": the values are the comma,
    // the semicolon and the word tab in lower case. The empty value is an error too and does not
    // fall back to finding the delimiter.
    for (const char *value : {"|", "\t", "TAB", ";;", "", "semicolon"}) {
        const ProgramRun result = run({"import", "in.csv", "-o", "out.crf", "--delimiter", value});
        EXPECT_EQ(result.exitStatus, 2) << value;
        EXPECT_EQ(result.out, "") << value;
        // The message has to name the option, so that the user can tell which argument was
        // refused.
        EXPECT_NE(result.err.find("--delimiter"), std::string::npos) << value << ": " << result.err;
    }
    // export checks the option in the same way. A list that stops early gives status 1, so the 2
    // here shows that the command ended at the option and not on the contents of in.csv.
    const ProgramRun exported = run({"export", "in.csv", "--delimiter", "|"});
    EXPECT_EQ(exported.exitStatus, 2);
    EXPECT_EQ(exported.out, "");
    // No refused run has created out.crf.
    EXPECT_EQ(fileNames(), std::vector<std::string>{"in.csv"});
}

// Help is a success and goes to standard output with status 0, unlike the usage errors above,
// whose text goes to standard error.
TEST_F(ImportDialect, HelpNamesTheDialects)
{
    for (const char *command : {"import", "export"}) {
        const ProgramRun result = run({command, "--help"});
        EXPECT_EQ(result.exitStatus, 0) << command;
        // Both commands must show the option in the same form, with the three values it takes.
        EXPECT_NE(result.out.find("[--delimiter ,|;|tab]"), std::string::npos) << command;
    }
    const ProgramRun result = run({"import", "--help"});
    // Only import has a delimiter to find, so its help must also mention the "sep=" line and that
    // delimiters are looked for outside double quotes. Single words are searched for, which leaves
    // the text around them free to change.
    for (const char *text : {"semicolons", "tabs", "sep=X", "outside double quotes"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
}

} // namespace
