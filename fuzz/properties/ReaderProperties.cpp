#include "ReaderProperties.h"

#include "CodeListComparison.h"

#include <CodeList.h>
#include <CrfReadResult.h>
#include <CrfStreamReader.h>
#include <CrfWriter.h>
#include <RecoveryJournalFormat.h>
#include <RecoveryJournalReader.h>
#include <CsvDelimiter.h>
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
class CountingSink : public CodeListStreamSink
{
public:
    using CodeListStreamSink::CodeListStreamSink;
    void codeRead(std::string_view code, std::string_view shortcut) override
    {
        ++codes;
        CodeListStreamSink::codeRead(code, shortcut);
    }
    std::size_t codes = 0;
};

CrfReadResult readInto(std::string_view bytes, CodeList &list, std::size_t &codesHandedOn)
{
    CountingSink sink(list);
    const CrfReadResult result = CrfStreamReader(sink).finish(bytes);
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


// Reading the bytes in pieces, as the loader reads a file in blocks, gives
// what reading them whole gave. A piece ends right after each CR, whose LF
// then comes with the next piece, and after every PieceSize bytes besides.
Failure checkReadInPieces(std::string_view bytes, const CrfReadResult &whole, const CodeList &wholeList)
{
    constexpr std::size_t PieceSize = 61;
    CodeList list;
    CodeListStreamSink sink(list);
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

// Import takes the CSV export of a list with every delimiter or with none,
// and when it takes it, gives back its codes.
Failure checkExportedAndImported(const CodeList &list)
{
    std::optional<bool> takenBefore;
    for (const char delimiter : CsvDelimiter::All) {
        CodeList imported;
        imported.name = list.name;
        const bool taken = !importCsv(exportCsv(list, delimiter), imported);
        if (takenBefore && *takenBefore != taken)
            return "CSV export is refused with one delimiter and taken with another";
        takenBefore = taken;
        if (!taken)
            continue;
        if (auto difference = firstDifference(list, imported))
            return "CSV export (" + std::string(CsvDelimiter::nameOf(delimiter))
                + ") imports differently: " + *difference;
    }
    return std::nullopt;
}

// A refusal names one of the text's lines and a reason (a missing header
// line the line after the last, where it would stand); codes taken are at
// most one per line after the header line.
Failure checkImportResult(std::string_view bytes, const std::optional<CsvImportRefusal> &refused,
                          const CodeList &list)
{
    const std::size_t lines = std::max<std::size_t>(1, csvLineCount(bytes));
    if (refused) {
        const std::size_t last = refused->reason == "no header line" ? lines + 1 : lines;
        if (refused->line < 1 || refused->line > last)
            return "refused at line " + std::to_string(refused->line) + " of " + std::to_string(csvLineCount(bytes));
        if (refused->reason.empty())
            return "refused without a reason";
        return std::nullopt;
    }
    if (list.count() + 1 > lines)
        return std::to_string(list.count()) + " codes taken from " + std::to_string(csvLineCount(bytes)) + " lines";
    return std::nullopt;
}

// Codes taken from a CSV text, exported with `delimiter` and imported again,
// with that delimiter forced or found, give the same codes.
Failure checkExportedAndImportedWith(const CodeList &list, char delimiter, bool forced)
{
    const std::string exported = exportCsv(list, delimiter);
    CodeList again;
    again.name = list.name;
    const std::string with = std::string(CsvDelimiter::nameOf(delimiter)) + (forced ? " forced" : " found");
    if (const auto refused = importCsv(exported, again, forced ? std::optional(delimiter) : std::nullopt))
        return "its CSV export (" + with + ") is refused at line " + std::to_string(refused->line) + ": "
            + refused->reason;
    if (auto difference = firstDifference(list, again))
        return "its CSV export (" + with + ") imports differently: " + *difference;
    return std::nullopt;
}

// Codes taken from a CSV text, exported as CSV, import again to the same
// codes, and exporting those gives the same text; exported with a semicolon
// or a tab, they import to the same codes too, the delimiter found by import.
Failure checkExportedAndImportedAgain(const CodeList &list)
{
    const std::string exported = exportCsv(list);
    CodeList again;
    if (const auto refused = importCsv(exported, again))
        return "its CSV export is refused at line " + std::to_string(refused->line) + ": " + refused->reason;
    if (auto difference = firstDifference(list, again))
        return "its CSV export imports differently: " + *difference;
    if (exportCsv(again) != exported)
        return "exporting the codes imported again gives other text";

    for (const char delimiter : {CsvDelimiter::Semicolon, CsvDelimiter::Tab}) {
        if (auto failure = checkExportedAndImportedWith(list, delimiter, false))
            return failure;
    }
    return std::nullopt;
}

// Codes taken from a CSV text, written as a ".crf" file, read back cleanly
// to the same codes: import takes no text that format cannot carry.
Failure checkCrfCarries(const CodeList &list)
{
    CodeList read;
    std::size_t codes = 0;
    const CrfReadResult result = readInto(writeCrf(list), read, codes);
    if (!result.complete())
        return "its .crf file does not read back cleanly: " + stopDescription(result);
    if (auto difference = firstDifference(list, read))
        return "its .crf file reads back differently: " + *difference;
    return std::nullopt;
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
    CodeList found;
    const std::optional<CsvImportRefusal> refused = importCsv(bytes, found);
    if (auto failure = checkImportResult(bytes, refused, found))
        return failure;
    if (!refused) {
        if (auto failure = checkExportedAndImportedAgain(found))
            return failure;
        if (auto failure = checkCrfCarries(found))
            return failure;
    }

    bool takenAlikeForced = false;
    for (const char delimiter : CsvDelimiter::All) {
        CodeList forced;
        const std::optional<CsvImportRefusal> forcedRefused = importCsv(bytes, forced, delimiter);
        const std::string with = "with the " + std::string(CsvDelimiter::nameOf(delimiter)) + " forced, ";
        if (auto failure = checkImportResult(bytes, forcedRefused, forced))
            return with + *failure;
        if (forcedRefused)
            continue;
        if (!refused && !firstDifference(found, forced)) {
            // Its exports were checked above.
            takenAlikeForced = true;
            continue;
        }
        if (auto failure = checkExportedAndImportedWith(forced, delimiter, true))
            return with + *failure;
    }
    if (!refused && !takenAlikeForced)
        return "forcing none of the delimiters gives the codes taken with the delimiter found";
    return std::nullopt;
}

std::optional<std::string> checkRecoveryJournal(std::string_view bytes)
{
    const RecoveryJournalReading reading = readRecoveryJournal(bytes);
    if (reading.status != RecoveryJournalReading::Status::Restorable)
        return std::nullopt;
    if (reading.readableBytes > bytes.size() || reading.droppedTail != (reading.readableBytes < bytes.size()))
        return "the readable part does not fit the input";

    const RecoveryJournalReading prefix = readRecoveryJournal(bytes.substr(0, reading.readableBytes));
    if (prefix.status != reading.status || prefix.list != reading.list || prefix.droppedTail
        || prefix.records != reading.records)
        return "the readable part alone reads differently";

    std::string fresh = RecoveryJournalFormat::header();
    RecoveryJournalFormat::appendSnapshot(fresh, reading.list.toCodeList(), reading.list.modified);
    const RecoveryJournalReading again = readRecoveryJournal(fresh);
    if (again.status != RecoveryJournalReading::Status::Restorable || again.list != reading.list
        || again.droppedTail)
        return "the list written anew reads differently";
    return std::nullopt;
}

} // namespace ReaderProperties
