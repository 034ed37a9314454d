#include "CodeListFileReading.h"

#include "ExitStatus.h"

#include <CrfReader.h>
#include <FileIo.h>

#include <ostream>

int readCodeListFile(const std::string &path, CodeList &list, std::ostream &err)
{
    const std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes) {
        err << path << ": " << CrfMessages::OpenFailed << '\n';
        return ExitStatus::Unusable;
    }
    CodeListSink sink(list);
    const CrfReadResult result = readCrf(*bytes, sink);
    if (!result.complete()) {
        err << path << ':' << result.line << ": " << result.message() << '\n';
        return ExitStatus::Failed;
    }
    return ExitStatus::Clean;
}
