// Start-up with recovery journals left by editors that did not close
// normally, and the journal of the running editor: the question, Yes and No,
// a file named on the command line, journals that cannot be restored, and
// the journal's end with Save, New, Open and a normal close.
#include "QtPrinters.h"
#include "FailingFileCall.h"
#include "CGridCtrl.h"
#include "CMainFrame.h"
#include "CQuilletApp.h"
#include "CQuilletView.h"
#include "CodeList.h"
#include "CommandIds.h"
#include "CrfWriter.h"
#include "FileCalls.h"
#include "FakeUserInteraction.h"
#include "RecoveryJournalFollower.h"
#include "TextCodec.h"
#include "RecoveryJournalFormat.h"
#include "RecoveryJournalReader.h"
#include "RecoveryJournalWriter.h"
#include "RecoveryStartUp.h"
#include "TextCodec.h"
#include "TreeNode.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#ifndef _WIN32
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using Answer = UserInteraction::Answer;

std::string bytesOf(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// A list with what a ".crf" file could not keep: blanks, a comma, quotes and
// a repeated code with defaults of its own.
CodeList unsavedList(const std::string &filePath)
{
    CodeList list;
    list.name = "Survey, \"north\"";
    list.author = "field crew";
    list.filePath = filePath;
    list.appendCode(" K1 ", "12");
    list.appendCode("K,2", "");
    list.setDefault(" K1 ", 3, "  kerb, left ");
    CodeData repeated = list.recordAt(0);
    repeated.Default5 = "second's own";
    list.appendRecord(repeated);
    return list;
}

class RecoveryStartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        qputenv(RecoveryStartUp::FolderVariable, QFile::encodeName(data.filePath(QStringLiteral("recovery"))));
        QCoreApplication::setApplicationName(CQuilletApp::ApplicationName);
        QCoreApplication::setOrganizationName(CQuilletApp::OrganizationName);
        folder = RecoveryStartUp::journalFolder();
        ASSERT_TRUE(folder.startsWith(data.path()));
        QDir().mkpath(folder);
        commandLineFile = files.filePath(QStringLiteral("named.crf"));
        CodeList named;
        named.name = "Named";
        named.appendCode("N", "1");
        QFile file(commandLineFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(writeCrf(named)));
    }

    // A journal left by an editor that is gone, written `age` seconds ago.
    QString leaveJournal(const QString &name, const CodeList &list, int age = 0)
    {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".journal");
        {
            RecoveryJournalWriter writer(bytesOf(path));
            EXPECT_FALSE(writer.writeSnapshot(list, true));
            // The first record removed, as the editor records it: the
            // removal, then the copies of its code, which may have taken its
            // values.
            CodeList after = list;
            after.removeCode(0);
            writer.writeRemove(0);
            for (std::size_t i = 0; i < after.count(); ++i) {
                if (after.recordAt(i).Code == list.recordAt(0).Code)
                    writer.writeUpdate(i, after.recordAt(i));
            }
        }
        // Closed first: Windows refuses to date a file another handle writes.
        ageFile(path, age);
        return path;
    }

    QString leaveBytes(const QString &name, const std::string &bytes)
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(bytes));
        return path;
    }

    static void ageFile(const QString &path, int seconds)
    {
        const auto file = std::filesystem::path(bytesOf(path));
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::seconds(seconds));
    }

    QStringList folderFiles() const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    void start(const QStringList &arguments = {QStringLiteral("quillet")})
    {
        app = std::make_unique<CQuilletApp>(&ui);
        app->InitInstance(arguments);
    }

    CQuilletView &view() const { return *app->mainFrame()->view(); }
    void trigger(int command) const { app->mainFrame()->commandAction(command)->trigger(); }
    QString ownJournal() const { return app->journal()->journalPath(); }

    QTemporaryDir data;
    QTemporaryDir files;
    QString folder;
    QString commandLineFile;
    FakeUserInteraction ui;
    std::unique_ptr<CQuilletApp> app;
};

