// quillet --help and --version answer and end; they never start the editor.
#include "InformationRequest.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One command line, the program's name first as in argv, and the beginning of the answer it should
// get.
struct RequestCase
{
    std::vector<std::string> arguments;
    std::string answerStart;  // empty: the editor starts
};

TEST(InformationRequest, HelpAndVersionAnswerOtherArgumentsStartTheEditor)
{
    const std::string version = "quillet " QUILLET_VERSION "\n";
    const std::vector<RequestCase> cases = {
        {{"quillet", "--help"}, "Usage: quillet [FILE.crf]\n"},
        {{"quillet", "-h"}, "Usage: quillet [FILE.crf]\n"},
        {{"quillet", "list.crf", "--help"}, "Usage: quillet [FILE.crf]\n"},
        {{"quillet", "--version"}, version},
        {{"quillet"}, ""},
        {{"quillet", "list.crf"}, ""},
        {{"quillet", "-platform", "offscreen", "list.crf"}, ""},
        {{"--help"}, ""},  // the program's own name is no request
    };
    for (const RequestCase &c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::ostringstream out;
        std::ostringstream err;
        const std::optional<int> status = answerInformationRequest(c.arguments, out, err);
        // The status tells the two outcomes apart: it has a value when a request was answered, and
        // none when the editor is to start.
        EXPECT_EQ(status.has_value(), !c.answerStart.empty());
        // A missing status counts as 0 here, so this line checks only the answered requests for
        // success.
        EXPECT_EQ(status.value_or(0), 0);
        EXPECT_TRUE(out.str().starts_with(c.answerStart)) << out.str();
        EXPECT_EQ(err.str(), "");
    }
    // The table compares just the first line of the help; here the rest is searched for the
    // options and the file argument, leaving the wording free.
    std::ostringstream out;
    std::ostringstream err;
    answerInformationRequest({"quillet", "--help"}, out, err);
    for (const char *part : {"--help", "--version", "FILE.crf", "-platform"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
}

TEST(InformationRequest, AnswerThatCannotBeWrittenIsAFailure)
{
    std::ostringstream out;
    // With badbit set, the stream refuses whatever is written to it, as a closed or full standard
    // output would.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    // The failure shows in the exit status 1 and in a message on the error stream, which still
    // works.
    EXPECT_EQ(answerInformationRequest({"quillet", "--version"}, out, err), 1);
    EXPECT_EQ(err.str(), "standard output: cannot be written\n");
}

// The built editor, with no display at all: it answers and ends at once.
TEST(InformationRequest, TheBuiltEditorAnswersWithoutStarting)
{
    // Runs the real program, which also covers the way from main() to the answer.
    for (const char *option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform such as offscreen, set for the test run, would let the editor start without a
        // display, so the child must not inherit it.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(QUILLET_PROGRAM), {QString::fromLatin1(option)});
        ASSERT_TRUE(editor.waitForStarted(30000));
        // The result is kept so that a hanging editor can be killed before the assertion leaves
        // the test.
        const bool ended = editor.waitForFinished(30000);
        if (!ended)
            editor.kill();
        ASSERT_TRUE(ended) << "the editor started instead of answering";
        // A crash is told from a normal end here; the exit code means something only after a
        // normal end.
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0);
        // Windows ends a console program's lines with CR LF.
        const QByteArray answer = editor.readAllStandardOutput().replace("\r\n", "\n");
        EXPECT_TRUE(std::string(option) == "--help" ? answer.startsWith("Usage: quillet [FILE.crf]\n")
                                                    : answer == "quillet " QUILLET_VERSION "\n")
            << answer.toStdString();
    }
}

} // namespace
