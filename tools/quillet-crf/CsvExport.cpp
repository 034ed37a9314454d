#include "CsvExport.h"

#include "CsvColumns.h"
#include "CsvWriter.h"

#include <CodeList.h>

std::string exportCsv(const CodeList &list, char delimiter)
{
    CsvWriter writer(delimiter);
    writer.writeRecord(CsvColumns::Names);

    std::array<std::string_view, CsvColumns::Count> fields;
    for (const CodeData &record : list.records()) {
        for (std::size_t column = 0; column < CsvColumns::Count; ++column)
            fields[column] = CsvColumns::valueOf(record, column);
        writer.writeRecord(fields);
    }
    return writer.text();
}