TEST_F(RecoveryStartUpTest, YesRestoresTheListModifiedWithItsPathAndTheNamedFileWaits)
{
    const std::string savedPath = bytesOf(files.filePath(QStringLiteral("survey.crf")));
    CodeList list = unsavedList(savedPath);
    const QString journal = leaveJournal(QStringLiteral("left"), list);
    list.removeCode(0);
    ui.answers.push_back(Answer::Yes);
    start({QStringLiteral("quillet"), commandLineFile});

    EXPECT_EQ(ui.questions, QStringList{"Quillet was closed without saving changes to survey.crf. Restore them?"});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(view().codeList().records(), list.records());
    EXPECT_EQ(view().codeList().name, list.name);
    EXPECT_EQ(view().codeList().author, list.author);
    EXPECT_EQ(view().codeList().filePath, savedPath);
    EXPECT_TRUE(view().isModified());
    // The tree and the table show it.
    QTreeView &tree = *view().tree();
    ASSERT_EQ(TreeNode::topLevelCount(tree), 1);
    EXPECT_EQ(TreeNode::topLevel(tree, 0)->text(0), QStringLiteral("Survey, \"north\""));
    EXPECT_EQ(TreeNode::topLevel(tree, 0)->childCount(), 2);
    EXPECT_EQ(view().grid()->cellText(1, 1), "K,2");
    EXPECT_EQ(view().grid()->cellText(2, 1), " K1 ");
    EXPECT_EQ(view().grid()->cellText(2, 2), "12");

    // The journal it came from is gone; the editor's own holds the list.
    EXPECT_FALSE(QFileInfo::exists(journal));
    const RecoveryJournalReading own = readRecoveryJournalFile(bytesOf(ownJournal()));
    EXPECT_EQ(own.list.codes, list.records());

    // Save writes where the list was to be saved, and the journal goes.
    trigger(CommandId::FileSave);
    EXPECT_EQ(ui.saveChooserShown, 0);
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(savedPath))));
    EXPECT_FALSE(QFileInfo::exists(ownJournal()));
}

TEST_F(RecoveryStartUpTest, NoSetsTheJournalAsideAndOpensTheNamedFile)
{
    const QString journal = leaveJournal(QStringLiteral("left"), unsavedList(""));
    ui.answers.push_back(Answer::No);
    start({QStringLiteral("quillet"), commandLineFile});

    EXPECT_EQ(ui.questions,
              QStringList{"Quillet was closed without saving changes to Survey, \"north\". Restore them?"});
    EXPECT_EQ(view().codeList().name, "Named");
    EXPECT_FALSE(view().isModified());
    EXPECT_EQ(folderFiles(), QStringList{"left.journal.declined"});
    app.reset();
    // The next start asks nothing.
    start();
    EXPECT_EQ(ui.questions.size(), 1);
}

TEST_F(RecoveryStartUpTest, AListWhoseFileIsGoneIsRestoredAndSaveSaysWhatItAlwaysSays)
{
    const std::string gonePath = bytesOf(files.filePath(QStringLiteral("gone/folder/list.crf")));
    leaveJournal(QStringLiteral("left"), unsavedList(gonePath));
    ui.answers.push_back(Answer::Yes);
    start();
    EXPECT_EQ(view().codeList().filePath, gonePath);

    trigger(CommandId::FileSave);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Save File False!"});
    EXPECT_EQ(ui.saveChooserShown, 0);
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(view().isModified());
    EXPECT_TRUE(QFileInfo::exists(ownJournal()));
}

