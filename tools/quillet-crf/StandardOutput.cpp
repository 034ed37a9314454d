/*
 * Flushes before testing the stream, since a buffered write may fail only then.
 */
#include "StandardOutput.h"

#include "ExitStatus.h"

#include <ostream>

int finishStandardOutput(std::ostream &out, std::ostream &err, int status)
{
    out.flush();
    if (out)
        return status;
    err << "standard output: cannot be written\n";
    return ExitStatus::Failed;
}
