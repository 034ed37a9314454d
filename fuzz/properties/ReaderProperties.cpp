#include "ReaderProperties.h"

#include "CodeListComparison.h"

#include <CodeList.h>
#include <CrfReader.h>
#include <CrfStreamReader.h>
#include <CrfWriter.h>
#include <CsvExport.h>
#include <CsvImport.h>

#include <algorithm>

namespace ReaderProperties {

namespace {

using Failure = std::optional<std::string>;

// The lines of a ".crf" file as its reader splits them: each ends at CR LF,
// a lone CR or a lone LF; bytes after the last line end make one more line.
std::size_t crfLineCount(std::string_view bytes)
{
    std::size_t lines = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        ++lines;
        pos = bytes.find_first_of("\r\n", pos);
        if (pos == std::string_view::npos)
            break;
        pos += bytes.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    }
    return lines;
}

// The physical lines of a CSV text: LF (or CR LF) ends a line; a lone CR
// does not.
std::size_t csvLineCount(std::string_view text)
{
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return breaks + (text.empty() || text.back() == '\n' ? 0 : 1);
}

// Counts the codes the reader hands on, passing everything to a code list.
class CountingSink : public CodeListSink
{
public:
    using CodeListSink::CodeListSink;
    void codeRead(const std::string &code, const std::string &shortcut) override
    {
        ++codes;
        CodeListSink::codeRead(code, shortcut);
    }
    std::size_t codes = 0;
};

CrfReadResult readInto(std::string_view bytes, CodeList &list, std::size_t &codesHandedOn)
{
    CountingSink sink(list);
    const CrfReadResult result = readCrf(bytes, sink);
    codesHandedOn = sink.codes;
    return result;
}

std::string stopDescription(const CrfReadResult &result)
{
    return "\"" + result.message() + "\" at line " + std::to_string(result.line);
}

Failure checkCrfReadResult(std::string_view bytes, const CrfReadResult &result, std::size_t codesHandedOn,
                           const CodeList &list)
{
    const std::size_t lines = crfLineCount(bytes);
    if (result.codesRead != codesHandedOn || list.count() != codesHandedOn)
        return "reader reports " + std::to_string(result.codesRead) + " codes, handed on "
            + std::to_string(codesHandedOn) + ", list holds " + std::to_string(list.count());
    if (result.codesRead > lines)
        return std::to_string(result.codesRead) + " codes read from " + std::to_string(lines) + " lines";
    if (result.complete() != (result.line == 0) || result.line > lines)
        return "reading stopped at line " + std::to_string(result.line) + " of " + std::to_string(lines)
            + (result.complete() ? " yet is complete" : "");
    if (!result.complete() && result.message().empty())
        return "reading stopped without a message";
    return std::nullopt;
}

// Fills a code list from the stream reader's views, as the loader does.
class ListStreamSink : public CrfStreamSink
{
public:
    explicit ListStreamSink(CodeList &list) : m_list(list) {}
    void nameRead(std::string_view name) override { m_list.name.assign(name); }
    void codeRead(std::string_view code, std::string_view shortcut) override { m_list.appendCode(code, shortcut); }
    void defaultRead(std::string_view code, int k, std::string_view value) override
    {
        m_list.setDefault(code, k, value);
    }

private:
    CodeList &m_list;
};

// Reading the bytes in pieces, as the loader reads a file in blocks, gives
// what reading them whole gave. A piece ends right after each CR, whose LF
// then comes with the next piece, and after every PieceSize bytes besides.
Failure checkReadInPieces(std::string_view bytes, const CrfReadResult &whole, const CodeList &wholeList)
{
    constexpr std::size_t PieceSize = 61;
    CodeList list;
    ListStreamSink sink(list);
    CrfStreamReader reader(sink);
    std::string pending;
    for (std::size_t from = 0; from < bytes.size() && !reader.stopped();) {
        std::size_t end = std::min(bytes.size(), from + PieceSize);
        const std::size_t cr = bytes.find('\r', from);
        if (cr < end)
            end = cr + 1;
        pending.append(bytes.substr(from, end - from));
        from = end;
        const std::size_t taken = reader.readLines(pending);
        if (taken > pending.size())
            return "reading in pieces took " + std::to_string(taken) + " of " + std::to_string(pending.size())
                + " bytes";
        pending.erase(0, taken);
    }
    const CrfReadResult result = reader.finish(reader.stopped() ? std::string_view() : pending);
    if (result.outcome != whole.outcome || result.line != whole.line || result.codesRead != whole.codesRead)
        return "reading in pieces ends with " + stopDescription(result) + " and " + std::to_string(result.codesRead)
            + " codes, reading whole with " + stopDescription(whole) + " and " + std::to_string(whole.codesRead);
    if (auto difference = firstDifference(wholeList, list))
        return "reading in pieces gives another list: " + *difference;
    return std::nullopt;
}

// A list that the reader took cleanly must survive writing and reading.
Failure checkWrittenAgain(const CodeList &read)
{
    const std::string written = writeCrf(read);
    const std::size_t expectedLines = 14 + 9 * read.count();
    if (crfLineCount(written) != expectedLines)
        return "written file has " + std::to_string(crfLineCount(written)) + " lines, expected "
            + std::to_string(expectedLines);

    CodeList again;
    std::size_t codes = 0;
    const CrfReadResult result = readInto(written, again, codes);
    if (!result.complete())
        return "written file does not read back cleanly: " + stopDescription(result);
    if (auto difference = firstDifference(read, again))
        return "written file reads back differently: " + *difference;
    if (writeCrf(again) != written)
        return "writing the list read back gives other bytes";
    return std::nullopt;
}

// When import takes the CSV export of a list, it gives back its codes.
Failure checkExportedAndImported(const CodeList &list)
{
    CodeList imported;
    imported.name = list.name;
    if (importCsv(exportCsv(list), imported))
        return std::nullopt;
    if (auto difference = firstDifference(list, imported))
        return "CSV export imports differently: " + *difference;
    return std::nullopt;
}

// A double quote followed, past blanks and tabs, by a comma ends a quoted
// value in a ".crf" line, so no value holding one can be read back.
bool endsQuotedValueEarly(const std::string &value)
{
    for (std::size_t pos = value.find('"'); pos != std::string::npos; pos = value.find('"', pos + 1)) {
        const std::size_t next = value.find_first_not_of(" \t", pos + 1);
        if (next != std::string::npos && value[next] == ',')
            return true;
    }
    return false;
}

bool crfCanCarry(const CodeList &list)
{
    if (endsQuotedValueEarly(list.name))
        return false;
    for (const CodeData &record : list.records()) {
        if (endsQuotedValueEarly(record.Code))
            return false;
        for (int k = 1; k <= CodeData::AttributeCount; ++k) {
            if (endsQuotedValueEarly(record.defaultValue(k)))
                return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> checkCrfReader(std::string_view bytes)
{
    CodeList list;
    std::size_t codes = 0;
    const CrfReadResult result = readInto(bytes, list, codes);
    if (auto failure = checkCrfReadResult(bytes, result, codes, list))
        return failure;
    if (auto failure = checkReadInPieces(bytes, result, list))
        return failure;
    if (!result.complete())
        return std::nullopt;
    if (auto failure = checkWrittenAgain(list))
        return failure;
    return checkExportedAndImported(list);
}

std::optional<std::string> checkCsvImport(std::string_view bytes)
{
    CodeList list;
    if (const auto refused = importCsv(bytes, list)) {
        if (refused->line < 1 || refused->line > std::max<std::size_t>(1, csvLineCount(bytes)))
            return "refused at line " + std::to_string(refused->line) + " of "
                + std::to_string(csvLineCount(bytes));
        if (refused->reason.empty())
            return "refused without a reason";
        return std::nullopt;
    }
    const std::size_t lines = csvLineCount(bytes);
    if (list.count() + 1 > std::max<std::size_t>(1, lines))
        return std::to_string(list.count()) + " codes taken from " + std::to_string(lines) + " lines";

    const std::string exported = exportCsv(list);
    CodeList again;
    if (const auto refused = importCsv(exported, again))
        return "its CSV export is refused at line " + std::to_string(refused->line) + ": " + refused->reason;
    if (auto difference = firstDifference(list, again))
        return "its CSV export imports differently: " + *difference;
    if (exportCsv(again) != exported)
        return "exporting the codes imported again gives other text";

    if (!crfCanCarry(list))
        return std::nullopt;
    CodeList read;
    std::size_t codes = 0;
    const CrfReadResult result = readInto(writeCrf(list), read, codes);
    if (!result.complete())
        return "its .crf file does not read back cleanly: " + stopDescription(result);
    if (auto difference = firstDifference(list, read))
        return "its .crf file reads back differently: " + *difference;
    return std::nullopt;
}

} // namespace ReaderProperties