TEST_F(RecoveryStartUpTest, OfTheJournalsLeftTheNewestIsOfferedAndTheOthersWait)
{
    CodeList older = unsavedList("");
    older.name = "older";
    CodeList newer = unsavedList("");
    newer.name = "newer";
    leaveJournal(QStringLiteral("a"), older, 60);
    leaveJournal(QStringLiteral("b"), newer, 10);
    ui.answers.push_back(Answer::No);
    start();
    EXPECT_EQ(ui.questions, QStringList{"Quillet was closed without saving changes to newer. Restore them?"});
    EXPECT_EQ(folderFiles(), (QStringList{"a.journal", "b.journal.declined"}));

    app.reset();
    ui.answers.push_back(Answer::Yes);
    start();
    EXPECT_EQ(ui.questions.last(), "Quillet was closed without saving changes to older. Restore them?");
    EXPECT_EQ(view().codeList().name, "older");
}

TEST_F(RecoveryStartUpTest, TheJournalOfARunningEditorIsNotOffered)
{
    const QString journal = leaveJournal(QStringLiteral("running"), unsavedList(""));
    QLockFile lock(journal + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.tryLock(0));
    start();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(journal));
}

TEST_F(RecoveryStartUpTest, AJournalHoldingATextNoFileCanCarryIsSetAsideNotOffered)
{
    CodeList list;
    list.name = "Forged";
    list.appendCode("B", "1");  // the journal removes the first code again
    list.appendCode("OAK\r\n", "2");
    leaveJournal(QStringLiteral("forged"), list);
    start({QStringLiteral("quillet"), commandLineFile});
    const QString aside = QDir::toNativeSeparators(folder + QStringLiteral("/forged.journal.unreadable"));
    EXPECT_EQ(ui.messageTexts(), QStringList{"A recovery journal cannot be restored: A code list file cannot hold a "
                                             "line break! It was set aside as " + aside + "."});
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(folderFiles(), QStringList{"forged.journal.unreadable"});
    EXPECT_EQ(view().codeList().name, "Named");
}

TEST_F(RecoveryStartUpTest, ARestoredListKeepsTheEncodingItsJournalNames)
{
    // Texts that are valid UTF-8, in a Windows-1252 list ("Ã¼").
    CodeList list;
    list.name = "Office";
    list.appendCode("Gone", "1");
    list.appendCode("\xC3\xBC", "2");
    const QString path = folder + QStringLiteral("/office.journal");
    {
        RecoveryJournalWriter writer(bytesOf(path));
        ASSERT_FALSE(writer.writeSnapshot(list, true, "Windows-1252"));
    }
    ui.answers.push_back(Answer::Yes);
    start();
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(view().codeList().count(), 2u);
    EXPECT_EQ(view().editedList().encoding(), ListEncoding(1252));
    EXPECT_EQ(TextCodec::toScreen(view().codeList().recordAt(1).Code), QStringLiteral("\u00C3\u00BC"));
    // The editor's own journal names it in turn.
    EXPECT_EQ(readRecoveryJournalFile(bytesOf(ownJournal())).list.encoding, "Windows-1252");
}

TEST_F(RecoveryStartUpTest, AJournalThatCannotBeReadIsSetAsideWithAMessageSayingWhere)
{
    leaveBytes(QStringLiteral("broken.journal"), "not a journal at all");
    start({QStringLiteral("quillet"), commandLineFile});
    const QString aside = QDir::toNativeSeparators(folder + QStringLiteral("/broken.journal.unreadable"));
    EXPECT_EQ(ui.messageTexts(), QStringList{"A recovery journal cannot be read. It was set aside as " + aside + "."});
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(folderFiles(), QStringList{"broken.journal.unreadable"});
    EXPECT_EQ(view().codeList().name, "Named");
}

TEST_F(RecoveryStartUpTest, AJournalOfAnotherVersionIsRefusedAndLeftInPlace)
{
    std::string bytes = RecoveryJournalFormat::header(7);
    RecoveryJournalFormat::appendSnapshot(bytes, unsavedList(""), true);
    const QString journal = leaveBytes(QStringLiteral("future.journal"), bytes);
    start();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"The recovery journal " + QDir::toNativeSeparators(journal)
                          + " was written by another version of Quillet (journal format 7) and cannot be restored "
                            "by this one. It is left in place."});
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(folderFiles(), QStringList{"future.journal"});
}

