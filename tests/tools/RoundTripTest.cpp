// Export then import gives back the bytes of a file that check reads cleanly.

#include "CrfStreamReader.h"
#include "ToolTestSupport.h"

#include <CrfReadResult.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Adds the step that the tests share: one export to trip.csv and one import from it to trip.crf.
// Both names are used again for each file, so a result must be read before the next call.
class RoundTrip : public ToolTest
{
protected:
    // Runs export and import on `file` (in the folder) and returns the
    // bytes of the .crf written, or the import's run when it refused.
    ProgramRun exportAndImport(const std::string &file, const std::string &name)
    {
        const ProgramRun exported = run({"export", file, "-o", "trip.csv"});
        // A failed export is noted but does not stop the helper; the import runs all the same and
        // its result goes to the caller.
        EXPECT_EQ(exported.exitStatus, 0) << file << ": " << exported.err;
        // Without this, a refused import could seem to have written the file left by an earlier
        // one.
        fs::remove(folder / "trip.crf");
        return run({"import", "trip.csv", "--name", name, "-o", "trip.crf"});
    }
};

// The name that check prints for a file it reads cleanly.
std::string nameFromCheck(const std::string &out)
{
    const std::string prefix = "name: ";
    EXPECT_TRUE(out.starts_with(prefix)) << out;
    // "name: Roads" and a line end give "Roads": the line end is at 11, and 11 less the 6
    // characters of the prefix leaves 5.
    return out.substr(prefix.size(), out.find('\n') - prefix.size());
}

// Whether import takes every code of the list: non-empty, not repeated,
// shortcut empty or one or two digits.
bool importTakes(const CodeList &list)
{
    // Gathers the codes for the search for repeats and stops at the first record that import would
    // refuse. The shortcuts "", "7" and "01" pass, "123" and "1a" do not.
    std::vector<std::string> codes;
    for (const CodeData &record : list.records()) {
        const std::string &s = record.Shortcut;
        if (record.Code.empty() || s.size() > 2
            || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        codes.push_back(record.Code);
    }
    // Sorting brings equal codes together, so that comparing neighbours finds each repeat. The
    // comparison is exact: "TREE" and "tree" are two codes.
    std::sort(codes.begin(), codes.end());
    return std::adjacent_find(codes.begin(), codes.end()) == codes.end();
}

// Sends each .crf file that check accepts through export and import. Where importTakes says no,
// import must end with 1 and write nothing; otherwise the result must equal what writeCrf makes of
// the same list.
TEST_F(RoundTrip, FileLayerFixturesAndGoldenFiles)
{
    std::vector<fs::path> files;
    for (const char *sub : {"tests/file/golden", "tests/file/fixtures"}) {
        const fs::path dir = fs::path(QUILLET_SOURCE_DIR) / sub;
        // A folder that is not there is passed over; the count at the end makes the test fail if
        // nothing was compared.
        if (!fs::is_directory(dir))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".crf")
                files.push_back(entry.path());
    }
    // The order of a directory iterator is unspecified; sorting makes runs alike.
    std::sort(files.begin(), files.end());

    int sameBytes = 0;
    for (const fs::path &path : files) {
        SCOPED_TRACE(path.string());
        const std::string original = ScratchFolder::readFile(path);
        folder.write("original.crf", original);
        const ProgramRun checked = run({"check", "original.crf"});
        if (checked.exitStatus != 0)
            continue;

        CodeList list;
        CodeListStreamSink sink(list);
        // Reads the same bytes inside the test, to have the list from which the expected result is
        // worked out.
        ASSERT_TRUE(CrfStreamReader(sink).finish(original).complete());
        const ProgramRun imported = exportAndImport("original.crf", nameFromCheck(checked.out));

        // Such a list can pass check and still be refused by import, for instance when a code is
        // repeated.
        if (!importTakes(list)) {
            EXPECT_EQ(imported.exitStatus, 1) << imported.err;
            EXPECT_FALSE(folder.exists("trip.crf"));
            continue;
        }
        ASSERT_EQ(imported.exitStatus, 0) << imported.err;
        const std::string back = folder.read("trip.crf");
        // What Save writes for what was read; the same as the original for
        // every file that Save wrote.
        EXPECT_EQ(back, writeCrf(list));
        // A file that differs from what writeCrf gives cannot come back byte for byte, so only
        // those that agree are counted.
        if (original == writeCrf(list)) {
            EXPECT_EQ(back, original);
            ++sameBytes;
        }
    }
    EXPECT_GT(sameBytes, 0) << "no file of the file layer's tests was found to round-trip";
}

