/*
 * Turns a CSV file into a CRF file by reading, importing and saving in turn; a step that fails
 * prints its message and ends the command.
 */
#include "ImportCommand.h"

#include "CsvImport.h"
#include "ExitStatus.h"
#include "MessageText.h"

#include <CodeList.h>
#include <CrfReadResult.h>
#include <CrfWriter.h>
#include <FileIo.h>

#include <ostream>

int runImport(const std::string &inputPath, const std::string &outputPath, const std::string &name,
              std::optional<char> delimiter, std::ostream &err)
{
    const std::optional<std::string> csv = readFileBytes(inputPath);
    if (!csv) {
        err << escapedForMessage(inputPath) << ": " << CrfMessages::OpenFailed << '\n';
        return ExitStatus::Unusable;
    }

    // The list is local, so the codes added before a refusal are dropped on return.
    CodeList list;
    list.name = name;
    if (const auto refused = importCsv(*csv, list, delimiter)) {
        err << escapedForMessage(inputPath) << ':' << refused->line << ": " << refused->reason << '\n';
        return ExitStatus::Failed;
    }

    // Reached only with a fully imported list, so a refused CSV leaves the output file untouched.
    if (const auto error = saveFileAtomically(outputPath, writeCrf(list))) {
        err << *error << '\n';
        return ExitStatus::Failed;
    }
    return ExitStatus::Clean;
}
