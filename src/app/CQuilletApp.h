#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class CMainFrame;
class CQuilletDoc;
class QtUserInteraction;
class RecoveryJournalFollower;
class UserInteraction;

// The application: names itself, creates the main window with its view
// (which holds the document), keeps a recovery journal of the edited list,
// offers unsaved work of an editor that did not close normally, and opens a
// file named on the command line. About is its own command.
class CQuilletApp : public QObject
{
    Q_OBJECT

public:
    static const QString ApplicationName;
    static const QString OrganizationName;

    // Talks to the user through `ui`; without one, through Qt's dialogs.
    explicit CQuilletApp(UserInteraction *ui = nullptr);
    ~CQuilletApp() override;

    // Start-up. `arguments` as QCoreApplication::arguments(): the program,
    // then optionally the path of a code list file to open.
    void InitInstance(const QStringList &arguments);

    void OnAppAbout();

    CMainFrame *mainFrame() const { return m_frame.get(); }
    CQuilletDoc *document() const;
    RecoveryJournalFollower *journal() const { return m_journal.get(); }

private:
    std::unique_ptr<QtUserInteraction> m_ownUi;
    UserInteraction *m_ui;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<RecoveryJournalFollower> m_journal;
    bool m_journalFailureShown = false;
    bool m_journalLeftBehindShown = false;
};
