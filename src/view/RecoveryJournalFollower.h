#pragma once

// Keeps a recovery journal of the edited code list while it has unsaved
// changes: each committed change becomes a record at once, written before
// the next user action is taken; the records reach the disk within
// FlushDelayMs. The first change after a list was opened or made writes the
// whole list (a snapshot), so opening copies nothing. The journal goes as
// soon as the list is no longer modified (saved, replaced by New or Open)
// and when drop() is called (a normal close).
//
// A lock file beside the journal, held while the editor runs, tells other
// editors that the journal is not theirs to restore. When the journal
// cannot be written, editing goes on: cannotProtect() says so, and the
// journal is tried again once the list has been saved or replaced.

#include "RecoveryJournalWriter.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class EditedCodeList;
struct CodeListChange;

class RecoveryJournalFollower : public QObject
{
    Q_OBJECT

public:
    static constexpr int FlushDelayMs = 500;

    RecoveryJournalFollower(const EditedCodeList &codes, const QString &journalPath, QObject *parent = nullptr);
    // Drops the journal and its lock.
    ~RecoveryJournalFollower() override;

    QString journalPath() const { return m_journalPath; }
    // Removes the journal: the list needs no protection any more.
    void drop();
    // Flushes what is not on the disk yet.
    void flush();

    // Test seam: the writer, to make its writes fail.
    RecoveryJournalWriter &writer() { return m_writer; }

signals:
    // The journal could not be written; `error` says why.
    void cannotProtect(const QString &error);
    // The journal of a list that needs no restore (saved, replaced, closed)
    // could neither be removed nor marked so: a later start may offer it.
    void cannotRemove(const QString &error);

private:
    // Records a change; `write` appends its record to a journal that has
    // its snapshot. A list that is not modified needs no journal.
    void follow(const std::function<std::optional<std::string>()> &write);
    void followReset();
    std::optional<std::string> writeSnapshot();
    // Records every copy of `code` again, when there are at least `atLeast`.
    void followChange(const CodeListChange &change);
    // Records again the records whose values the change changed.
    std::optional<std::string> writeChanged(const CodeListChange &change);
    void report(const std::optional<std::string> &error);

    const EditedCodeList &m_codes;
    // The code of the record being removed.
    QString m_journalPath;
    QLockFile m_lock;
    RecoveryJournalWriter m_writer;
    QTimer m_flushTimer;
    bool m_failed = false;
};
