#include "ExportCommand.h"

#include "CodeListFileReading.h"
#include "CsvExport.h"
#include "ExitStatus.h"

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

    const std::string csv = exportCsv(list, delimiter);
    if (outputPath) {
        if (const auto error = saveFileAtomically(*outputPath, csv)) {
            err << *error << '\n';
            return ExitStatus::Failed;
        }
    } else {
        out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
        out.flush();
        if (!out) {
            err << "standard output: cannot be written\n";
            return ExitStatus::Failed;
        }
    }
    return status;
}
