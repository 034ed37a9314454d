/*
 * Holds the fast splitting of data lines to the results of the reference path, first line by line
 * and then through whole readings. checkLine compares each kernel's fields with those of
 * CrfLine::splitDataLine; readWith then reads the full input with the Reference kernel and with
 * each available one, and the ends and lists must match. The last step compares a counting sink
 * with that same reference reading. The active kernel is state shared with the reader, so readWith
 * switches it only for the length of one reading.
 */
#include "FastLineProperties.h"

#include "CodeListComparison.h"

#include <CodeList.h>
#include <CrfCountingSink.h>
#include <CrfFastLine.h>
#include <CrfLineParser.h>
#include <CrfStreamReader.h>

#include <algorithm>
#include <vector>

namespace FastLineProperties {

namespace {

using CrfFastLine::Kernel;
using CrfLine::DataField;
using Failure = std::optional<std::string>;

std::string quotedForMessage(std::string_view bytes)
{
    std::string text = "\"";
    // Only the first 200 bytes are shown, and dots after the closing quote tell that more
    // followed. Bytes from 127 up go through unescaped.
    for (const char c : bytes.substr(0, 200)) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 32) {
            static constexpr char Hex[] = "0123456789abcdef";
            text += "\\x";
            text += Hex[static_cast<unsigned char>(c) >> 4];
            text += Hex[static_cast<unsigned char>(c) & 15];
        } else {
            text += c;
        }
    }
    return text + (bytes.size() > 200 ? "\"..." : "\"");
}

bool sameFields(const std::vector<DataField> &a, const std::vector<DataField> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].raw != b[i].raw || a[i].quoted != b[i].quoted)
            return false;
    }
    return true;
}

Failure checkLine(std::string_view line)
{
    std::vector<DataField> reference;
    CrfLine::splitDataLine(line, reference);
    std::vector<DataField> fields;
    for (const Kernel kernel : CrfFastLine::availableKernels()) {
        // A kernel may decline a line by returning false, which is no failure; its fields are
        // compared only when it took the line.
        if (CrfFastLine::splitPlainLine(line, fields, kernel) && !sameFields(fields, reference))
            return std::string("the ") + CrfFastLine::kernelName(kernel) + " kernel splits "
                + quotedForMessage(line) + " into " + std::to_string(fields.size()) + " fields, the reference into "
                + std::to_string(reference.size()) + " (or other ones)";
    }
    return std::nullopt;
}

// The name a list has before reading, kept when the file has no NAME line.
constexpr const char *PreviousName = "name before";

struct Reading
{
    CrfReadResult result;
    CodeList list;
};

Reading readWith(std::string_view bytes, Kernel kernel)
{
    const Kernel before = CrfFastLine::activeKernel();
    CrfFastLine::setActiveKernel(kernel);
    Reading reading;
    reading.list.name = PreviousName;
    CodeListStreamSink sink(reading.list);
    reading.result = CrfStreamReader(sink).finish(bytes);
    // Put back so that later readings, such as the one into the counting sink, run with the kernel
    // the caller had active.
    CrfFastLine::setActiveKernel(before);
    return reading;
}

bool sameEnd(const CrfReadResult &a, const CrfReadResult &b)
{
    return a.outcome == b.outcome && a.line == b.line && a.codesRead == b.codesRead;
}

std::string endDescription(const CrfReadResult &result)
{
    return "\"" + result.message() + "\" at line " + std::to_string(result.line) + " after "
        + std::to_string(result.codesRead) + " codes";
}

} // namespace

std::optional<std::string> checkFastReading(std::string_view bytes)
{
    // The whole input goes in as one line with its line ends still inside, a case the split below
    // cannot produce.
    if (auto failure = checkLine(bytes))
        return failure;
    // The <= lets the empty line after a final line end be checked too: "a\n" gives "a" at 0 and
    // an empty line at 2. CR LF counts as two line ends here, which only adds an empty line
    // between them.
    for (std::size_t pos = 0; pos <= bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        if (auto failure = checkLine(bytes.substr(pos, end - pos)))
            return failure;
        pos = end + 1;
    }

    const Reading reference = readWith(bytes, Kernel::Reference);
    for (const Kernel kernel : CrfFastLine::availableKernels()) {
        const Reading reading = readWith(bytes, kernel);
        if (!sameEnd(reading.result, reference.result))
            return std::string("reading with the ") + CrfFastLine::kernelName(kernel) + " kernel ends with "
                + endDescription(reading.result) + ", without the fast path with "
                + endDescription(reference.result);
        if (auto difference = firstDifference(reference.list, reading.list))
            return std::string("reading with the ") + CrfFastLine::kernelName(kernel)
                + " kernel gives another list: " + *difference;
    }

    // Starts from the same earlier name as the lists did, so that input without a NAME line leaves
    // equal names on both sides.
    CrfCountingSink counting(PreviousName);
    const CrfReadResult counted = CrfStreamReader(counting).finish(bytes);
    if (!sameEnd(counted, reference.result))
        return "the counting sink ends with " + endDescription(counted) + ", the list with "
            + endDescription(reference.result);
    if (counting.codes() != reference.list.count())
        return "the counting sink counts " + std::to_string(counting.codes()) + " codes, the list holds "
            + std::to_string(reference.list.count());
    if (counting.name() != reference.list.name)
        return "the counting sink keeps the name " + quotedForMessage(counting.name()) + ", the list has "
            + quotedForMessage(reference.list.name);
    return std::nullopt;
}

} // namespace FastLineProperties
