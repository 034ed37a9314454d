// The fast splitting of data lines against CrfLine::splitDataLine, the
// reference: on every line it takes, each kernel gives the reference's
// fields; it takes every line of plain quoting and leaves the others.
#include "CrfFastLine.h"
#include "CrfLineMasks.h"
#include "CrfLineParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using CrfFastLine::Kernel;
using CrfLine::DataField;

// Keeps its text in a string of its own, so a result stays valid whatever happens to the line it
// was split from. The defaulted comparison covers the text and the quoted flag, so a field with
// the right text but the wrong flag fails a test.
struct Field
{
    std::string raw;
    bool quoted = false;
    bool operator==(const Field &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages;
// PrintToString escapes tabs and zero bytes that would otherwise be invisible.
void PrintTo(const Field &field, std::ostream *out)
{
    *out << (field.quoted ? "quoted " : "plain ") << testing::PrintToString(field.raw);
}

std::vector<Field> copied(const std::vector<DataField> &fields)
{
    std::vector<Field> result;
    for (const DataField &field : fields)
        result.push_back({std::string(field.raw), field.quoted});
    return result;
}

std::vector<Field> referenceFields(const std::string &line)
{
    std::vector<DataField> fields;
    CrfLine::splitDataLine(line, fields);
    return copied(fields);
}

// The kernels that classify lines: all but Reference.
std::vector<Kernel> classifyingKernels()
{
    std::vector<Kernel> kernels = CrfFastLine::availableKernels();
    // Relies on Reference being the first entry, which the test of the available kernels checks.
    kernels.erase(kernels.begin());
    return kernels;
}

// Whether `kernel` takes `line`; when it does, its fields must be the
// reference's. The line is split alone, and again inside a buffer whose
// bytes after it, quotes, commas and blanks, may be read but must not count.
bool takenAsReference(Kernel kernel, const std::string &line)
{
    // Starts with a stale field: a kernel that appended to the vector without clearing it first
    // would return one field too many and differ from the reference.
    std::vector<DataField> fields = {DataField{"left over", true}};
    const bool taken = CrfFastLine::splitPlainLine(line, fields, kernel);
    if (taken) {
        EXPECT_EQ(copied(fields), referenceFields(line))
            << CrfFastLine::kernelName(kernel) << " on " << testing::PrintToString(line);
    }
    std::string buffer = line;
    // The appended piece is 5 bytes, so 14 of them give exactly 70 bytes, more than one whole
    // 64-byte block after the line.
    while (buffer.size() < line.size() + 70)
        buffer += "\", \t\"";
    // Taken only after the buffer has stopped growing, since an append could move its bytes and
    // leave the view dangling.
    const std::string_view inBuffer(buffer.data(), line.size());
    std::vector<DataField> fieldsInBuffer;
    // The last argument tells the kernel how many bytes after the line it may read, here 70. The
    // answer must be the same as for the line alone, for lines it leaves as well.
    EXPECT_EQ(CrfFastLine::splitPlainLine(inBuffer, fieldsInBuffer, kernel, buffer.size() - line.size()), taken)
        << CrfFastLine::kernelName(kernel) << " in a buffer on " << testing::PrintToString(line);
    if (taken) {
        EXPECT_EQ(copied(fieldsInBuffer), copied(fields)) << CrfFastLine::kernelName(kernel) << " in a buffer";
    }
    return taken;
}

TEST(CrfFastLine, EveryBuildHasThePortableKernelAndTheBestIsTheLastAvailable)
{
    const std::vector<Kernel> kernels = CrfFastLine::availableKernels();
    ASSERT_GE(kernels.size(), 2u);
    EXPECT_EQ(kernels[0], Kernel::Reference);
    EXPECT_EQ(kernels[1], Kernel::Portable);
    EXPECT_EQ(CrfFastLine::bestKernel(), kernels.back());
    // Holds only while every test that changes the active kernel puts the earlier one back.
    EXPECT_EQ(CrfFastLine::activeKernel(), CrfFastLine::bestKernel());
#if defined(__SSE2__)
    EXPECT_NE(std::find(kernels.begin(), kernels.end(), Kernel::Sse2), kernels.end());
#endif
}

// A plain line whose content (all but its final ";") is `size` bytes:
// quoted and unquoted fields with blanks around them.
std::string lineOfSize(std::size_t size)
{
    // The first piece is 7 bytes and the later ones 8, so a piece added with at least 8 bytes left
    // never overshoots. For 62: 7 + 6 * 8 = 55, then a comma and six 'v'. For 64: 7 + 7 * 8 = 63,
    // then a comma alone, so the last field is empty.
    std::string content;
    while (content.size() < size) {
        const std::size_t left = size - content.size();
        if (left >= 8)
            content += content.empty() ? "\"ab,c\" " : ",\t\"x y\" ";
        else
            content += content.empty() ? std::string(left, 'v') : "," + std::string(left - 1, 'v');
    }
    return content + ";";
}

// A plain line of `size` content bytes whose quoted value opens at byte `at`.
std::string openingQuoteAt(std::size_t size, std::size_t at)
{
    // For size 200 and at 64: 63 'v' and a comma fill bytes 0 to 63, the quote is byte 64, 134 'w'
    // follow and the closing quote is byte 199. `at` may be at most size - 2, or the unsigned
    // count of 'w' wraps.
    std::string content = at == 0 ? "" : std::string(at - 1, 'v') + ",";
    content += '"';
    content += std::string(size - at - 2, 'w');
    return content + "\";";
}

// A plain line of `size` content bytes whose first value closes at byte `at`.
std::string closingQuoteAt(std::size_t size, std::size_t at)
{
    // The opening quote is byte 0, so at - 1 'w' put the closing one at byte `at`. An `at` of 0
    // would wrap that count, which is why lineCases leaves it out.
    return "\"" + std::string(at - 1, 'w') + "\"," + std::string(size - at - 2, 'v') + ";";
}

struct LineCase
{
    const char *what;
    std::string line;
    bool taken;
};

std::vector<LineCase> lineCases()
{
    std::vector<LineCase> cases = {
        {"the writer's code line", "\t\t\"TREE\",\t\"\",\tPOINT,\t12;", true},
        {"the writer's attribute line", "\"Info1\",\t\"TREE\",\t\"oak\",\tTEXT,\tNO,\tNO;", true},
        {"an empty line", "", true},
        {"the final byte alone", ";", true},
        {"blanks alone", " \t ;", true},
        {"empty fields", ",,;", true},
        {"blanks before and after commas", " a  b ,\t\"c\" \t, d;", true},
        {"a quoted comma", "\"a,b\",c;", true},
        {"a quoted value of blanks", "\" \t \";", true},
        {"an empty quoted value", "\"\",\"\";", true},
        {"blanks before the final byte", "\"a\" , b  \t;  ", true},
        {"a quote inside an unquoted field", "ab\"c,d;", false},
        {"a quote at the end of an unquoted field", "ab\",d;", false},
        {"a quote that does not close at the next quote", "\"a\"b\",c;", false},
        {"a quote that never closes", "\"abc,d;", false},
        {"a lone quote", "\";", false},
        {"a quote followed by a letter", "\"a\"x;", false},
        {"a quote after an unclosed one", "\"a,\"b\";", false},
        {"a field after a quoted one without comma", "\"a\" \"b\";", false},
    };
    for (const std::size_t size : {62, 63, 64, 65, 66, 127, 128, 129, 1023, 1024})
        cases.push_back({"plain line of a given size", lineOfSize(size), true});
    // Byte 63 is the last of the first 64-byte block and 64 the first of the second, so what a
    // kernel carries from one block to the next is tried on both sides.
    for (const std::size_t at : {0, 1, 62, 63, 64, 65, 127, 128}) {
        cases.push_back({"opening quote at a block boundary", openingQuoteAt(200, at), true});
        if (at > 0)
            cases.push_back({"closing quote at a block boundary", closingQuoteAt(200, at), true});
    }
    // Here byte 63 is the last comma and bytes 64 to 69 are the 'v' run, so the quote opens the
    // last field and nothing closes it.
    std::string unclosedAtBoundary = lineOfSize(70);
    unclosedAtBoundary[64] = '"';  // inside an unquoted run of 'v'
    cases.push_back({"a stray quote at byte 64", unclosedAtBoundary, false});
    cases.push_back({"longer than the masks hold", lineOfSize(CrfLineMasks::MaxBytes + 1), false});
    cases.push_back({"much longer", lineOfSize(5000), false});
    return cases;
}

TEST(CrfFastLine, TakesPlainQuotingAndGivesTheReferenceFields)
{
    for (const LineCase &lineCase : lineCases()) {
        SCOPED_TRACE(std::string(lineCase.what) + ": " + testing::PrintToString(lineCase.line));
        for (const Kernel kernel : classifyingKernels())
            EXPECT_EQ(takenAsReference(kernel, lineCase.line), lineCase.taken) << CrfFastLine::kernelName(kernel);
        // Reference takes no line through splitPlainLine, not even a plain one.
        EXPECT_FALSE(takenAsReference(Kernel::Reference, lineCase.line));
    }
}

TEST(CrfFastLine, SplittingWithEachKernelActiveGivesTheReferenceFields)
{
    // The active kernel is shared by the whole program, so it is kept here and put back at the
    // end. The checks between do not end the test early, so the last line is reached even when one
    // fails.
    const Kernel before = CrfFastLine::activeKernel();
    for (const Kernel kernel : CrfFastLine::availableKernels()) {
        CrfFastLine::setActiveKernel(kernel);
        EXPECT_EQ(CrfFastLine::activeKernel(), kernel);
        for (const LineCase &lineCase : lineCases()) {
            std::vector<DataField> fields;
            // Unlike splitPlainLine, this must give the fields of every line, including those the
            // kernels leave.
            CrfFastLine::splitDataLine(lineCase.line, fields);
            EXPECT_EQ(copied(fields), referenceFields(lineCase.line))
                << CrfFastLine::kernelName(kernel) << " on " << testing::PrintToString(lineCase.line);
        }
    }
    CrfFastLine::setActiveKernel(before);
}

// Random lines of the bytes that matter, and random lines of plain quoting
// (fields of any bytes but quotes, quoted or not, with blanks around), of
// lengths around one and two 64-byte blocks.
class RandomLines
{
public:
    explicit RandomLines(unsigned seed) : m_random(seed) {}

    std::string anyLine()
    {
        // Quotes and commas are listed twice, so each makes up about a fifth of the bytes. The
        // zero byte is an entry of its own, not a terminator, and sizeof counts it.
        static constexpr char Bytes[] = {'"', '"', ',', ',', ' ', '\t', 'a', ';', '\r', '\0'};
        std::string line(length(), ' ');
        for (char &c : line)
            c = Bytes[pick(sizeof Bytes)];
        return line;
    }

    std::string plainLine()
    {
        static constexpr char Inside[] = {',', ' ', '\t', 'a', ';', '\xE9'};
        std::string line;
        const std::size_t target = length();
        do {
            // Tests the text so far, not the round: if the first field came out empty and without
            // blanks, no comma follows it.
            if (!line.empty())
                line += ',';
            line += blanks();
            const bool quoted = pick(2) == 0;
            std::string text(pick(12), 'a');
            // Unquoted text is filled with commas, as pick(1) is always 0. With both ends then set
            // to 'b', five characters become "b,,,b", which splits into four fields, two of them
            // empty.
            for (char &c : text)
                c = Inside[pick(quoted ? sizeof Inside : 1)];
            if (!quoted && !text.empty())
                text[0] = text.back() = 'b';
            line += quoted ? "\"" + text + "\"" : text;
            line += blanks();
        } while (line.size() < target);
        return line + ";" + blanks();
    }

private:
    // The count must be at least 1; for 0 the upper bound would wrap to the largest size.
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }
    std::size_t length()
    {
        static constexpr std::size_t Centres[] = {8, 63, 64, 65, 128, 300};
        const std::size_t centre = Centres[pick(std::size(Centres))];
        // Gives centre - 3 to centre + 3, for example 61 to 67 around 64.
        return centre - std::min(centre, std::size_t{3}) + pick(7);
    }
    std::string blanks() { return std::string(pick(3), pick(2) ? ' ' : '\t'); }

    std::mt19937 m_random;
};

TEST(CrfFastLine, RandomLinesSplitAsTheReferenceByEveryKernel)
{
    RandomLines random(23);
    for (int i = 0; i < 20000; ++i) {
        const std::string line = random.anyLine();
        // Portable comes first among the classifying kernels, so its answer is known before the
        // others are compared with it. Whether a random line is taken is left open; the kernels
        // only have to agree.
        bool portableTook = false;
        for (const Kernel kernel : classifyingKernels()) {
            const bool taken = takenAsReference(kernel, line);
            if (kernel == Kernel::Portable)
                portableTook = taken;
            else
                EXPECT_EQ(taken, portableTook) << CrfFastLine::kernelName(kernel) << " on " << testing::PrintToString(line);
        }
    }
}

TEST(CrfFastLine, RandomPlainLinesAreAllTaken)
{
    RandomLines random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::string line = random.plainLine();
        // These lines stay below about 330 bytes, well within the lengths lineCases expects to be
        // taken, so a refusal can only come from their quoting. The first one ends the test.
        for (const Kernel kernel : classifyingKernels())
            ASSERT_TRUE(takenAsReference(kernel, line)) << CrfFastLine::kernelName(kernel) << " left "
                                                        << testing::PrintToString(line);
    }
}

} // namespace
