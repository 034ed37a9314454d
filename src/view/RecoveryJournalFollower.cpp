#include "RecoveryJournalFollower.h"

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
    connect(&codes, &EditedCodeList::codeInserted, this, [this](std::size_t index) {
        follow([this, index] { return m_writer.writeInsert(index, m_codes.recordAt(index)); });
    });
    connect(&codes, &EditedCodeList::codeChanged, this, [this](std::size_t index) {
        follow([this, index] { return m_writer.writeUpdate(index, m_codes.recordAt(index)); });
    });
    // Removing or moving a repeated code can hand the code's values to the
    // copy that is first now: the copies of that code are recorded again.
    connect(&codes, &EditedCodeList::codeAboutToBeRemoved, this, [this](std::size_t index) {
        m_changingCode = m_codes.recordAt(index).Code;
    });
    connect(&codes, &EditedCodeList::codeRemoved, this, [this](std::size_t index) {
        follow([this, index]() -> std::optional<std::string> {
            if (auto error = m_writer.writeRemove(index))
                return error;
            return writeCopiesOf(m_changingCode, 1);
        });
    });
    connect(&codes, &EditedCodeList::codeMoved, this, [this](std::size_t from, std::size_t to) {
        follow([this, from, to]() -> std::optional<std::string> {
            if (auto error = m_writer.writeMove(from, to))
                return error;
            return writeCopiesOf(m_codes.recordAt(to).Code, 2);
        });
    });
    connect(&codes, &EditedCodeList::codesSorted, this, [this] {
        follow([this] { return writeSnapshot(); });
    });
    connect(&codes, &EditedCodeList::nameChanged, this, [this] {
        follow([this] { return m_writer.writeName(m_codes.list().name); });
    });
    connect(&codes, &EditedCodeList::filePathChanged, this, [this] {
        follow([this] { return m_writer.writePath(m_codes.list().filePath); });
    });
    connect(&codes, &EditedCodeList::modifiedChanged, this, [this] {
        follow([this] { return m_writer.writeModified(m_codes.isModified()); });
    });
}

RecoveryJournalFollower::~RecoveryJournalFollower()
{
    m_flushTimer.stop();
    m_writer.drop();
    m_lock.unlock();
}

void RecoveryJournalFollower::drop()
{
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
    if (!m_codes.isModified()) {
        drop();
        return;
    }
    if (m_failed)
        return;
    report(m_writer.isOpen() ? write() : writeSnapshot());
}

std::optional<std::string> RecoveryJournalFollower::writeCopiesOf(const std::string &code, std::size_t atLeast)
{
    const CodeList &list = m_codes.list();
    std::vector<std::size_t> copies;
    for (std::size_t i = 0, n = list.count(); i < n; ++i) {
        if (list.recordAt(i).Code == code)
            copies.push_back(i);
    }
    if (copies.size() < atLeast)
        return std::nullopt;
    for (std::size_t i : copies) {
        if (auto error = m_writer.writeUpdate(i, list.recordAt(i)))
            return error;
    }
    return std::nullopt;
}

void RecoveryJournalFollower::followReset()
{
    drop();
    if (m_codes.isModified())
        report(writeSnapshot());
}

std::optional<std::string> RecoveryJournalFollower::writeSnapshot()
{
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
        if (m_writer.needsFlush() && !m_flushTimer.isActive())
            m_flushTimer.start();
        return;
    }
    // The records written so far stay: they are the best there is.
    m_failed = true;
    m_flushTimer.stop();
    emit cannotProtect(QString::fromLocal8Bit(error->data(), qsizetype(error->size())));
}
