/*
 * Runs the import command as a program on CSV files and compares the list it writes, byte for
 * byte, with one that crfOf() builds from the expected codes. Accepted input ends with status 0
 * and no messages. Refused input ends with status 1 and one line naming the file, the line and the
 * reason, and a file already at the output path keeps its bytes. Input that cannot be opened gives
 * status 2.
 */
#include "ToolTestSupport.h"

#include <string>
#include <vector>

namespace {

class ImportCommand : public ToolTest
{
};

const std::string Header = "Code,Shortcut,Info1,Info2,Info3,Info4,Info5,Info6,Info7,Info8\r\n";

struct AcceptCase
{
    const char *what;
    std::string csv;
    // The expected file is built from these, so columns missing from the CSV are simply left out
    // or empty here.
    std::vector<TestCode> codes;
};

TEST_F(ImportCommand, WritesTheCodesAsSaveDoes)
{
    // Columns are found by their header names: under "Info8,Shortcut,Info1,Code" the row
    // "last,9,first,P" gives code P, shortcut 9, Info1 first and Info8 last. A row may end early,
    // so "B" under "Code,Info2,Info3" is a code with both values empty. Nothing is trimmed or
    // folded: tree, Tree and "tree " are three codes, and the shortcut 01 keeps its zero.
    const std::vector<AcceptCase> cases = {
        {"header only", Header, {}},
        {"all columns, CR LF",
         Header + "TREE,12,oak,,12.5,,,,,\r\nFENCE,7,,,,,,,,wood\r\n",
         {{"TREE", "12", {"oak", "", "12.5"}}, {"FENCE", "7", {"", "", "", "", "", "", "", "wood"}}}},
        {"LF line ends, no final line end", "Code,Shortcut,Info1\nA,1,x\nB,2,y",
         {{"A", "1", {"x"}}, {"B", "2", {"y"}}}},
        {"byte-order mark", "\xEF\xBB\xBF" "Code,Shortcut\r\nA,01\r\n", {{"A", "01"}}},
        {"columns in any order", "Info8,Shortcut,Info1,Code\r\nlast,9,first,P\r\n",
         {{"P", "9", {"first", "", "", "", "", "", "", "last"}}}},
        {"missing columns and short rows are empty", "Code,Info2,Info3\r\nA,two\r\nB\r\n",
         {{"A", "", {"", "two"}}, {"B", ""}}},
        {"quoted fields", "Code,Info1,Info2\r\n\"A \"\"B\"\" C, D\",\"x,y;z\",\"\"\r\n\"Q\",\"\",plain\r\n",
         {{"A \"B\" C, D", "", {"x,y;z", ""}}, {"Q", "", {"", "plain"}}}},
        {"bytes passed through, blanks kept", "Code,Info1\r\n caf\xE9 ,\t\xFF\x80%s\r\n",
         {{" caf\xE9 ", "", {"\t\xFF\x80%s"}}}},
        {"codes compared exactly", "Code\r\ntree\r\nTree\r\ntree \r\n", {{"tree", ""}, {"Tree", ""}, {"tree ", ""}}},
        {"shortcuts of one or two digits", "Code,Shortcut\r\nA,0\r\nB,99\r\nC,\r\n", {{"A", "0"}, {"B", "99"}, {"C", ""}}},
        {"quoted header names", "\"Code\",\"Shortcut\"\r\nA,5\r\n", {{"A", "5"}}},
    };
    for (const AcceptCase &c : cases) {
        // Both file names are used again for every case, so from the second case on the command
        // also replaces an older output.
        folder.write("in.csv", c.csv);
        const ProgramRun result = run({"import", "in.csv", "-o", "out.crf"});
        EXPECT_EQ(result.exitStatus, 0) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, "") << c.what;
        EXPECT_EQ(folder.read("out.crf"), crfOf("", c.codes)) << c.what;
    }
    // Checked once after the loop: a temporary file left by any of the runs would still be in the
    // folder.
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"in.csv", "out.crf"}));
}

