/*
 * Runs the export command as a program in a scratch folder and compares its exit status, both
 * output streams and the files left behind. A test writes a list there, runs the command and
 * checks the CSV bytes, from standard output or, with -o, from the named file while standard
 * output stays empty. The status is 0 on success, 1 when the list stops early or the output cannot
 * be written, and 2 when the input cannot be opened.
 */
#include "ToolTestSupport.h"

#include <string>
#include <vector>

namespace {

class ExportCommand : public ToolTest
{
};

// Printed even for a list without codes. Each row has the same ten columns, so missing defaults
// show as trailing commas.
const std::string Header = "Code,Shortcut,Info1,Info2,Info3,Info4,Info5,Info6,Info7,Info8\r\n";

TEST_F(ExportCommand, WritesCsvToStandardOutput)
{
    // The first code gives three defaults, and the export fills up the row to eight. The last one
    // has bytes that are not valid UTF-8, which must come out unchanged and without quotes.
    folder.write("list.crf", crfOf("Roads", {
                                                {"TREE", "12", {"oak", "", "12.5"}},
                                                {"A \"B\" C, D", "5", {"50% of x; y", "tab\there", " lead "}},
                                                {"caf\xE9", "", {"", "", "", "", "", "", "", "\xFF\x80 last"}},
                                            }));
    const ProgramRun result = run({"export", "list.crf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, Header + "TREE,12,oak,,12.5,,,,,\r\n"
                                   "\"A \"\"B\"\" C, D\",5,50% of x; y,tab\there, lead ,,,,,\r\n"
                                   "caf\xE9,,,,,,,,,\xFF\x80 last\r\n");
}

TEST_F(ExportCommand, EmptyListGivesTheHeaderOnly)
{
    folder.write("empty.crf", crfOf("", {}));
    const ProgramRun result = run({"export", "empty.crf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, Header);
}

TEST_F(ExportCommand, WritesOutputFileReplacingAnOldOne)
{
    folder.write("list.crf", crfOf("Roads", {{"TREE", "12", {"oak"}}}));
    // The old file is longer than the new output, so writing over it without cutting it off would
    // leave some of the x bytes at the end.
    folder.write("out.csv", "old content that is longer than the new one\r\n" + std::string(200, 'x'));
    const ProgramRun result = run({"export", "list.crf", "-o", "out.csv"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.read("out.csv"), Header + "TREE,12,oak,,,,,,,\r\n");
    // Listing the folder shows that no temporary file is left beside the output.
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"list.crf", "out.csv"}));
}

TEST_F(ExportCommand, CodesReadBeforeAStopAreExported)
{
    std::string bytes = crfOf("Roads", {{"A1", "1", {"x"}}, {"B2", "2"}, {"C3", "3"}});
    // Takes the quotes off the third code; the 7 bytes replaced are two tabs, "C3" in its quotes
    // and the comma. Reading stops at that line.
    bytes.replace(bytes.find("\t\t\"C3\","), 7, "\t\tC3,");
    folder.write("bad.crf", bytes);
    // A1 has lost its default x as well: reading stops among the codes, before the attribute line
    // that would have set it.
    const std::string expected = Header + "A1,1,,,,,,,,\r\nB2,2,,,,,,,,\r\n";

    const ProgramRun toOutput = run({"export", "bad.crf"});
    EXPECT_EQ(toOutput.exitStatus, 1);
    EXPECT_EQ(toOutput.out, expected);
    EXPECT_EQ(toOutput.err, "bad.crf:12: File data has error! \n");

    // The same stop with -o: what was read is still written to the file, and the exit status and
    // message do not depend on where the output goes.
    const ProgramRun toFile = run({"export", "bad.crf", "-o", "out.csv"});
    EXPECT_EQ(toFile.exitStatus, 1);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toFile.err, "bad.crf:12: File data has error! \n");
    EXPECT_EQ(folder.read("out.csv"), expected);
}

TEST_F(ExportCommand, InputThatCannotBeOpenedWritesNothing)
{
    const ProgramRun result = run({"export", "missing.crf", "-o", "out.csv"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "missing.crf: Open File False!\n");
    // The output file is not even created when there is nothing to read.
    EXPECT_TRUE(fileNames().empty());
}

TEST_F(ExportCommand, OutputThatCannotBeWritten)
{
    folder.write("list.crf", crfOf("Roads", {{"TREE", "12"}}));
    std::filesystem::create_directory(folder / "taken");
    // Two ways to fail: the first path lies in a folder that does not exist, the second is the
    // name of an existing directory.
    for (const char *output : {"no/such/folder/out.csv", "taken"}) {
        const ProgramRun result = run({"export", "list.crf", "-o", output});
        EXPECT_EQ(result.exitStatus, 1) << output;
        EXPECT_EQ(result.out, "") << output;
        EXPECT_NE(result.err.find(output), std::string::npos) << result.err;
        EXPECT_EQ(result.err.back(), '\n');
    }
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"list.crf", "taken"}));
    // Nothing may be left inside the directory either, such as an output written there under
    // another name.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "taken"));
}

