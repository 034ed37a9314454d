#include "RecoveryStartUp.h"

#include "CQuilletView.h"
#include "CodeRules.h"
#include "JournalFiles.h"
#include "PathBytes.h"
#include "RecoveryJournalReader.h"
#include "TextCodec.h"
#include "UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

const QString JournalSuffix = QStringLiteral(".journal");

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
    const QFileInfoList journals =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + JournalSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &journal : journals) {
        const QString path = journal.filePath();
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        // A running editor's journal, or another start looking at it.
        if (!lock.tryLock(0))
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
