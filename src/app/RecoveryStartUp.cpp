#include "RecoveryStartUp.h"

#include "CQuilletView.h"
#include "CodeRules.h"
#include "JournalFiles.h"
#include "PathBytes.h"
#include "ProcessStartTime.h"
#include "RecoveryJournalReader.h"
#include "TextCodec.h"
#include "UserInteraction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

namespace {

const QString JournalSuffix = QStringLiteral(".journal");
const QString LockSuffix = QStringLiteral(".lock");

// How much later than its lock a process must have started to be taken for
// a newer one: more than the clocks' rounding, less than an editor's start.
constexpr qint64 StartAfterLockMarginMs = 1000;

std::string pathBytes(const QString &path)
{
    return PathBytes::fromPath(path);
}

// What the question calls the list: its file's name, or its own name when
// it was never saved.
QString shownName(const RecoveredList &list)
{
    if (list.filePath.empty())
        return TextCodec::toScreen(list.name,
                                   ListEncoding::named(list.encoding).value_or(ListEncoding::detect(list.toCodeList())));
    return QFileInfo(PathBytes::toPath(list.filePath)).fileName();
}

// Whether the lock, which another process holds or seems to hold, belongs
// to an editor that is gone although a running process has its process id:
// ids are handed out again, to this very editor too. The lock names this
// editor, or a process that started after the lock was written.
bool lockOfAnEditorThatIsGone(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;  // another computer's process ids say nothing here
    if (pid == QCoreApplication::applicationPid())
        return true;
    const auto started = processStartTime(pid);
    const QDateTime written = QFileInfo(lock.fileName()).lastModified();
    if (!started || !written.isValid())
        return false;
    const qint64 startedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(started->time_since_epoch()).count();
    return startedMs > written.toMSecsSinceEpoch() + StartAfterLockMarginMs;
}

// Takes a journal's lock for this start: a free one, one whose editor is
// gone (QLockFile knows a process that is not running), or one naming a
// process id that was handed out again. A lock that a running editor holds
// open stays its own (removeStaleLockFile() leaves it).
bool takeLock(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    return lock.error() == QLockFile::LockFailedError && lockOfAnEditorThatIsGone(lock) && lock.removeStaleLockFile()
           && lock.tryLock(0);
}

}

QString RecoveryStartUp::journalFolder()
{
    const QString chosen = qEnvironmentVariable(FolderVariable);
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

QString RecoveryStartUp::newJournalPath(const QString &folder)
{
    return folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + JournalSuffix;
}

RecoveryStartUp::RecoveryStartUp(UserInteraction &ui, QString folder) : m_ui(ui), m_folder(std::move(folder)) {}

bool RecoveryStartUp::offer(QWidget *owner, CQuilletView &view)
{
    removeLocksLeftBehind();
    const QFileInfoList journals =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + JournalSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &journal : journals) {
        const QString path = journal.filePath();
        QLockFile lock(path + LockSuffix);
        // A running editor's journal, or another start looking at it.
        if (!takeLock(lock))
            continue;
        const RecoveryJournalReading reading = readRecoveryJournalFile(pathBytes(path));
        switch (reading.status) {
        case RecoveryJournalReading::Status::Empty:
            // Nothing was ever recorded in it.
            JournalFiles::removeFile(pathBytes(path));
            continue;
        case RecoveryJournalReading::Status::OtherVersion:
            m_ui.showMessage(owner,
                             QStringLiteral("The recovery journal %1 was written by another version of Quillet "
                                            "(journal format %2) and cannot be restored by this one. It is left "
                                            "in place.")
                                 .arg(QDir::toNativeSeparators(path))
                                 .arg(reading.version),
                             UserInteraction::Icon::Warning);
            continue;
        case RecoveryJournalReading::Status::Unreadable: {
            const QString aside = setAside(path, QStringLiteral("unreadable"));
            m_ui.showMessage(owner,
                             aside.isEmpty()
                                 ? QStringLiteral("The recovery journal %1 cannot be read.")
                                       .arg(QDir::toNativeSeparators(path))
                                 : QStringLiteral("A recovery journal cannot be read. It was set aside as %1.")
                                       .arg(QDir::toNativeSeparators(aside)),
                             UserInteraction::Icon::Warning);
            continue;
        }
        case RecoveryJournalReading::Status::Restorable:
            break;
        }
        if (!reading.list.modified) {
            // Its list was saved, but the journal could not be removed then.
            JournalFiles::removeFile(pathBytes(path));
            continue;
        }
        // A journal holding a text a code list file could not carry was not
        // written by this editor: it is set aside, not offered.
        if (const auto fault = CodeRules::firstFileFault(reading.list.toCodeList())) {
            const QString reason = QString::fromStdString(CodeRules::faultMessage(fault->fault));
            const QString aside = setAside(path, QStringLiteral("unreadable"));
            m_ui.showMessage(owner,
                             aside.isEmpty()
                                 ? QStringLiteral("The recovery journal %1 cannot be restored: %2")
                                       .arg(QDir::toNativeSeparators(path), reason)
                                 : QStringLiteral("A recovery journal cannot be restored: %1 It was set aside as %2.")
                                       .arg(reason, QDir::toNativeSeparators(aside)),
                             UserInteraction::Icon::Warning);
            continue;
        }
        const QString question = QStringLiteral("Quillet was closed without saving changes to %1. Restore them?")
                                     .arg(shownName(reading.list));
        if (!m_ui.askYesNo(owner, question)) {
            setAside(path, QStringLiteral("declined"));
            return false;
        }
        // In the encoding its journal names (a list the texts alone would
        // take for another). The editor's own journal holds the list before
        // this one goes.
        view.showRestoredList(reading.list.toCodeList(), ListEncoding::named(reading.list.encoding));
        JournalFiles::removeFile(pathBytes(path));
        return true;
    }
    return false;
}

void RecoveryStartUp::removeLocksLeftBehind() const
{
    // An editor ended by a signal (a logout, a kill) leaves its lock; its
    // journal, if it has one, waits for a restore, and goes with its lock.
    const QFileInfoList locks =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + JournalSuffix + LockSuffix}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &lockFile : locks) {
        const QString journal = lockFile.filePath().chopped(LockSuffix.size());
        if (QFileInfo::exists(journal))
            continue;
        QLockFile lock(lockFile.filePath());
        if (takeLock(lock))
            lock.unlock();
    }
}

QString RecoveryStartUp::setAside(const QString &journal, const QString &suffix) const
{
    for (int n = 0; n < 1000; ++n) {
        QString aside = journal + QLatin1Char('.') + suffix;
        if (n > 0)
            aside += QLatin1Char('.') + QString::number(n);
        if (JournalFiles::renameFile(pathBytes(journal), pathBytes(aside)))
            return aside;
        if (!QFileInfo::exists(aside))
            break;
    }
    return {};
}
