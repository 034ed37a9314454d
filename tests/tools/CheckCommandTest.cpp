/*
 * Runs the command line program on small files and compares its exit status, standard output and
 * standard error with exact expectations. A test writes its input into a scratch folder, runs the
 * program with file names relative to that folder or with whole paths, and then looks at the
 * result and often at the files left behind. The expected exit status is 0 for success, 1 when
 * reading stopped at an error inside the file, and 2 when the arguments were refused or the file
 * could not be opened. Cases that must not write also compare the folder's contents, so a stray
 * output file fails them.
 */
#include "TemporaryFolder.h"
#include "ToolTestSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Adds nothing to ToolTest; the separate name only groups the tests of the check command apart
// from those of the command line as a whole.
class CheckCommand : public ToolTest
{
};

class CommandLine : public ToolTest
{
};

TEST_F(CheckCommand, CleanFilePrintsNameAndCount)
{
    // The quotes inside the name must come out as plain quotes, and a code without info texts
    // counts like one that has them.
    folder.write("roads.crf", crfOf("Roads, \"main\"", {{"TREE", "12", {"oak"}}, {"FENCE", "7"}}));
    const ProgramRun result = run({"check", "roads.crf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "name: Roads, \"main\"\ncodes: 2\n");
    EXPECT_EQ(result.err, "");
}

// A file of zero bytes passes as an empty list, with the same output as a well-formed file that
// has no name and no codes.
TEST_F(CheckCommand, EmptyListAndEmptyFile)
{
    folder.write("empty.crf", crfOf("", {}));
    folder.write("zero.crf", "");
    for (const char *file : {"empty.crf", "zero.crf"}) {
        const ProgramRun result = run({"check", file});
        EXPECT_EQ(result.exitStatus, 0) << file;
        EXPECT_EQ(result.out, "name: \ncodes: 0\n") << file;
        EXPECT_EQ(result.err, "") << file;
    }
}

// The third code line's code is not quoted.
std::string fileWithBadThirdCode()
{
    std::string bytes = crfOf("Roads", {{"A1", "1"}, {"B2", "2"}, {"C3", "3"}});
    const std::string good = "\t\t\"C3\",";
    // If the quoted text were not found, find would give npos and replace would throw, so a change
    // in what crfOf writes fails the test instead of leaving the file intact.
    bytes.replace(bytes.find(good), good.size(), "\t\tC3,");
    return bytes;
}

// One broken file with the exact output expected: out holds what was read before the error, err
// the file name, the line number and the message.
struct StopCase
{
    const char *file;
    std::string bytes;
    std::string out;
    std::string err;
};

TEST_F(CheckCommand, ReadingStoppedAtAnError)
{
    const std::vector<StopCase> cases = {
        {"data.crf", fileWithBadThirdCode(), "name: Roads\ncodes: 2\n", "data.crf:12: File data has error! \n"},
        {"name.crf", "DEFINITIONS\r\n\tCODELIST\r\n\t\tNAME\tRoads\r\n", "name: \ncodes: 0\n",
         "name.crf:3: File is broken!\n"},
        {"lf.crf", "DEFINITIONS\n\tCODELIST\n\t\tNAME\t\"X\"\n\t\tCODES(Code, Shortcut)\n\t\t\"P\", 1;\n"
                   "\t\tstray line\n",
         "name: X\ncodes: 1\n", "lf.crf:6: File is broken!\n"},
    };
    for (const StopCase &c : cases) {
        folder.write(c.file, c.bytes);
        const ProgramRun result = run({"check", c.file});
        EXPECT_EQ(result.exitStatus, 1) << c.file;
        EXPECT_EQ(result.out, c.out) << c.file;
        EXPECT_EQ(result.err, c.err) << c.file;
    }
}

TEST_F(CheckCommand, FileThatCannotBeOpened)
{
    // A folder exists under its name but cannot be read as a file, and must give the same message
    // as a missing file. Unlike a reading error, this prints no name or count and exits with 2.
    std::filesystem::create_directory(folder / "folder.crf");
    for (const char *file : {"missing.crf", "folder.crf"}) {
        const ProgramRun result = run({"check", file});
        EXPECT_EQ(result.exitStatus, 2) << file;
        EXPECT_EQ(result.out, "") << file;
        EXPECT_EQ(result.err, std::string(file) + ": Open File False!\n");
    }
}

TEST_F(CommandLine, WrongArguments)
{
    // The input exists, so that check and export cases naming it are refused for their arguments
    // and not for a missing file.
    folder.write("a.crf", crfOf("A", {}));
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "a.crf"},
        {"check"},
        {"check", "a.crf", "b.crf"},
        {"check", "--bogus", "a.crf"},
        {"check", "a.crf", "-o", "x.csv"},
        {"export"},
        {"export", "a.crf", "-o"},
        {"import", "in.csv"},
        {"import", "-o", "out.crf"},
        {"import", "in.csv", "-o", "out.crf", "--name"},
        {"import", "in.csv", "-o", "out.crf", "--name", "two\nlines"},
    };
    for (const auto &arguments : cases) {
        // Labels a failure with the arguments in brackets, as in " [check] [a.crf] [b.crf]"; the
        // case without arguments has an empty label.
        std::string shown;
        for (const std::string &a : arguments)
            shown += " [" + a + "]";
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_NE(result.err, "") << shown;
    }
    // No refused command may have left x.csv, out.crf or anything else behind.
    EXPECT_EQ(fileNames(), std::vector<std::string>{"a.crf"});
}

