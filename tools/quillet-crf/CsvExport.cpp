#include "CsvExport.h"

#include "CsvColumns.h"
#include "CsvWriter.h"

#include "CompactCodeList.h"

#include <CodeList.h>

#include <array>

namespace {

// exportCsv hands on its text once this much has been written.
constexpr std::size_t PieceSize = 256 * 1024;

// The value of a record in a column, for a code list and for the compact store.
std::string_view valueOf(const CodeList &list, std::size_t record, std::size_t column)
{
    return CsvColumns::valueOf(list.recordAt(record), column);
}

std::string_view valueOf(const CompactCodeList &store, std::size_t record, std::size_t column)
{
    return store.text(record, column);
}

// Writes the header line, then the records from `record` on, and returns
// the index after the last one written: all of them, or those that fill the
// writer to `limit` bytes.
template<typename Codes>
std::size_t writeRecords(const Codes &codes, std::size_t record, CsvWriter &writer, std::size_t limit)
{
    if (record == 0)
        writer.writeRecord(CsvColumns::Names);
    std::array<std::string_view, CsvColumns::Count> fields;
    for (; record < codes.count() && writer.text().size() < limit; ++record) {
        for (std::size_t column = 0; column < CsvColumns::Count; ++column)
            fields[column] = valueOf(codes, record, column);
        writer.writeRecord(fields);
    }
    return record;
}

template<typename Codes>
void exportInPieces(const Codes &codes, char delimiter, const std::function<void(std::string_view)> &write)
{
    CsvWriter writer(delimiter);
    std::size_t record = 0;
    do {
        writer.clear();
        record = writeRecords(codes, record, writer, PieceSize);
        write(writer.text());
    } while (record < codes.count());
}

} // namespace

std::string exportCsv(const CodeList &list, char delimiter)
{
    std::string text;
    exportCsv(list, delimiter, [&text](std::string_view piece) { text += piece; });
    return text;
}

void exportCsv(const CodeList &list, char delimiter, const std::function<void(std::string_view)> &write)
{
    exportInPieces(list, delimiter, write);
}

void exportCsv(const CompactCodeList &store, char delimiter, const std::function<void(std::string_view)> &write)
{
    exportInPieces(store, delimiter, write);
}