// Texts with quotes, delimiters, blanks at the ends, empty texts in the middle and at the end,
// control characters and bytes beyond ASCII must all come back unchanged, and "TREE" and "tree"
// must stay two codes.
TEST_F(RoundTrip, TrickyList)
{
    std::vector<TestCode> codes = {
        {"TREE", "12", {"oak", "", "12.5"}},
        {"A \"B\" C, D", "0", {"x, y", "\"quoted\"", "say \"hi\" now", "a;b;c", "50%", "%s %d", "", "end\""}},
        {" lead and trail ", "", {" ", "\t", "tab\there", "two  blanks", ";", "\"", "\"\"", ","}},
        {"caf\xE9 \xFF\x80", "7", {"\xEF\xBB\xBF" "bom", "\xC3\xA4", "\x01\x7F", "", "", "", "", "\xFE"}},
        {"semi;colon", "99", {}},
        {"comma,", "5", {"trailing comma,", ",leading comma"}},
        {"tree", "01", {}},
    };
    // Adds P0 to P49, for instance P3 with the shortcut "3" and the text "21". Shortcuts such as
    // "0", "5", "7" and "12" now occur twice, which import has to accept.
    for (int i = 0; i < 50; ++i)
        codes.push_back({"P" + std::to_string(i), std::to_string(i % 100), {std::to_string(i * 7)}});
    const std::string name = "Stra" + SharpS + "en \"Nord\", 100%; x";
    const std::string original = crfOf(name, codes);
    folder.write("tricky.crf", original);

    const ProgramRun checked = run({"check", "tricky.crf"});
    ASSERT_EQ(checked.exitStatus, 0) << checked.err;
    // The count is 57: the seven codes written out above and the fifty from the loop.
    ASSERT_EQ(checked.out, "name: " + name + "\ncodes: " + std::to_string(codes.size()) + "\n");

    const ProgramRun imported = exportAndImport("tricky.crf", name);
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(folder.read("trip.crf"), original);
}

// One list goes through all three delimiters, and each CSV is imported twice, which makes six
// imports that must all give the original bytes.
TEST_F(RoundTrip, ThroughEachDelimiter)
{
    // Each delimiter also occurs inside codes and texts, alone and next to quotes, so that a wrong
    // guess or a missing quote changes the result. The code "sep=;" resembles a line that names
    // the delimiter, but must be kept as data.
    const std::vector<TestCode> codes = {
        {"TREE", "12", {"12,5", "a;b", "tab\there", "\"x\";y", "\"x\"\ty", "x\";\"y", " \t ", ";,\t"}},
        {"sep=;", "0", {"sep=,"}},
        {"semi;colon", "99", {";"}},
        {"comma,", "5", {","}},
        {"tab\t", "", {"\t"}},
        {"\"quoted\"", "7", {"\"\""}},
        {" ", "01"},
    };
    const std::string original = crfOf("Roads; \"tab\"\there", codes);
    folder.write("list.crf", original);
    for (const char *delimiter : {",", ";", "tab"}) {
        const ProgramRun exported = run({"export", "list.crf", "--delimiter", delimiter, "-o", "trip.csv"});
        ASSERT_EQ(exported.exitStatus, 0) << delimiter << ": " << exported.err;
        // The first import has to find the delimiter without help, the second is told it.
        for (const bool forced : {false, true}) {
            std::vector<std::string> arguments = {"import", "trip.csv", "--name", "Roads; \"tab\"\there", "-o",
                                                  "trip.crf"};
            if (forced)
                arguments.insert(arguments.end(), {"--delimiter", delimiter});
            // The second import must not pass on the file that the first one wrote.
            fs::remove(folder / "trip.crf");
            const ProgramRun imported = run(arguments);
            EXPECT_EQ(imported.exitStatus, 0) << delimiter << (forced ? " forced: " : ": ") << imported.err;
            EXPECT_EQ(folder.read("trip.crf"), original) << delimiter << (forced ? " forced" : "");
        }
    }
}

} // namespace
