/*
 * Turns the outcome of reading a .crf file into an exit status and at most one line on the error
 * stream.
 */
#include "CodeListFileReading.h"

#include "ExitStatus.h"
#include "MessageText.h"

#include <CrfLoader.h>

#include <ostream>

int reportCrfReading(const std::string &path, const std::optional<CrfReadResult> &reading, std::ostream &err)
{
    if (!reading) {
        err << escapedForMessage(path) << ": " << CrfMessages::OpenFailed << '\n';
        return ExitStatus::Unusable;
    }
    if (!reading->complete()) {
        err << escapedForMessage(path) << ':' << reading->line << ": " << reading->message() << '\n';
        return ExitStatus::Failed;
    }
    return ExitStatus::Clean;
}

int readCodeListFile(const std::string &path, CodeList &list, std::ostream &err)
{
    // A file that was not opened becomes nullopt, so `result.reading` is passed on only when
    // `opened` is set.
    const CrfLoadResult result = loadCrfFile(path, list);
    return reportCrfReading(path, result.opened ? std::optional(result.reading) : std::nullopt, err);
}
