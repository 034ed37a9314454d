/*
 * Records a code list as a file of framed snapshots, one for each signal it acts on, and reads
 * such a file back into lists. The buffer starts out holding the header, and report() appends a
 * snapshot, writes the buffer and clears it, so the header reaches the file once, with the first
 * snapshot. The reader steps from frame to frame and stops at the first that is not whole.
 */
#include "CrashReport.h"

#include "EditedCodeList.h"
#include "FileCalls.h"
#include "JournalFiles.h"
#include "RecoveryJournalFormat.h"

#include <cstdlib>
#include <iostream>

namespace Format = RecoveryJournalFormat;

CrashReportWriter::CrashReportWriter(const std::string &path, const EditedCodeList &codes) : m_codes(codes)
{
    std::string error;
    m_file = JournalFiles::createPrivate(path, error);
    if (!m_file.isOpen()) {
        std::cerr << "crash report: " << error << "\n";
        std::exit(2);
    }
    connect(&codes, &EditedCodeList::reset, this, &CrashReportWriter::report);
    // A whole new list is reported on reset(), which comes after the journal
    // has let go of the list before it, not on its change record, which
    // comes first: a kill between the two would find the old journal.
    connect(&codes, &EditedCodeList::changed, this, [this](const CodeListChange &change) {
        if (change.kind != CodeListChange::Kind::Replace)
            report();
    });
    connect(&codes, &EditedCodeList::nameChanged, this, &CrashReportWriter::report);
    connect(&codes, &EditedCodeList::filePathChanged, this, &CrashReportWriter::report);
    connect(&codes, &EditedCodeList::modifiedChanged, this, &CrashReportWriter::report);
    m_buffer = Format::header();
    report();
}

CrashReportWriter::~CrashReportWriter() = default;

void CrashReportWriter::report()
{
    Format::appendSnapshot(m_buffer, m_codes.list(), m_codes.isModified());
    FileCalls().writeAll(m_file.get(), m_buffer);
    m_buffer.clear();
}

std::vector<RecoveredList> readCrashReport(const std::string &bytes)
{
    std::vector<RecoveredList> lists;
    const std::string header = Format::header();
    std::size_t position = header.size();
    if (bytes.size() < position)
        return lists;
    while (bytes.size() - position >= Format::FrameSize) {
        const std::size_t length = Format::readLittleEndian32(bytes.data() + position);
        // Compared by subtraction, so a huge length cannot overflow: with 5 bytes left after the
        // frame's own, a length of 6 ends the reading.
        if (length > bytes.size() - position - Format::FrameSize)
            break;
        const std::size_t end = position + Format::FrameSize + length;
        // The header in front makes the one record a complete journal for readRecoveryJournal.
        const RecoveryJournalReading one = readRecoveryJournal(header + bytes.substr(position, end - position));
        if (one.status != RecoveryJournalReading::Status::Restorable || one.droppedTail)
            break;
        lists.push_back(one.list);
        position = end;
    }
    return lists;
}
