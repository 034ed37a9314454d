#include "CsvExport.h"

#include "CsvColumns.h"
#include "CsvWriter.h"

#include <CodeList.h>

#include <array>

namespace {

// exportCsv hands on its text once this much has been written.
constexpr std::size_t PieceSize = 256 * 1024;

// Writes the header line, then the records from `record` on, and returns
// the index after the last one written: all of them, or those that fill the
// writer to `limit` bytes.
std::size_t writeRecords(const CodeList &list, std::size_t record, CsvWriter &writer, std::size_t limit)
{
    if (record == 0)
        writer.writeRecord(CsvColumns::Names);
    std::array<std::string_view, CsvColumns::Count> fields;
    for (; record < list.count() && writer.text().size() < limit; ++record) {
        const CodeData &data = list.recordAt(record);
        for (std::size_t column = 0; column < CsvColumns::Count; ++column)
            fields[column] = CsvColumns::valueOf(data, column);
        writer.writeRecord(fields);
    }
    return record;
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
    CsvWriter writer(delimiter);
    std::size_t record = 0;
    do {
        writer.clear();
        record = writeRecords(list, record, writer, PieceSize);
        write(writer.text());
    } while (record < list.count());
}
