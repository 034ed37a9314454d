// The randomized user: sequences of random user actions on the real editor
// in its main window, each started by File New or by opening a fixture,
// with the editor's invariants (InvariantChecker.h) checked after every
// action; and every failing sequence kept in replays/, replayed.
//
// QUILLET_RANDOM_USER_SEED    the seed (default 1)
// QUILLET_RANDOM_USER_RUNS    the number of sequences (default: about a
//                             minute's worth, less in the sanitizer build)
// QUILLET_RANDOM_USER_REPLAY  a sequence file to replay (and shrink on
//                             failure) instead of the random sequences
// QUILLET_RANDOM_USER_OUT     the folder for the file of a failing sequence
//                             (default: the current folder)

#include "EnvironmentNumber.h"
#include "SequenceRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

#ifdef QUILLET_RANDOM_USER_SANITIZED
constexpr std::uint64_t DefaultRuns = 150;
#else
constexpr std::uint64_t DefaultRuns = 300;
#endif
constexpr std::uint64_t DefaultSeed = 1;

const QString Fixtures = QStringLiteral(QUILLET_RANDOM_USER_DIR "/fixtures");
const std::filesystem::path Replays = QUILLET_RANDOM_USER_DIR "/replays";

// Keeps the output to what matters: the offscreen platform's notes on what
// it cannot do for menus, and QTest's on clicks that no widget takes (the
// empty areas), are dropped while sequences run.
class QuietMessages
{
public:
    QuietMessages() { s_previous = qInstallMessageHandler(&QuietMessages::handle); }
    ~QuietMessages() { qInstallMessageHandler(s_previous); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        static const char *const noise[] = {"This plugin does not support", "not accepted by receiving widget"};
        if (type == QtWarningMsg || type == QtDebugMsg) {
            for (const char *text : noise) {
                if (message.contains(QLatin1String(text)))
                    return;
            }
        }
        s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
};

std::string readText(const std::filesystem::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Shrinks a failed sequence, writes it to a file and fails the test with
// the seed, the failure and the shrunk sequence.
void reportFailure(SequenceRunner &runner, const SequenceOutcome &outcome, const std::string &origin,
                   const std::string &fileStem)
{
    std::string text = "# " + origin + "\n# " + outcome.description() + "\n";
    if (outcome.malformed.empty()) {
        const SequenceOutcome again = runner.replay(outcome.performed);
        if (!again.violation || again.violation->kind() != outcome.violation->kind()) {
            text += "# (the replay of the whole sequence did not show the same violation: "
                + again.description() + ")\n" + sequenceToText(outcome.performed);
        } else {
            const UserSequence shrunk = runner.shrink(outcome);
            const SequenceOutcome last = runner.replay(shrunk);
            text += "# shrunk from " + std::to_string(outcome.failingAction + 1) + " to "
                + std::to_string(shrunk.size()) + " actions: " + last.description() + "\n" + sequenceToText(shrunk);
        }
    }
    const char *out = std::getenv("QUILLET_RANDOM_USER_OUT");
    const QDir folder(QString::fromLocal8Bit(out && *out ? out : "."));
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.absoluteFilePath(
        QString::fromStdString(fileStem + ".txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.data(), qint64(text.size()));
    ADD_FAILURE() << text << "\nWritten to " << path.toStdString()
                  << "; keep it as tests/randomuser/replays/<what it shows>.txt so that the suite replays it.";
}

TEST(RandomUser, SequencesOfUserActionsKeepTheEditorsInvariants)
{
    installCrashReport();
    const QuietMessages quiet;
    SequenceRunner runner(Fixtures);
    QElapsedTimer timer;
    timer.start();

    if (const char *replay = std::getenv("QUILLET_RANDOM_USER_REPLAY"); replay && *replay) {
        std::string error;
        const std::optional<UserSequence> sequence = parseUserSequence(readText(replay), error);
        ASSERT_TRUE(sequence) << replay << ": " << error;
        const SequenceOutcome outcome = runner.replay(*sequence);
        if (outcome.failed())
            reportFailure(runner, outcome, std::string("replay of ") + replay, "random-user-replay-failure");
        std::cout << "random user: replayed " << sequence->size() << " actions of " << replay << "\n";
        return;
    }

    const std::uint64_t seed = environmentNumber("QUILLET_RANDOM_USER_SEED", DefaultSeed);
    const std::uint64_t runs = environmentNumber("QUILLET_RANDOM_USER_RUNS", DefaultRuns);
    // Every kind of violation is shrunk and reported once; the sequences go
    // on, so that a long run finds what else there is.
    std::set<std::string> reported;
    std::uint64_t failed = 0;
    std::size_t actions = 0;
    for (std::uint64_t index = 0; index < runs; ++index) {
        const SequenceOutcome outcome = runner.random(seed, index);
        actions += outcome.performed.size();
        if (!outcome.failed())
            continue;
        ++failed;
        const std::string kind = outcome.violation ? outcome.violation->kind() : outcome.malformed;
        if (!reported.insert(kind).second)
            continue;
        const std::string where = "seed " + std::to_string(seed) + ", sequence " + std::to_string(index);
        reportFailure(runner, outcome, "random user, " + where,
                      "random-user-failure-" + std::to_string(seed) + "-" + std::to_string(index));
    }
    std::cout << "random user: seed " << seed << ", " << runs << " sequences (" << failed << " failed), "
              << actions << " actions, " << timer.elapsed() / 1000.0 << " s; met:";
    for (const auto &[event, count] : runner.events())
        std::cout << " " << event << " " << count << ",";
    std::cout << "\n";
}

// --- the sequences kept in replays/ ---------------------------------------------

std::vector<std::string> keptSequences()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(Replays, error)) {
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class KeptSequence : public ::testing::TestWithParam<std::string>
{
};

TEST_P(KeptSequence, ReplaysWithoutBreakingAnInvariant)
{
    const std::filesystem::path path = Replays / (GetParam() + ".txt");
    std::string error;
    const std::optional<UserSequence> sequence = parseUserSequence(readText(path), error);
    ASSERT_TRUE(sequence) << path << ": " << error;
    ASSERT_FALSE(sequence->empty()) << path;
    const QuietMessages quiet;
    SequenceRunner runner(Fixtures);
    const SequenceOutcome outcome = runner.replay(*sequence);
    EXPECT_FALSE(outcome.failed()) << path.string() << ": " << outcome.description();
    EXPECT_EQ(outcome.performed.size(), sequence->size()) << "not every action was performed";
}

INSTANTIATE_TEST_SUITE_P(RandomUser, KeptSequence, ::testing::ValuesIn(keptSequences()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptSequence);

}
