#include "ExportCommand.h"

#include "CodeListFileReading.h"
#include "CsvExport.h"
#include "ExitStatus.h"
#include "StandardOutput.h"

#include <CodeList.h>
#include <FileIo.h>

#include <functional>
#include <ostream>
#include <string_view>

int runExport(const std::string &path, const std::optional<std::string> &outputPath, char delimiter,
              std::ostream &out, std::ostream &err)
{
    CodeList list;
    const int status = readCodeListFile(path, list, err);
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
