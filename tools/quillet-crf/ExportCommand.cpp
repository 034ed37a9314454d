#include "ExportCommand.h"

#include "CodeListFileReading.h"
#include "CompactCodeList.h"
#include "CompactCodeListSink.h"
#include "CsvExport.h"
#include "ExitStatus.h"
#include "StandardOutput.h"

#include <CrfLoader.h>
#include <FileIo.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>

int runExport(const std::string &path, const std::optional<std::string> &outputPath, char delimiter,
              std::ostream &out, std::ostream &err)
{
    // The codes are read into a compact store rather than a code list:
    // the same records and defaults, without a heap block per text.
    CompactCodeList list;
    std::error_code noSize;
    if (const auto size = std::filesystem::file_size(path, noSize); !noSize)
        list.reserveFor(size);
    CompactCodeListSink sink(list);
    const int status = reportCrfReading(path, streamCrfFile(path, sink), err);
    if (status == ExitStatus::Unusable)
        return status;

    if (outputPath) {
        // Written as it is made, a few hundred kilobytes at a time.
        const auto pieces = [&](const std::function<bool(std::string_view)> &write) {
            exportCsv(list, delimiter, [&write](std::string_view piece) { write(piece); });
        };
        if (const auto error = saveFileInPieces(*outputPath, pieces)) {
            err << *error << '\n';
            return ExitStatus::Failed;
        }
    } else {
        exportCsv(list, delimiter, [&out](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        });
        return finishStandardOutput(out, err, status);
    }
    return status;
}