TEST_F(RecoveryStartUpTest, ANormalStartEditingAndCloseLeaveNoJournal)
{
    start();
    EXPECT_TRUE(ui.questions.isEmpty());
    ui.newNames.push_back({true, "list", "me"});
    trigger(CommandId::FileNew);
    ui.renames.push_back({true, "renamed"});
    trigger(CommandId::CodeName);
    EXPECT_TRUE(QFileInfo::exists(ownJournal()));

    // Closed, its changes not saved.
    ui.answers.push_back(Answer::No);
    EXPECT_TRUE(app->mainFrame()->close());
    EXPECT_FALSE(QFileInfo::exists(ownJournal()));
    app.reset();
    EXPECT_EQ(folderFiles(), QStringList());
}

TEST_F(RecoveryStartUpTest, AJournalThatCannotBeWrittenIsToldOnceAndEditingGoesOn)
{
    // A file where the folder of journals would be.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    start();
    ui.newNames.push_back({true, "list", "me"});
    trigger(CommandId::FileNew);
    for (const char *name : {"one", "two"}) {
        ui.renames.push_back({true, name});
        trigger(CommandId::CodeName);
    }
    ui.savePaths.push_back(files.filePath(QStringLiteral("saved.crf")));
    trigger(CommandId::FileSave);
    ui.renames.push_back({true, "three"});
    trigger(CommandId::CodeName);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Unsaved changes cannot be protected against a crash"));
    EXPECT_EQ(view().codeList().name, "three");
    EXPECT_TRUE(view().isModified());
}

// A list saved while the folder of journals could not be changed: its
// journal stays, marked, and the next start neither offers nor keeps it.
TEST_F(RecoveryStartUpTest, TheJournalOfASavedListIsNeverOffered)
{
    start();
    ui.newNames.push_back({true, "list", "me"});
    trigger(CommandId::FileNew);
    ui.renames.push_back({true, "renamed"});
    trigger(CommandId::CodeName);
    const QString journal = ownJournal();
    ASSERT_TRUE(QFileInfo::exists(journal));
    FileCalls folderReadOnly;
    folderReadOnly.remove = failingFileCall(EACCES);
    app->journal()->writer().setFileCalls(folderReadOnly);

    ui.savePaths.push_back(files.filePath(QStringLiteral("saved.crf")));
    trigger(CommandId::FileSave);
    ASSERT_FALSE(view().isModified());
    ASSERT_TRUE(QFileInfo::exists(journal)) << "the folder could not be changed";
    app.reset();

    start();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(view().codeList().count(), 0u);
    EXPECT_EQ(folderFiles(), QStringList());
}

// A journal that can neither be removed nor marked says so.
TEST_F(RecoveryStartUpTest, AJournalLeftBehindUnmarkedIsToldOnce)
{
    start();
    ui.newNames.push_back({true, "list", "me"});
    trigger(CommandId::FileNew);
    ui.renames.push_back({true, "renamed"});
    trigger(CommandId::CodeName);
    FileCalls stuck;
    stuck.remove = failingFileCall(EACCES);
    stuck.write = failingFileCall(ENOSPC);
    app->journal()->writer().setFileCalls(stuck);

    ui.savePaths.push_back(files.filePath(QStringLiteral("saved.crf")));
    trigger(CommandId::FileSave);
    ASSERT_FALSE(view().isModified());
    // The file path, recorded before the list is no longer modified, could
    // not be written either: that is told as a journal that cannot be
    // written. Then the journal is left behind, and that is told too.
    const QStringList texts = ui.messageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts[0].startsWith("Unsaved changes cannot be protected against a crash"));
    EXPECT_TRUE(texts[1].startsWith("The recovery journal is not needed any more but cannot be removed (cannot remove "))
        << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith("The next start of Quillet may offer to restore it."));
}

