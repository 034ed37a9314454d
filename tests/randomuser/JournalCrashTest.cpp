// The crash test: the editor, run by the randomized user in a child process
// with its recovery journal, is killed with SIGKILL at a random moment; the
// next start restores, and the restored list must be the last list the
// child reported, or the one before it when the kill fell between the
// report and the journal (the child reports first).
//
// QUILLET_CRASH_RUNS  the number of kills (default: about a minute's worth)
// QUILLET_CRASH_SEED  the first seed (default 1); run i uses seed + i

#include "CMainFrame.h"
#include "CQuilletApp.h"
#include "CQuilletView.h"
#include "CrashReport.h"
#include "EnvironmentNumber.h"
#include "RecoveryStartUp.h"
#include "FakeUserInteraction.h"
#include "RecoveryJournalReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

#ifdef QUILLET_RANDOM_USER_SANITIZED
constexpr std::uint64_t DefaultRuns = 40;
#else
constexpr std::uint64_t DefaultRuns = 250;
#endif
// The kill comes once the child has reported a random number of lists, up
// to this many, a random part of a millisecond to KillDelayMs later; or,
// when the lists do not come, MaxWaitMs after it was ready.
constexpr int MostReports = 30;
constexpr int KillDelayMs = 20;
constexpr int MaxWaitMs = 3000;

std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RecoveredList listOf(const CQuilletView &view)
{
    const CodeList &list = view.codeList();
    // The reports leave the encoding out, as a journal of old did.
    return RecoveredList{list.name, list.author, list.filePath, view.isModified(), list.records(), std::string()};
}

struct Figures
{
    std::uint64_t kills = 0;
    std::uint64_t restoredLast = 0;
    std::uint64_t restoredBefore = 0;
    std::uint64_t nothingToRestore = 0;
    std::uint64_t reports = 0;
};

class JournalCrashRun
{
public:
    explicit JournalCrashRun(std::uint64_t seed) : m_seed(seed)
    {
        m_data = m_folder.filePath(QStringLiteral("data")).toStdString();
        m_temporary = m_folder.filePath(QStringLiteral("tmp")).toStdString();
        m_report = m_folder.filePath(QStringLiteral("report")).toStdString();
        m_log = m_folder.filePath(QStringLiteral("child.log")).toStdString();
        QDir().mkpath(QString::fromStdString(m_temporary));
    }

    // The child and the restoring editor keep their journals in this run's
    // data folder.
    std::string recoveryFolder() const { return m_data + "/recovery"; }

