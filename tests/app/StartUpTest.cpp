// Start-up of the application, with and without a file on the command line.
#include "QtPrinters.h"
#include "CGridCtrl.h"
#include "CMainFrame.h"
#include "CQuilletApp.h"
#include "CQuilletView.h"
#include "CodeList.h"
#include "CommandIds.h"
#include "CrfWriter.h"
#include "FakeUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include "TreeNode.h"

#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Shared by the start without a file and the start whose file cannot be opened: both must leave
// list, tree and grid without data.
void expectEmptyEditor(const CQuilletView &view)
{
    EXPECT_EQ(view.codeList().count(), 0u);
    EXPECT_EQ(view.codeList().name, "");
    EXPECT_EQ(view.codeList().filePath, "");
    EXPECT_EQ(TreeNode::topLevelCount(*view.tree()), 0);
    EXPECT_LE(view.grid()->rowCount(), 1);  // at most a header row, no data
}

TEST(StartUp, WithoutAFileShowsTheEmptyWindowAndNoDialog)
{
    // Declared before the application, here and in the tests below, so it is destroyed after it:
    // the application is given its address and must not outlive it.
    FakeUserInteraction ui;
    CQuilletApp app(&ui);
    app.InitInstance({"quillet"});

    EXPECT_EQ(QApplication::applicationName(), "Quillet");
    EXPECT_EQ(QApplication::organizationName(), "Local AppWizard-Generated Applications");
    ASSERT_NE(app.mainFrame(), nullptr);
    EXPECT_NE(app.document(), nullptr);
    EXPECT_TRUE(app.mainFrame()->isVisible());
    EXPECT_EQ(app.mainFrame()->windowTitle(), "Velmora Quillet");
    expectEmptyEditor(*app.mainFrame()->view());
    EXPECT_TRUE(ui.messages.empty());
    // Each counter only counts upwards from zero, so a sum of 0 means that none of the three
    // dialogs was shown.
    EXPECT_EQ(ui.newNameDialogShown + ui.openChooserShown + ui.saveChooserShown, 0);
}

TEST(StartUp, AFileOnTheCommandLineIsOpenedAsFileOpenOpensIt)
{
    QTemporaryDir dir;
    CodeList list;
    list.name = "Roads";
    list.appendCode("A1", "12");
    list.appendCode("B2", "3");
    list.setDefault("B2", 4, "kerb");
    const std::string bytes = writeCrf(list);
    const QString path = dir.filePath("roads.crf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // QFile buffers what it writes, so the file has to be closed before InitInstance reads it, or
    // the application could find it empty or cut short.
    file.close();

    FakeUserInteraction ui;
    CQuilletApp app(&ui);
    app.InitInstance({"quillet", path});

    const CQuilletView &view = *app.mainFrame()->view();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(view.codeList().records(), list.records());
    EXPECT_EQ(view.codeList().name, "Roads");
    EXPECT_EQ(view.codeList().filePath, path.toStdString());
    // An assertion that ends the test, since the lines below dereference the first top-level node,
    // which would not exist in an empty tree.
    ASSERT_EQ(TreeNode::topLevelCount(*view.tree()), 1);
    EXPECT_EQ(TreeNode::topLevel(*view.tree(), 0)->text(0), "Roads");
    EXPECT_EQ(TreeNode::topLevel(*view.tree(), 0)->childCount(), 2);
    // Row 0 is the header, so the second record, B2, is in row 2; column 1 holds the code.
    EXPECT_EQ(view.grid()->cellText(2, 1), "B2");
    EXPECT_EQ(app.mainFrame()->windowTitle(), "Velmora Quillet");
}

TEST(StartUp, AFileThatCannotBeOpenedIsReportedAndTheWindowStaysEmpty)
{
    QTemporaryDir dir;
    FakeUserInteraction ui;
    CQuilletApp app(&ui);
    // The temporary folder is new and empty, so the named file surely does not exist.
    app.InitInstance({"quillet", dir.filePath("missing.crf")});

    // Ends the test unless there is exactly one message, because messages[0] is read next.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Open File False!");
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::None);
    EXPECT_TRUE(app.mainFrame()->isVisible());
    expectEmptyEditor(*app.mainFrame()->view());
}

TEST(StartUp, AboutIsShownByTheApplicationOverTheMainWindow)
{
    FakeUserInteraction ui;
    CQuilletApp app(&ui);
    app.InitInstance({"quillet"});
    app.mainFrame()->commandAction(CommandId::AppAbout)->trigger();
    EXPECT_EQ(ui.aboutShown, 1);
}

}
