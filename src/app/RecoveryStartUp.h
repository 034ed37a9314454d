#pragma once

#include <QString>

class CQuilletView;
class QWidget;
class UserInteraction;

// Unsaved work of an editor that did not close normally, brought back at
// start-up. Each editor keeps its recovery journal, "<id>.journal", in the
// folder of journals, with "<id>.journal.lock" beside it while it runs; a
// journal whose lock no running editor holds was left behind.
//
// The newest such journal is offered: "Quillet was closed without saving
// changes to ... Restore them?". Yes shows its list, modified, and removes
// it (the editor's own journal has taken it over); No sets it aside as
// "<id>.journal.declined". Journals that cannot be read are set aside as
// "<id>.journal.unreadable", with a message naming the place; journals of
// another format version are left in place, with a message. The others
// wait for the next start. A journal marked as of a saved list (it could
// not be removed then) is removed, not offered.
//
// A lock that no running editor holds is taken over: its editor is gone.
// So is the editor of a lock that names this editor's process id, or a
// process that started after the lock was written, since the system hands
// the ids of ended processes out again. Locks left without a journal by
// editors that are gone are removed.
class RecoveryStartUp
{
public:
    // The folder named by the environment variable QUILLET_RECOVERY_FOLDER,
    // else "recovery" in the user's application data folder.
    static QString journalFolder();
    static constexpr const char *FolderVariable = "QUILLET_RECOVERY_FOLDER";
    // A journal path for a new editor, in `folder`.
    static QString newJournalPath(const QString &folder = journalFolder());

    explicit RecoveryStartUp(UserInteraction &ui, QString folder = journalFolder());

    // Offers the newest journal left behind, if there is one. Returns
    // whether a list was restored into `view`.
    bool offer(QWidget *owner, CQuilletView &view);

private:
    void removeLocksLeftBehind() const;
    // Renames the journal to "<journal>.<suffix>" (with a number when that
    // is taken). Returns the new path, or an empty one.
    QString setAside(const QString &journal, const QString &suffix) const;

    UserInteraction &m_ui;
    QString m_folder;
};