TEST_F(ImportCommand, NameGoesIntoTheFile)
{
    folder.write("in.csv", Header + "TREE,12,oak,,,,,,,\r\n");
    // The name comes from the command line, not from the CSV, so no CSV rule applies to it. Double
    // quotes, a semicolon and a percent sign have to reach the file as crfOf() writes them.
    const std::string name = "Stra" + SharpS + "en \"Nord\"; 100%";
    const ProgramRun result = run({"import", "in.csv", "--name", name, "-o", "out.crf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.read("out.crf"), crfOf(name, {{"TREE", "12", {"oak"}}}));
}

struct RefusalCase
{
    const char *what;
    std::string csv;
    std::size_t line;
    // Only a part of the message; the file name and line in front of it are checked separately.
    const char *reason;
};

TEST_F(ImportCommand, RefusesAndWritesNothing)
{
    const std::string row = "A,1,,,,,,,,\r\n";
    const std::vector<RefusalCase> cases = {
        {"empty file", "", 1, "no header line"},
        {"byte-order mark only", "\xEF\xBB\xBF", 1, "no header line"},
        {"unknown column", "Code,Info9\r\nA,x\r\n", 1, "unknown column \"Info9\""},
        {"column names are exact", "code,Shortcut\r\n", 1, "unknown column \"code\""},
        {"blank around a column name", "Code, Shortcut\r\n", 1, "unknown column \" Shortcut\""},
        {"empty column name", "Code,,Info1\r\n", 1, "unknown column \"\""},
        {"column named twice", "Code,Info1,Info1\r\n", 1, "column \"Info1\" named twice"},
        {"more fields than the header", "Code,Shortcut\r\nA,1\r\nB,2,x\r\n", 3, "row has 3 fields, the header 2"},
        {"empty code", Header + row + ",2,,,,,,,,\r\n", 3, "empty code"},
        {"empty line", Header + row + "\r\n" + "B,2\r\n", 3, "empty code"},
        {"empty line at the end", Header + row + "\r\n", 3, "empty code"},
        {"no Code column", "Shortcut,Info1\r\n1,x\r\n", 2, "empty code"},
        {"repeated code", Header + row + "B,2\r\nA,3\r\n", 4, "code \"A\" already in line 2"},
        {"three-digit shortcut", Header + "A,123\r\n", 2, "shortcut \"123\" is not empty or one or two digits"},
        {"letters in the shortcut", Header + "A,ab\r\n", 2, "shortcut \"ab\""},
        {"digit and letter", Header + "A,1a\r\n", 2, "shortcut \"1a\""},
        {"blank in the shortcut", Header + "A, 1\r\n", 2, "shortcut \" 1\""},
        {"sign in the shortcut", Header + "A,-1\r\n", 2, "shortcut \"-1\""},
        {"LF in a quoted value", Header + row + "B,2,\"x\ny\"\r\n", 3,
         "value in column \"Info1\" holds a line break (CR or LF)"},
        {"CR LF in a quoted code", "Info3,Code\r\nx,\"B\r\nC\"\r\n", 2, "value in column \"Code\" holds a line break"},
        {"lone CR in an unquoted value", "Code,Info5\r\nA,x\ry\r\n", 2, "value in column \"Info5\" holds a line break"},
        {"quote and comma in a value", Header + row + "B,2,\"x\"\",y\"\r\n", 3,
         "value in column \"Info1\" holds a double quote followed by a comma"},
        {"quote, blanks and comma in a code", "Info3,Code\r\nx,\"B\"\" \t,C\"\r\n", 2,
         "value in column \"Code\" holds a double quote followed by a comma"},
        {"lone CR before the end", "Code\rX\r\n", 1, "unknown column \"Code\\rX\""},
        {"quoted field not closed", Header + row + "B,\"2,,,\r\n", 3, "malformed quoted field"},
        {"text after a closing quote", Header + "\"A\"x,1\r\n", 2, "malformed quoted field"},
        {"quote in an unquoted field", Header + row + "B,2\r\n" + "5\"pipe,1\r\n", 4, "malformed quoted field"},
        {"malformed header", "Code,\"Info1\r\n", 1, "malformed quoted field"},
        {"first fault in line order", Header + "A,x\r\n\"B\r\n", 2, "shortcut \"x\""},
    };
    // A valid list placed at the output path before each run, to show that a refusal neither
    // empties nor removes it.
    const std::string old = crfOf("Old", {{"OLD", "1"}});
    for (const RefusalCase &c : cases) {
        folder.write("in.csv", c.csv);
        folder.write("out.crf", old);
        const ProgramRun result = run({"import", "in.csv", "-o", "out.crf"});
        EXPECT_EQ(result.exitStatus, 1) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        const std::string prefix = "in.csv:" + std::to_string(c.line) + ": ";
        EXPECT_TRUE(result.err.starts_with(prefix)) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.what << ": " << result.err;
        // Exactly one line end, at the very end. This matters where the fault is itself a line
        // break: the CR in the column name is printed as \r, so the message stays on one line.
        EXPECT_TRUE(result.err.ends_with("\n") && result.err.find('\n') == result.err.size() - 1)
            << c.what << ": " << result.err;
        EXPECT_EQ(folder.read("out.crf"), old) << c.what;
        // A refusal must not leave a half-written file under another name either.
        EXPECT_EQ(fileNames(), (std::vector<std::string>{"in.csv", "out.crf"})) << c.what;
    }
}

TEST_F(ImportCommand, InputThatCannotBeOpenedWritesNothing)
{
    const ProgramRun result = run({"import", "missing.csv", "-o", "out.crf"});
    // Status 2 sets input that cannot be opened apart from input that was read and refused, which
    // gives 1.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "missing.csv: Open File False!\n");
    EXPECT_TRUE(fileNames().empty());
}

TEST_F(ImportCommand, OutputThatCannotBeWritten)
{
    // The row is valid although it ends after the shortcut, so the output path is the only thing
    // that can fail here.
    folder.write("in.csv", Header + "A,1\r\n");
    const ProgramRun result = run({"import", "in.csv", "-o", "no/such/folder/out.crf"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("no/such/folder/out.crf"), std::string::npos) << result.err;
    // The missing folders are not created, and no output is put elsewhere in the working folder.
    EXPECT_EQ(fileNames(), std::vector<std::string>{"in.csv"});
}

} // namespace