    // Starts the child, lets it work until a random moment and kills it.
    // Returns an error, or "".
    std::string runAndKill()
    {
        const std::string seedText = std::to_string(m_seed);
        std::vector<std::string> environment = {"XDG_DATA_HOME=" + m_data,
                                                std::string(RecoveryStartUp::FolderVariable) + "=" + recoveryFolder(),
                                                "TMPDIR=" + m_temporary, "QT_QPA_PLATFORM=offscreen"};
        for (char **entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const auto named = [&text](const std::string &name) { return text.rfind(name + "=", 0) == 0; };
            if (!named("XDG_DATA_HOME") && !named(RecoveryStartUp::FolderVariable) && !named("TMPDIR")
                && !named("QT_QPA_PLATFORM"))
                environment.push_back(text);
        }
        std::vector<char *> envp;
        for (std::string &text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string program = QUILLET_CRASH_CHILD;
        std::vector<char *> argv = {program.data(), const_cast<char *>(seedText.c_str()), m_report.data(), nullptr};
        // The child's output (the offscreen platform's notes) goes to a log.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return "cannot start the child";

        std::mt19937_64 random(m_seed);
        const std::size_t reports = std::uniform_int_distribution<std::size_t>(1, MostReports)(random);
        const int delayMicroseconds = std::uniform_int_distribution<int>(0, 1000 * KillDelayMs)(random);
        const auto ready = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::optional<std::chrono::steady_clock::time_point> waitEnd;
        int status = 0;
        for (;;) {
            if (waitpid(child, &status, WNOHANG) == child)
                return "the child ended by itself (status " + std::to_string(status) + "); its output:\n"
                    + fileBytes(m_log);
            const std::size_t reported = readCrashReport(fileBytes(m_report)).size();
            const auto now = std::chrono::steady_clock::now();
            if (reported >= 1 && !waitEnd)
                waitEnd = now + std::chrono::milliseconds(MaxWaitMs);
            if (reported >= reports || (waitEnd && now > *waitEnd))
                break;
            if (now > ready) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return "the child was not ready in time";
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return "the child ended by itself (status " + std::to_string(status) + ") before the kill";
        return {};
    }

    // Starts the editor again, answering Yes to the restore question, and
    // compares what it shows with the child's reports.
    std::string restoreAndCompare(Figures &figures)
    {
        const std::vector<RecoveredList> reported = readCrashReport(fileBytes(m_report));
        if (reported.empty())
            return "the child reported nothing";
        figures.reports += reported.size();
        const RecoveredList &last = reported.back();
        const RecoveredList *before = reported.size() > 1 ? &reported[reported.size() - 2] : nullptr;

        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_data));
        qputenv(RecoveryStartUp::FolderVariable, QByteArray::fromStdString(recoveryFolder()));
        FakeUserInteraction ui;
        ui.answers.push_back(UserInteraction::Answer::Yes);
        CQuilletApp app(&ui);
        app.InitInstance({QStringLiteral("quillet")});
        if (!ui.messages.empty())
            return "a message at start-up: " + ui.messages.front().text.toStdString();
        if (ui.questions.isEmpty()) {
            // No journal: the list was not modified.
            if (!last.modified) {
                ++figures.nothingToRestore;
                return {};
            }
            if (before && !before->modified) {
                ++figures.nothingToRestore;
                return {};
            }
            return "nothing was offered, but the last list reported was modified";
        }
        const RecoveredList restored = listOf(*app.mainFrame()->view());
        if (last.modified && restored == last) {
            ++figures.restoredLast;
            return {};
        }
        if (before && before->modified && restored == *before) {
            ++figures.restoredBefore;
            return {};
        }
        std::ostringstream out;
        out << "the restored list (" << restored.codes.size() << " codes, name \"" << restored.name
            << "\") is neither of the last two reported (" << last.codes.size() << " codes, name \"" << last.name
            << "\", modified " << last.modified << ")";
        return out.str();
    }

private:
    std::uint64_t m_seed;
    QTemporaryDir m_folder;
    std::string m_data;
    std::string m_temporary;
    std::string m_report;
    std::string m_log;
};

TEST(JournalCrash, AKilledEditorRestoresTheLastCommittedList)
{
    const std::uint64_t runs = environmentNumber("QUILLET_CRASH_RUNS", DefaultRuns);
    if (runs == 0)
        GTEST_SKIP() << "QUILLET_CRASH_RUNS=0: no editor is killed, nothing is checked";
    const std::uint64_t firstSeed = environmentNumber("QUILLET_CRASH_SEED", 1);
    Figures figures;
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t run = 0; run < runs && failures < 5; ++run) {
        const std::uint64_t seed = firstSeed + run;
        JournalCrashRun crash(seed);
        std::string error = crash.runAndKill();
        if (error.empty()) {
            ++figures.kills;
            error = crash.restoreAndCompare(figures);
        }
        if (!error.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << " (QUILLET_CRASH_SEED=" << seed << " QUILLET_CRASH_RUNS=1): " << error;
        }
    }
    // A run that ends without a kill checks nothing.
    EXPECT_GT(figures.kills, 0u) << "no editor was killed";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "crash test: " << figures.kills << " kills in " << seconds << " s; restored the last list "
              << figures.restoredLast << " times, the one before " << figures.restoredBefore
              << " times; nothing to restore " << figures.nothingToRestore << " times; " << figures.reports
              << " lists reported\n";
}

}