TEST_F(CommandLine, UnknownCommandIsNamed)
{
    folder.write("a.crf", crfOf("A", {}));
    // Commands are case-sensitive, so "Check" is unknown. The escape byte in the last case must be
    // printed as the four characters \x1B, so that it never reaches the terminal as a control
    // sequence.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"bogus"}, "\"bogus\""},
        {{"bogus", "a.crf"}, "\"bogus\""},
        {{"Check", "a.crf"}, "\"Check\""},
        {{"exp\x1B[2J", "a.crf"}, "\"exp\\x1B[2J\""},
    };
    for (const auto &[arguments, shown] : cases) {
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err, "unknown command " + shown + ": the commands are check, export and import\n"
                              "Run with --help for more information.\n");
    }
    EXPECT_EQ(fileNames(), std::vector<std::string>{"a.crf"});
}

// The output names the input file: refused before anything is written,
// however the path is spelled, with the input kept byte for byte.
TEST_F(CommandLine, OutputThatIsTheInputIsRefused)
{
    namespace fs = std::filesystem;
    const std::string crf = crfOf("Roads", {{"TREE", "12", {"oak"}}});
    const std::string csv = "Code,Shortcut\r\nTREE,12\r\n";
    struct Case
    {
        const char *what;
        // Its extension also picks the command: a .csv file is imported, anything else exported.
        std::string input;   // the file, written before the run
        std::string output;  // as given to -o
        std::string link;    // made to point to (or be a hard link of) the input; empty: none
        bool symbolic = false;
    };
    std::vector<Case> cases = {
        {"the same name", "roads.crf", "roads.crf", ""},
        {"through the working folder", "roads.crf", "./roads.crf", ""},
        {"through a subfolder and back", "roads.crf", "sub/../roads.crf", ""},
        {"a hard link", "roads.crf", "hard.csv", "hard.csv"},
#ifndef _WIN32
        {"a symbolic link", "roads.crf", "soft.csv", "soft.csv", true},
#endif
        {"the CSV by the same name", "codes.csv", "codes.csv", ""},
        {"the CSV through a subfolder and back", "codes.csv", "sub/../codes.csv", ""},
        {"the CSV through a hard link", "codes.csv", "hard.crf", "hard.crf"},
#ifndef _WIN32
        {"the CSV through a symbolic link", "codes.csv", "soft.crf", "soft.crf", true},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the links and files of one from showing up in the next.
        const ScratchFolder work;
        // Has to exist for paths such as "sub/../roads.crf" to resolve to the input.
        fs::create_directory(work / "sub");
        const bool importing = c.input.ends_with(".csv");
        const std::string &bytes = importing ? csv : crf;
        work.write(c.input, bytes);
        if (!c.link.empty()) {
            // The symbolic link stores the bare name, which is resolved from the link's own
            // folder. The hard link needs a path that the test itself can reach.
            if (c.symbolic)
                fs::create_symlink(c.input, work / c.link);
            else
                fs::create_hard_link(work / c.input, work / c.link);
        }
        // Taken after the link is made, so the comparison at the end finds only what the program
        // added or removed.
        const std::set<std::string> before = work.entries();

        const std::vector<std::string> arguments = importing
                                                       ? std::vector<std::string>{"import", c.input, "-o", c.output,
                                                                                  "--name", "X"}
                                                       : std::vector<std::string>{"export", c.input, "-o", c.output};
        const ProgramRun result = runQuilletCrf(arguments, work.path());

        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        // Both paths are quoted as they were typed, not in resolved form.
        EXPECT_EQ(result.err, "\"" + c.output + "\" is the input file \"" + c.input + "\": nothing written\n");
        EXPECT_EQ(fileBytes(work / c.input), bytes);
        EXPECT_EQ(work.entries(), before);
    }
}

