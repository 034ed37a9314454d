// Large and hostile inputs to the ".crf" reader and the CSV import, read
// both in the process and by the built quillet-crf: each gives its result
// or its message, and the program says the same as the library.
#include "CrfStreamReader.h"
#include "HostileInputs.h"
#include "ProgramRun.h"
#include "ReaderProperties.h"
#include "ScratchFolder.h"

#include <CodeList.h>
#include <CrfReadResult.h>
#include <CrfWriter.h>
#include <CsvExport.h>
#include <CsvImport.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <optional>

namespace {

using namespace HostileInputs;
using Outcome = CrfReadResult::Outcome;

// What reading a ".crf" input must give. Inputs of random bytes have no
// expectation of their own: for them the reader's properties must hold.
struct CrfExpectation
{
    // The defaults describe a complete read with no name and no codes, which is what
    // CrfExpectation{} demands.
    Outcome outcome = Outcome::Complete;
    std::size_t line = 0;
    std::size_t codes = 0;
    std::string name;
    // A null function skips the comparison of records. Otherwise the list is built only when its
    // case runs, not while the cases are registered.
    std::function<CodeList()> list;  // the whole code list, where it matters
};

struct CrfCase
{
    const char *what;
    // Called inside the test, so that registering the cases does not hold every 50 MB input in
    // memory at once.
    std::function<std::string()> bytes;
    std::optional<CrfExpectation> expected;
};

CodeList listWithNulBytes()
{
    CodeList list;
    // The lengths are given because a std::string made from a plain literal would end at its first
    // NUL byte: "A\0B" would become "A".
    list.name = std::string("n\0m", 3);
    list.appendCode(std::string("A\0B", 3), "1");
    list.setDefault(std::string("A\0B", 3), 2, std::string("x\0y", 3));
    return list;
}

CodeList oneCode(const std::string &name, const std::string &code, const std::string &shortcut)
{
    CodeList list;
    list.name = name;
    list.appendCode(code, shortcut);
    return list;
}

std::vector<CrfCase> crfCases()
{
    return {
        {"empty file", [] { return std::string(); }, CrfExpectation{}},
        {"random bytes", [] { return randomBytes(1 << 20, 20240611); }, std::nullopt},
        {"random bytes in the codes section",
         [] { return codesSectionStart("R") + randomBytes(64 << 10, 7); }, std::nullopt},
        {"only NUL bytes", [] { return std::string(1 << 20, '\0'); }, CrfExpectation{}},
        {"NUL bytes inside values", [] { return writeCrf(listWithNulBytes()); },
         CrfExpectation{Outcome::Complete, 0, 1, listWithNulBytes().name, listWithNulBytes}},
        {"NUL byte inside an end keyword",
         [] {
             return codesSectionStart("N") + "\t\t\"A\",\t\"\",\tPOINT,\t1;\r\n"
                 + std::string("\t\tEND\0CODES\r\n", 13);
         },
         CrfExpectation{Outcome::Broken, 6, 1, "N", [] { return oneCode("N", "A", "1"); }}},
        {"one line of 50 MB without a line end", [] { return std::string(FiftyMegabytes, 'x'); },
         CrfExpectation{}},
        {"code of 50 MB",
         [] {
             // longValue holds no double quote, so the quotes written here alone delimit the 50 MB
             // code; the commas and semicolons inside it must not split the line.
             return codesSectionStart("Big") + "\t\t\"" + longValue(FiftyMegabytes)
                 + "\",\t\"\",\tPOINT,\t1;\r\n\t\tEND CODES\r\n";
         },
         CrfExpectation{Outcome::Complete, 0, 1, "Big", [] { return oneCode("Big", longValue(FiftyMegabytes), "1"); }}},
        {"line of 50 MB in the codes section that is no data line",
         [] { return codesSectionStart("Big") + std::string(FiftyMegabytes, 'x') + "\r\n"; },
         CrfExpectation{Outcome::Broken, 5, 0, "Big", nullptr}},
        {"100,000 codes", [] { return writeCrf(manyCodes(ManyCodes)); },
         CrfExpectation{Outcome::Complete, 0, ManyCodes, "Many", [] { return manyCodes(ManyCodes); }}},
    };
}

void expectReadAsExpected(const CrfExpectation &expected, const CrfReadResult &result, const CodeList &list)
{
    EXPECT_EQ(result.outcome, expected.outcome) << result.message();
    EXPECT_EQ(result.line, expected.line);
    EXPECT_EQ(result.codesRead, expected.codes);
    EXPECT_EQ(list.count(), expected.codes);
    EXPECT_EQ(list.name, expected.name);
    if (expected.list) {
        // Compared inside EXPECT_TRUE, so that a failure prints these words and not lists of
        // 100,000 codes or 50 MB values.
        EXPECT_TRUE(list.records() == expected.list().records()) << "records differ";
    }
}

void PrintTo(const CrfCase &c, std::ostream *out)
{
    *out << c.what;
}

class CrfHostileInput : public testing::TestWithParam<CrfCase>
{
};

// The result and list read in the process become the expectation for the program, so random bytes,
// which have no expected values in the table, are still compared.
TEST_P(CrfHostileInput, ReaderAndCheckCommandGiveItsResultOrMessage)
{
    const CrfCase &c = GetParam();
    const std::string bytes = c.bytes();

    CodeList list;
    CodeListStreamSink sink(list);
    const CrfReadResult result = CrfStreamReader(sink).finish(bytes);
    if (c.expected)
        expectReadAsExpected(*c.expected, result, list);
    else
        EXPECT_EQ(ReaderProperties::checkCrfReader(bytes), std::nullopt);

    const ScratchFolder folder;
    folder.write("in.crf", bytes);
    const ProgramRun run = runQuilletCrf({"check", "in.crf"}, folder.path());
    EXPECT_EQ(run.exitStatus, result.complete() ? 0 : 1);
    // A broken input still prints its name and the codes read before the fault: the case with the
    // NUL in END CODES gives "name: N" and "codes: 1", exit status 1 and an error that starts with
    // "in.crf:6: ".
    EXPECT_EQ(run.out, "name: " + list.name + "\ncodes: " + std::to_string(list.count()) + "\n");
    EXPECT_EQ(run.err, result.complete() ? std::string()
                                         : "in.crf:" + std::to_string(result.line) + ": " + result.message() + "\n");
}

// What importing a CSV input must give: the code list, or the line and the
// start of the reason of its refusal. Random bytes: refused somewhere.
struct CsvCase
{
    const char *what;
    std::function<std::string()> bytes;
    std::function<CodeList()> accepted;  // empty: refused
    // Zero leaves both the line and the reason of a refusal unchecked, as for random bytes.
    std::size_t line = 0;
    std::string reason;
};

// An imported list has no name, and the expected list is also written by writeCrf and compared
// byte for byte, so "Many" must be cleared.
CodeList withoutName(CodeList list)
{
    list.name.clear();
    return list;
}

CodeList oneCodeWithDefault(const std::string &code, const std::string &shortcut, int k, const std::string &value)
{
    CodeList list = oneCode("", code, shortcut);
    list.setDefault(code, k, value);
    return list;
}

std::vector<CsvCase> csvCases()
{
    return {
        {"empty file", [] { return std::string(); }, nullptr, 1, "no header line"},
        {"random bytes", [] { return randomBytes(1 << 20, 20240611); }, nullptr, 0, ""},
        {"only NUL bytes", [] { return std::string(1 << 20, '\0'); }, nullptr, 1, "unknown column"},
        {"NUL bytes inside values", [] { return std::string("Code,Info1\r\nA\0B,x\0y\r\n", 21); },
         [] { return oneCodeWithDefault(std::string("A\0B", 3), "", 1, std::string("x\0y", 3)); }, 0, ""},
        {"field of 10 MB", [] { return "Code,Shortcut,Info1\r\nA,1,\"" + longValue(TenMegabytes) + "\"\r\n"; },
         [] { return oneCodeWithDefault("A", "1", 1, longValue(TenMegabytes)); }, 0, ""},
        {"quoted field of 10 MB that never closes",
         [] { return "Code,Info1\r\nA,\"" + longValue(TenMegabytes); }, nullptr, 2,
         "malformed quoted field: no closing double quote"},
        {"100,000 rows", [] { return exportCsv(manyCodes(ManyCodes)); }, [] { return withoutName(manyCodes(ManyCodes)); }, 0, ""},
    };
}

void PrintTo(const CsvCase &c, std::ostream *out)
{
    *out << c.what;
}

class CsvHostileInput : public testing::TestWithParam<CsvCase>
{
};

TEST_P(CsvHostileInput, ImportAndImportCommandGiveItsResultOrRefusal)
{
    const CsvCase &c = GetParam();
    const std::string bytes = c.bytes();

    CodeList list;
    const auto refused = importCsv(bytes, list);
    // Stops here on a mismatch, because the refusal branch below dereferences refused, which holds
    // a value only if the import failed.
    ASSERT_EQ(refused.has_value(), !c.accepted) << (refused ? refused->reason : "");
    const CodeList accepted = c.accepted ? c.accepted() : CodeList();
    if (c.accepted) {
        EXPECT_TRUE(list.records() == accepted.records()) << "records differ";
    }
    if (refused && c.line != 0) {
        EXPECT_EQ(refused->line, c.line);
        // With position 0, rfind tests only the start and does not search a long reason.
        EXPECT_EQ(refused->reason.rfind(c.reason, 0), 0u) << refused->reason.substr(0, 200);
    }
    EXPECT_EQ(ReaderProperties::checkCsvImport(bytes), std::nullopt);

    const ScratchFolder folder;
    folder.write("in.csv", bytes);
    const ProgramRun run = runQuilletCrf({"import", "in.csv", "-o", "out.crf"}, folder.path());
    EXPECT_EQ(run.out, "");
    if (c.accepted) {
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(fileBytes(folder / "out.crf") == writeCrf(accepted)) << "written file differs";
    } else {
        EXPECT_EQ(run.exitStatus, 1);
        // At most the first 40 characters of the reason are compared; for the empty file the error
        // must start with "in.csv:1: no header line".
        EXPECT_EQ(run.err.rfind("in.csv:" + std::to_string(refused->line) + ": " + refused->reason.substr(0, 40), 0),
                  0u)
            << run.err.substr(0, 200);
        // A refused import leaves neither out.crf nor a temporary file.
        EXPECT_EQ(folder.entries(), std::set<std::string>{"in.csv"});
    }
}

// GoogleTest needs names of letters, digits and underscores, unique within the suite: "100,000
// codes" becomes "100000Codes".
INSTANTIATE_TEST_SUITE_P(HostileInputs, CrfHostileInput, testing::ValuesIn(crfCases()),
                         [](const auto &info) { return caseTestName(info.param.what); });
INSTANTIATE_TEST_SUITE_P(HostileInputs, CsvHostileInput, testing::ValuesIn(csvCases()),
                         [](const auto &info) { return caseTestName(info.param.what); });

} // namespace
