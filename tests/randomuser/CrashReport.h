#pragma once

// What the crash test's editor child reports: the whole code list, modified
// flag included, after every change the code list announces. It uses the
// recovery journal's records (snapshots only), so that a report cut by a
// kill loses at most its last record.

#include "RecoveryJournalReader.h"

#include "FileDescriptor.h"

#include <QObject>

#include <string>
#include <vector>

class EditedCodeList;

class CrashReportWriter : public QObject
{
public:
    // Creates the report at `path` and writes the list as it is.
    CrashReportWriter(const std::string &path, const EditedCodeList &codes);
    ~CrashReportWriter() override;

private:
    void report();

    const EditedCodeList &m_codes;
    FileDescriptor m_file;
    std::string m_buffer;
};

// The lists of a report, in order, up to the first record cut short.
std::vector<RecoveredList> readCrashReport(const std::string &bytes);
