#include "CQuilletApp.h"

#include "AppIcon.h"
#include "CMainFrame.h"
#include "CQuilletView.h"
#include "QtUserInteraction.h"
#include "RecoveryJournalFollower.h"
#include "RecoveryStartUp.h"

#include <QApplication>

#include <utility>

const QString CQuilletApp::ApplicationName = QStringLiteral("Quillet");
const QString CQuilletApp::OrganizationName =
    QStringLiteral("Local AppWizard-Generated Applications");

CQuilletApp::CQuilletApp(UserInteraction *ui)
    : m_ownUi(ui ? nullptr : std::make_unique<QtUserInteraction>())
    , m_ui(ui ? ui : m_ownUi.get())
{
}

CQuilletApp::~CQuilletApp() = default;

void CQuilletApp::InitInstance(const QStringList &arguments)
{
    // The name is the caption of every message box. Nothing is stored under
    // the organization; it only names where settings would go.
    QApplication::setApplicationName(ApplicationName);
    QApplication::setOrganizationName(OrganizationName);
    QApplication::setWindowIcon(applicationIcon());
    // The installed menu entry, quillet.desktop, is this program's.
    QApplication::setDesktopFileName(QStringLiteral("quillet"));

    m_frame = std::make_unique<CMainFrame>(*m_ui);
    connect(m_frame.get(), &CMainFrame::aboutRequested, this, &CQuilletApp::OnAppAbout);
    m_frame->view()->OnInitialUpdate();
    m_frame->show();

    // The journal follows the list from the start, so that a restored list
    // is protected again before the journal it came from goes.
    const QString journalFolder = RecoveryStartUp::journalFolder();
    m_journal = std::make_unique<RecoveryJournalFollower>(m_frame->view()->editedList(),
                                                          RecoveryStartUp::newJournalPath(journalFolder));
    connect(m_journal.get(), &RecoveryJournalFollower::cannotProtect, this, [this](const QString &error) {
        if (std::exchange(m_journalFailureShown, true))
            return;
        m_ui->showMessage(m_frame.get(),
                          QStringLiteral("Unsaved changes cannot be protected against a crash: the recovery "
                                         "journal cannot be written (%1).")
                              .arg(error),
                          UserInteraction::Icon::Warning);
    });
    connect(m_journal.get(), &RecoveryJournalFollower::cannotRemove, this, [this](const QString &error) {
        if (std::exchange(m_journalLeftBehindShown, true))
            return;
        m_ui->showMessage(m_frame.get(),
                          QStringLiteral("The recovery journal is not needed any more but cannot be removed (%1). "
                                         "The next start of Quillet may offer to restore it.")
                              .arg(error),
                          UserInteraction::Icon::Warning);
    });
    connect(m_frame.get(), &CMainFrame::closing, m_journal.get(), &RecoveryJournalFollower::drop);
    if (RecoveryStartUp(*m_ui, journalFolder).offer(m_frame.get(), *m_frame->view()))
        return;

    // A file named on the command line is opened as File Open opens it; if it
    // cannot be, the view says so and the window stays empty.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1Char('-'))) {
            m_frame->view()->openFile(arguments[i]);
            break;
        }
    }
}

CQuilletDoc *CQuilletApp::document() const
{
    return m_frame ? m_frame->view()->document() : nullptr;
}

void CQuilletApp::OnAppAbout()
{
    m_ui->showAbout(m_frame.get());
}
