#include "ExportCommand.h"

#include "CodeListFileReading.h"
#include "CsvExport.h"
#include "ExitStatus.h"
#include "StandardOutput.h"

#include <CodeList.h>
#include <FileIo.h>

#include <ostream>

int runExport(const std::string &path, const std::optional<std::string> &outputPath, char delimiter,
              std::ostream &out, std::ostream &err)
{
    CodeList list;
    const int status = readCodeListFile(path, list, err);
    if (status == ExitStatus::Unusable)
        return status;

    if (outputPath) {
        if (const auto error = saveFileAtomically(*outputPath, exportCsv(list, delimiter))) {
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
