/*
 * Closes through release(), which empties the owner first, so no descriptor is closed twice.
 */
#include "FileDescriptor.h"

#include "PlatformFile.h"

int FileDescriptor::close()
{
    return isOpen() ? PlatformFile::closeFile(release()) : 0;
}

void FileDescriptor::reset()
{
    if (isOpen())
        PlatformFile::closeFile(release());
}
