// The crash test's editor: the randomized user's actions, drawn from the
// seed, on the editor in its main window, with the application's recovery
// journal following the code list and a report of the list after every
// change, until the test kills it.
//
//   journal_crash_child SEED REPORT
//
// The report follows the list before the journal does, so that the journal
// is never ahead of the report: after a kill, the journal holds the last
// list reported or the one before it.

#include "ActionGenerator.h"
#include "CQuilletApp.h"
#include "CQuilletView.h"
#include "CrashReport.h"
#include "EditorDriver.h"
#include "RecoveryJournalFollower.h"
#include "RecoveryStartUp.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <random>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: journal_crash_child SEED REPORT\n";
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    // The journal goes where the application keeps it.
    QApplication::setApplicationName(CQuilletApp::ApplicationName);
    QApplication::setOrganizationName(CQuilletApp::OrganizationName);

    EditorDriver driver(QStringLiteral(QUILLET_RANDOM_USER_DIR "/fixtures"));
    const EditedCodeList &codes = driver.view().editedList();
    CrashReportWriter report(argv[2], codes);
    RecoveryJournalFollower journal(codes, RecoveryStartUp::newJournalPath());

    std::seed_seq seeds{std::uint32_t(seed), std::uint32_t(seed >> 32)};
    std::mt19937_64 random(seeds);
    ActionGenerator generator(driver, random);
    RandomUserInteraction &user = driver.user();
    user.random = &random;
    user.randomText = [&generator] { return generator.dialogText(); };
    for (std::size_t step = 0;; ++step) {
        const UserAction action = step == 0 ? generator.first() : generator.next();
        user.script.assign(action.replies.begin(), action.replies.end());
        user.given.clear();
        std::string error;
        if (!driver.perform(action, error)) {
            std::cerr << "journal_crash_child: " << action.toText() << ": " << error << "\n";
            return 1;
        }
    }
}
