#include "CheckCommand.h"

#include "CodeListFileReading.h"
#include "ExitStatus.h"
#include "StandardOutput.h"

#include <CodeList.h>

#include <ostream>

int runCheck(const std::string &path, std::ostream &out, std::ostream &err)
{
    CodeList list;
    const int status = readCodeListFile(path, list, err);
    if (status == ExitStatus::Unusable)
        return status;
    out << "name: " << list.name << '\n' << "codes: " << list.count() << '\n';
    return finishStandardOutput(out, err, status);
}
