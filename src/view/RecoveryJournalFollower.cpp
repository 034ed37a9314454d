/*
 * Turns the signals of an edited code list into records of a recovery journal. Most handlers hand
 * follow() a function that writes one record. follow() drops the journal when the list is
 * unmodified, writes nothing after a failure, and begins a journal that is not open with a
 * snapshot instead of the record. The outcome of writes and flushes goes to report(), which starts
 * the flush timer or, on an error, sets m_failed; drop() clears that flag again. Handlers read
 * m_codes after the change, so a snapshot already contains it.
 */
#include "RecoveryJournalFollower.h"

#include "CodeListChange.h"
#include "EditedCodeList.h"
#include "PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

RecoveryJournalFollower::RecoveryJournalFollower(const EditedCodeList &codes, const QString &journalPath,
                                                 QObject *parent)
    : QObject(parent)
    , m_codes(codes)
    , m_journalPath(journalPath)
    , m_lock(journalPath + QStringLiteral(".lock"))
    , m_writer(PathBytes::fromPath(journalPath))
{
    // The lock stays this editor's for as long as it runs, however long.
    m_lock.setStaleLockTime(0);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(FlushDelayMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &RecoveryJournalFollower::flush);

    connect(&codes, &EditedCodeList::reset, this, &RecoveryJournalFollower::followReset);
    connect(&codes, &EditedCodeList::changed, this, &RecoveryJournalFollower::followChange);
    connect(&codes, &EditedCodeList::nameChanged, this, [this] {
        follow([this] { return m_writer.writeName(m_codes.list().name); });
    });
    connect(&codes, &EditedCodeList::filePathChanged, this, [this] {
        follow([this] { return m_writer.writePath(m_codes.list().filePath); });
    });
    // Every change is journaled as a change of a modified list; the flag
    // itself needs a record of its own only when it goes off.
    connect(&codes, &EditedCodeList::modifiedChanged, this, [this] {
        if (!m_codes.isModified())
            follow([this] { return m_writer.writeModified(false); });
    });
}

RecoveryJournalFollower::~RecoveryJournalFollower()
{
    m_flushTimer.stop();
    // The journal goes before the lock: the other way round, another editor could find a journal
    // that nobody holds and take it for one to restore.
    m_writer.drop();
    m_lock.unlock();
}

void RecoveryJournalFollower::drop()
{
    // The lock is kept here, so the next snapshot need not take it again. Clearing m_failed gives
    // the next change a fresh try at a journal.
    m_flushTimer.stop();
    const std::optional<std::string> leftBehind = m_writer.drop();
    m_failed = false;
    if (leftBehind)
        emit cannotRemove(QString::fromLocal8Bit(leftBehind->data(), qsizetype(leftBehind->size())));
}

void RecoveryJournalFollower::flush()
{
    m_flushTimer.stop();
    report(m_writer.flush());
}

void RecoveryJournalFollower::follow(const std::function<std::optional<std::string>()> &write)
{
    // This test comes before the one for m_failed, so that saving the list also ends the failed
    // state.
    if (!m_codes.isModified()) {
        drop();
        return;
    }
    if (m_failed)
        return;
    // The snapshot takes the place of the record: it is made from the changed list, and the record
    // after it would apply the same change twice.
    report(m_writer.isOpen() ? write() : writeSnapshot());
}

void RecoveryJournalFollower::followChange(const CodeListChange &change)
{
    using Kind = CodeListChange::Kind;
    switch (change.kind) {
    case Kind::None:
    case Kind::Replace:  // followed through reset()
        return;
    case Kind::Sort:
        // A sort can move every record, so the list is written whole again.
        follow([this] { return writeSnapshot(); });
        return;
    case Kind::Insert:
        follow([this, &change] { return m_writer.writeInsert(change.to, m_codes.recordAt(change.to)); });
        return;
    case Kind::Update:
        follow([this, &change] { return writeChanged(change); });
        return;
    case Kind::Remove:
        // Removing or moving a repeated code can hand the code's values to
        // another copy: the change names it, and it is recorded again.
        follow([this, &change]() -> std::optional<std::string> {
            // The removal is recorded first, because the indexes in change.changed count in the
            // list as it is after the removal.
            if (auto error = m_writer.writeRemove(change.from))
                return error;
            return writeChanged(change);
        });
        return;
    case Kind::Move:
        follow([this, &change]() -> std::optional<std::string> {
            if (auto error = m_writer.writeMove(change.from, change.to))
                return error;
            return writeChanged(change);
        });
        return;
    }
}

std::optional<std::string> RecoveryJournalFollower::writeChanged(const CodeListChange &change)
{
    // Stops at the first error; the updates before it stay in the journal.
    for (std::size_t i : change.changed) {
        if (auto error = m_writer.writeUpdate(i, m_codes.recordAt(i)))
            return error;
    }
    return std::nullopt;
}

void RecoveryJournalFollower::followReset()
{
    // The old list's journal must go even when the new list is modified from the start; such a
    // list gets its snapshot at once, without waiting for a first change.
    drop();
    if (m_codes.isModified())
        report(writeSnapshot());
}

std::optional<std::string> RecoveryJournalFollower::writeSnapshot()
{
    // Taken with the first snapshot only. The folder comes first, since the lock file lies in it,
    // and tryLock(0) gives up at once instead of holding up the user.
    if (!m_lock.isLocked()) {
        const QString folder = QFileInfo(m_journalPath).absolutePath();
        if (!QDir().mkpath(folder))
            return "cannot make the folder " + QDir::toNativeSeparators(folder).toStdString();
        if (!m_lock.tryLock(0))
            return "cannot lock " + QDir::toNativeSeparators(m_lock.fileName()).toStdString();
    }
    return m_writer.writeSnapshot(m_codes.list(), m_codes.isModified(), m_codes.encoding().name());
}

void RecoveryJournalFollower::report(const std::optional<std::string> &error)
{
    if (!error) {
        // A running timer is not started again, or steady typing would put the flush off for ever.
        // Changes at 0, 200 and 400 ms share one flush at about 500 ms.
        if (m_writer.needsFlush() && !m_flushTimer.isActive())
            m_flushTimer.start();
        return;
    }
    // The records written so far stay: they are the best there is.
    m_failed = true;
    m_flushTimer.stop();
    emit cannotProtect(QString::fromLocal8Bit(error->data(), qsizetype(error->size())));
}