// Files named with letters beyond ASCII and blanks, in a folder named so,
// given by their whole path (with its drive letter on Windows) or relative to
// the working folder.
TEST_F(CommandLine, PathsWithLettersBeyondAsciiAndBlanks)
{
    namespace fs = std::filesystem;
    const fs::path inner = folder.path() / fs::path(u8"Stra\u00dfe \u03a9");
    fs::create_directory(inner);
    const std::string crf = crfOf("Roads", {{"TREE", "12", {"oak"}}});
    writeBytes(inner / fs::path(u8"list \u00e4.crf"), crf);
    // The list and the CSV are given by whole paths, while the two names below are relative, so
    // both forms are covered.
    const std::string list = utf8Path(fs::absolute(inner / fs::path(u8"list \u00e4.crf")));
    const std::string csv = utf8Path(fs::absolute(inner / fs::path(u8"out \u00fc.csv")));
    // The same letters as above, spelled as UTF-8 bytes. The literal is split before the "e"
    // because e is a hexadecimal digit and would otherwise be read as part of \x9F.
    const std::string back = "Stra\xC3\x9F" "e \xCE\xA9/back \xC3\xB6.crf";
    const std::string missing = "Stra\xC3\x9F" "e \xCE\xA9/missing \xC3\xB6.crf";

    const ProgramRun checked = run({"check", list});
    EXPECT_EQ(checked.exitStatus, 0) << checked.err;
    EXPECT_EQ(checked.out, "name: Roads\ncodes: 1\n");

    const ProgramRun exported = run({"export", list, "-o", csv});
    EXPECT_EQ(exported.exitStatus, 0) << exported.err;
    // The row is filled up to the header's ten columns: one info text is followed by seven empty
    // ones.
    EXPECT_EQ(fileBytes(inner / fs::path(u8"out \u00fc.csv")),
              "Code,Shortcut,Info1,Info2,Info3,Info4,Info5,Info6,Info7,Info8\r\nTREE,12,oak,,,,,,,\r\n");

    // The CSV does not hold the list's name, so it is given again here; only then can the imported
    // file match the original byte for byte.
    const ProgramRun imported = run({"import", csv, "--name", "Roads", "-o", back});
    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(fileBytes(inner / fs::path(u8"back \u00f6.crf")), crf);

    const ProgramRun notOpened = run({"check", missing});
    EXPECT_EQ(notOpened.exitStatus, 2);
    EXPECT_EQ(notOpened.err, missing + ": Open File False!\n");
}

TEST_F(CommandLine, HelpExplainsCommandsMessagesAndExitStatus)
{
    const ProgramRun result = run({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    // Only these pieces are looked for, so the wording and layout around them can change freely.
    for (const char *text : {"check FILE.crf", "export FILE.crf [-o OUT.csv]", "import IN.csv -o OUT.crf [--name NAME]",
                             "Code,Shortcut,Info1,Info2,Info3,Info4,Info5,Info6,Info7,Info8", "Open File False!",
                             "FILE.crf:LINE: MESSAGE", "IN.csv:LINE: REASON", "Exit status"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;

    const ProgramRun importHelp = run({"import", "--help"});
    EXPECT_EQ(importHelp.exitStatus, 0);
    EXPECT_NE(importHelp.out.find("--name"), std::string::npos);
}

TEST_F(CommandLine, Version)
{
    const ProgramRun result = run({"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    // QUILLET_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(result.out, "quillet-crf " QUILLET_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

} // namespace
