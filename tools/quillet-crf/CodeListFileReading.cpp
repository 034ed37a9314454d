#include "CodeListFileReading.h"

#include "ExitStatus.h"

#include <CrfLoader.h>

#include <ostream>

int readCodeListFile(const std::string &path, CodeList &list, std::ostream &err)
{
    const CrfLoadResult result = loadCrfFile(path, list);
    if (!result.opened) {
        err << path << ": " << CrfMessages::OpenFailed << '\n';
        return ExitStatus::Unusable;
    }
    if (!result.reading.complete()) {
        err << path << ':' << result.reading.line << ": " << result.reading.message() << '\n';
        return ExitStatus::Failed;
    }
    return ExitStatus::Clean;
}
