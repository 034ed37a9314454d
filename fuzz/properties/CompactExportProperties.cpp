/*
 * Reads the same bytes twice, once into a CodeList and once into a CompactCodeList, and takes the
 * first as the reference for the second. The ends of the two readings are compared first, then the
 * code counts, then the CSV text for each delimiter, and the first mismatch is returned as a
 * description. A reading that stops early is no failure in itself: what both stores hold by then
 * is still counted and exported.
 */
#include "CompactExportProperties.h"

#include <CodeList.h>
#include <CompactCodeList.h>
#include <CompactCodeListSink.h>
#include <CrfStreamReader.h>
#include <CsvDelimiter.h>
#include <CsvExport.h>

namespace CompactExportProperties {

namespace {

std::string endDescription(const CrfReadResult &result)
{
    if (result.complete())
        return "no stop";
    return "\"" + result.message() + "\" at line " + std::to_string(result.line);
}

// The export hands its text to the callback in pieces, which are joined here so that the whole can
// be compared with the string the list's export returns.
std::string exportedFrom(const CompactCodeList &store, char delimiter)
{
    std::string text;
    exportCsv(store, delimiter, [&text](std::string_view piece) { text += piece; });
    return text;
}

// Where two texts part, for the failure's description.
std::string firstDifference(const std::string &expected, const std::string &actual)
{
    // When one text begins the other, the count stops at the shorter one's end: "ab" and "abc"
    // part at byte 2 of 2 and 3.
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    return "the texts part at byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + " and "
        + std::to_string(actual.size());
}

} // namespace

std::optional<std::string> checkCompactExport(std::string_view bytes)
{
    CodeList list;
    CodeListStreamSink listSink(list);
    const CrfReadResult listRead = CrfStreamReader(listSink).finish(bytes);

    CompactCodeList store;
    CompactCodeListSink storeSink(store);
    const CrfReadResult storeRead = CrfStreamReader(storeSink).finish(bytes);

    if (storeRead.outcome != listRead.outcome || storeRead.line != listRead.line)
        return "reading into the compact store ends with " + endDescription(storeRead) + ", into a list with "
            + endDescription(listRead);
    if (store.count() != list.count())
        return "the compact store holds " + std::to_string(store.count()) + " codes, the list "
            + std::to_string(list.count());
    for (const char delimiter : CsvDelimiter::All) {
        const std::string expected = exportCsv(list, delimiter);
        const std::string actual = exportedFrom(store, delimiter);
        if (actual != expected)
            return std::string("exported with the delimiter byte ") + std::to_string(int(delimiter))
                + ", the compact store gives another text than the list: " + firstDifference(expected, actual);
    }
    return std::nullopt;
}

} // namespace CompactExportProperties
