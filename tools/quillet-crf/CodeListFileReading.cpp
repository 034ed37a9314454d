#include "CodeListFileReading.h"

#include "ExitStatus.h"
#include "MessageText.h"

#include <CrfLoader.h>

#include <ostream>

int readCodeListFile(const std::string &path, CodeList &list, std::ostream &err)
{
    const CrfLoadResult result = loadCrfFile(path, list);
    if (!result.opened) {
        err << escapedForMessage(path) << ": " << CrfMessages::OpenFailed << '\n';
        return ExitStatus::Unusable;
    }
    if (!result.reading.complete()) {
        err << escapedForMessage(path) << ':' << result.reading.line << ": " << result.reading.message() << '\n';
        return ExitStatus::Failed;
    }
    return ExitStatus::Clean;
}