#ifndef _WIN32
// The bytes QLockFile writes into a lock for this process: its process id
// on the first line, then its name and the computer's.
QByteArray ownLockBytes(const QString &scratch)
{
    QLockFile lock(scratch);
    EXPECT_TRUE(lock.tryLock(0));
    QFile file(scratch);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    lock.unlock();
    return bytes;
}

// A lock file as an editor of process `pid` wrote it, `age` seconds ago,
// that no process holds open: left by an editor that was killed.
void forgeLock(const QString &path, const QByteArray &ownBytes, qint64 pid, int age)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid) + ownBytes.mid(ownBytes.indexOf('\n')));
    file.close();
    const auto written = std::filesystem::path(bytesOf(path));
    std::filesystem::last_write_time(written, std::filesystem::last_write_time(written) - std::chrono::seconds(age));
}

// A process of this program's name that runs until it is killed: what the
// system might have started under a dead editor's process id.
class SleepingChild
{
public:
    SleepingChild()
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            for (;;)
                ::pause();
        }
    }
    ~SleepingChild()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// The process id of a process that has ended.
qint64 endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Process ids are handed out again: a lock naming this editor, or a process
// that started after the lock was written, is of an editor that is gone,
// whatever runs under that id now.
TEST_F(RecoveryStartUpTest, ALockNamingAProcessIdHandedOutAgainIsTakenOver)
{
    const QByteArray own = ownLockBytes(data.filePath(QStringLiteral("scratch.lock")));
    const SleepingChild child;
    struct Case
    {
        const char *what;
        qint64 pid;
        int age;
        bool offered;
    };
    const Case cases[] = {
        {"this editor's own process id", QCoreApplication::applicationPid(), 0, true},
        {"a process started after the lock was written", child.pid(), 3600, true},
        {"a process that ended", endedProcessId(), 0, true},
        // The control: a process of this name that may well have written it.
        {"a process running since before the lock was written", child.pid(), 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ui.questions.clear();
        const QString journal = leaveJournal(QStringLiteral("left"), unsavedList(""));
        forgeLock(journal + QStringLiteral(".lock"), own, c.pid, c.age);
        ui.answers.push_back(Answer::No);

        start();

        EXPECT_EQ(ui.questions.size(), c.offered ? 1 : 0);
        const QStringList expected = c.offered ? QStringList{"left.journal.declined"}
                                               : QStringList{"left.journal", "left.journal.lock"};
        EXPECT_EQ(folderFiles(), expected);
        app.reset();
        ui.answers.clear();
    }
}

// Editors ended by a signal leave their locks; the locks of editors that
// are gone go at the next start, a running editor's stays.
TEST_F(RecoveryStartUpTest, LocksLeftByEditorsThatAreGoneAreRemoved)
{
    const QByteArray own = ownLockBytes(data.filePath(QStringLiteral("scratch.lock")));
    forgeLock(folder + QStringLiteral("/ended.journal.lock"), own, endedProcessId(), 0);
    forgeLock(folder + QStringLiteral("/reused.journal.lock"), own, QCoreApplication::applicationPid(), 0);
    QLockFile running(folder + QStringLiteral("/running.journal.lock"));
    ASSERT_TRUE(running.tryLock(0));
    // A journal waiting for a restore keeps its lock until it is offered.
    const QString waiting = leaveJournal(QStringLiteral("waiting"), unsavedList(""));
    QLockFile waitingLock(waiting + QStringLiteral(".lock"));
    ASSERT_TRUE(waitingLock.tryLock(0));

    start();

    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(folderFiles(), (QStringList{"running.journal.lock", "waiting.journal", "waiting.journal.lock"}));
}

#endif

}
