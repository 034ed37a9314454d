#include "CheckCommand.h"

#include "CodeListFileReading.h"
#include "ExitStatus.h"
#include "StandardOutput.h"

#include <CrfCountingSink.h>
#include <CrfLoader.h>

#include <ostream>

// The file streams through the reader, which keeps nothing of it but the
// name and the number of codes: the same report as reading it into a code
// list, with memory that does not grow with the file.
int runCheck(const std::string &path, std::ostream &out, std::ostream &err)
{
    CrfCountingSink sink;
    const int status = reportCrfReading(path, streamCrfFile(path, sink), err);
    if (status == ExitStatus::Unusable)
        return status;
    out << "name: " << sink.name() << '\n' << "codes: " << sink.codes() << '\n';
    return finishStandardOutput(out, err, status);
}