TEST_F(ExportCommand, FullStandardOutputIsAnError)
{
    // On Linux every write to this device fails for lack of space. Systems without it skip the
    // test.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full here";
    folder.write("list.crf", crfOf("Roads", {{"TREE", "12"}}));
    ProgramOptions options;
    options.standardOutput = "/dev/full";
    const ProgramRun result = runQuilletCrf({"export", "list.crf"}, folder.path(), options);
    EXPECT_EQ(result.exitStatus, 1);
    // This output is short enough to fit into a stream buffer, in which case the failure shows up
    // only at the flush; it must still reach the exit status.
    EXPECT_EQ(result.err, "standard output: cannot be written\n");
}

TEST_F(ExportCommand, SemicolonOrTabBetweenTheFields)
{
    // Each of the first three defaults holds another delimiter, so the quotes move with the
    // option: "12,5" is quoted for the comma, "a;b" for the semicolon and the value with a tab for
    // the tab. The double quotes in the second code force quoting in all three outputs.
    folder.write("list.crf", crfOf("Roads", {
                                                {"TREE", "12", {"12,5", "a;b", "tab\there"}},
                                                {"A \"B\" C, D", "5", {"", "x; y", "", "", "", "", "", " \t"}},
                                            }));
    const ProgramRun semicolon = run({"export", "list.crf", "--delimiter", ";"});
    EXPECT_EQ(semicolon.exitStatus, 0);
    EXPECT_EQ(semicolon.err, "");
    EXPECT_EQ(semicolon.out, "Code;Shortcut;Info1;Info2;Info3;Info4;Info5;Info6;Info7;Info8\r\n"
                             "TREE;12;12,5;\"a;b\";tab\there;;;;;\r\n"
                             "\"A \"\"B\"\" C, D\";5;;\"x; y\";;;;;; \t\r\n");

    // The tab is given by the word tab, not by the character itself.
    const ProgramRun tab = run({"export", "list.crf", "--delimiter", "tab", "-o", "out.csv"});
    EXPECT_EQ(tab.exitStatus, 0);
    EXPECT_EQ(tab.out, "");
    EXPECT_EQ(tab.err, "");
    EXPECT_EQ(folder.read("out.csv"), "Code\tShortcut\tInfo1\tInfo2\tInfo3\tInfo4\tInfo5\tInfo6\tInfo7\tInfo8\r\n"
                                      "TREE\t12\t12,5\ta;b\t\"tab\there\"\t\t\t\t\t\r\n"
                                      "\"A \"\"B\"\" C, D\"\t5\t\tx; y\t\t\t\t\t\t\" \t\"\r\n");

    const ProgramRun comma = run({"export", "list.crf", "--delimiter", ","});
    EXPECT_EQ(comma.exitStatus, 0);
    // Naming the comma must give the same bytes as leaving the option out.
    EXPECT_EQ(comma.out, run({"export", "list.crf"}).out);
    EXPECT_EQ(comma.out, Header + "TREE,12,\"12,5\",a;b,tab\there,,,,,\r\n"
                                  "\"A \"\"B\"\" C, D\",5,,x; y,,,,,, \t\r\n");
}

} // namespace
