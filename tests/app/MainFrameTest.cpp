// The main window: its frame, menus, command routing, taken keys and closing.
#include "QtPrinters.h"
#include "CGridCtrl.h"
#include "CMainFrame.h"
#include "CQuilletView.h"
#include "CommandIds.h"
#include "DialogUnits.h"
#include "EditorActions.h"
#include "FakeUserInteraction.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QClipboard>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include "TreeNode.h"

#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every taken key of the accelerator table.
const QKeyCombination takenKeys[] = {
    Qt::CTRL | Qt::Key_Z,  Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_X,
    Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert,
    Qt::CTRL | Qt::Key_V,  Qt::SHIFT | Qt::Key_Insert, QKeyCombination(Qt::Key_F6),
    Qt::SHIFT | Qt::Key_F6,
};

// Sends the keys to the given widget, not to the one with the focus, so a caller that wants the
// user's situation must pass the focus widget itself. Shortcuts of the window get their chance at
// the key, as with real typing.
void press(QWidget *widget, QKeyCombination keys)
{
    QTest::keyClick(widget, keys.key(), keys.keyboardModifiers());
}

// A shown and active main window whose dialogs are answered by a fake. Tests put the answers into
// the fake's queues before the command that asks, because the command runs to its end before it
// returns.
class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.view()->OnInitialUpdate();
        frame.show();
        // Many tests rely on QApplication::focusWidget(), which is null while no window of the
        // program is active. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    QAction *command(int id)
    {
        QAction *action = frame.commandAction(id);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
        // nothing. A null action is reported here and still returned.
        EXPECT_NE(action, nullptr) << id;
        return action;
    }

    // File New named "Roads": the code table with one empty row.
    void startCodeList()
    {
        ui.newNames.push_back({true, "Roads", "Ann"});
        frame.view()->OnFileNew();
        // Two rows are the header, row 0, and the empty row 1 in which the first code is typed.
        ASSERT_EQ(grid()->rowCount(), 2);
    }

    // Opens the cell editor on the code of row `row`.
    QLineEdit *editCode(int row)
    {
        // Column 1 holds the codes. The editor exists only while the cell is being edited, so the
        // pointer must not be kept past the end of the edit.
        grid()->editCell(row, 1);
        auto *editor = qobject_cast<QLineEdit *>(grid()->editor());
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // Types a code into the last row and commits it.
    void commitCode(const char *code)
    {
        // In a new list rowCount() is 2, so the code is typed into row 1 and becomes record 0:
        // table rows run one ahead of the list's indexes.
        const int row = grid()->rowCount() - 1;
        QLineEdit *editor = editCode(row);
        QTest::keyClicks(editor, code);
        // Ends the edit as leaving the cell would, without needing the focus to move.
        grid()->runEndEditStep();
        ASSERT_EQ(frame.view()->codeList().recordAt(frame.view()->codeList().count() - 1).Code, code);
    }

    CGridCtrl *grid() { return frame.view()->grid(); }

    // Declared before the frame, which is constructed with it: members are destroyed in reverse
    // order, so the fake outlives the window that uses it.
    FakeUserInteraction ui;
    CMainFrame frame{ui};
};

TEST_F(MainFrameTest, FixedTitleNoMinimizeMaximizeNoToolbarOrStatusBarAndSizedToTheForm)
{
    EXPECT_EQ(frame.windowTitle(), "Velmora Quillet");
    const Qt::WindowFlags flags = frame.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_NE(frame.minimumSize(), frame.maximumSize());  // the border still resizes

    EXPECT_TRUE(frame.findChildren<QToolBar *>().isEmpty());
    // Searching the children is needed here: QMainWindow::statusBar() would create a status bar if
    // there were none.
    EXPECT_TRUE(frame.findChildren<QStatusBar *>().isEmpty());
    EXPECT_EQ(frame.centralWidget(), frame.view());
    EXPECT_EQ(frame.view()->size(), DialogUnits::toPixels(QSize(411, 200)));
}

TEST_F(MainFrameTest, MenusHaveTheirItemsInOrderWithShortcutsAndCommandIds)
{
    struct Item
    {
        QString menu;
        QString text;
        QKeySequence keys;
        int id;
    };
    // The ids are written out as numbers and not taken from CommandId, so that a changed constant
    // fails the test.
    const std::vector<Item> expected = {
        {"&File", "&New", QKeySequence("Ctrl+N"), 57600},
        {"&File", "&Open...", QKeySequence("Ctrl+O"), 57601},
        {"&File", "&Save", QKeySequence("Ctrl+S"), 57603},
        {"&File", "Save &As...", {}, 57604},
        {"&File", "E&xit", {}, 57665},
        {"&Options", "CodeName", {}, 32773},
        {"&Help", "&About Quillet...", {}, 57664},
    };
    std::vector<Item> items;
    QStringList menus;
    // Flattens the menus into one list in the order shown, so that a missing, additional or moved
    // item shows up in the comparison below.
    for (QAction *menuAction : frame.menuBar()->actions()) {
        ASSERT_NE(menuAction->menu(), nullptr);
        menus << menuAction->text();
        for (QAction *action : menuAction->menu()->actions()) {
            EXPECT_FALSE(action->isSeparator());
            EXPECT_TRUE(action->isEnabled());
            items.push_back({menuAction->text(), action->text(), action->shortcut(), action->data().toInt()});
        }
    }
    EXPECT_EQ(menus, (QStringList{"&File", "&Options", "&Help"}));
    // An assertion, because the loop below uses the same index for both lists.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].menu, expected[i].menu) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].keys, expected[i].keys) << i;
        EXPECT_EQ(items[i].id, expected[i].id) << i;
    }
}

TEST_F(MainFrameTest, TheMenuBarUsesTheViewsActions)
{
    // One action per command: the menu bar's item is the action whose key
    // works in the window.
    using Command = EditorActions::Command;
    const std::pair<int, Command> shared[] = {
        {CommandId::FileNew, Command::New},       {CommandId::FileOpen, Command::Open},
        {CommandId::FileSave, Command::Save},     {CommandId::FileSaveAs, Command::SaveAs},
        {CommandId::CodeName, Command::CodeName},
    };
    // Compares the pointers: a second action with the same text and shortcut would not pass, and
    // its shortcut would be ambiguous in the window.
    for (const auto &[id, which] : shared)
        EXPECT_EQ(command(id), frame.view()->actions()->action(which)) << id;
}

TEST(MainFrame, MenuCommandsReachTheirHandlersAndTheTitleStays)
{
    // One menu command and the counter of the fake that shows it arrived. The last part reads that
    // counter after the command has run.
    struct Route
    {
        int id;
        const char *what;
        std::function<int(const FakeUserInteraction &)> count;
    };
    const Route routes[] = {
        {CommandId::FileNew, "new-name dialog", [](auto &ui) { return ui.newNameDialogShown; }},
        {CommandId::FileOpen, "open chooser", [](auto &ui) { return ui.openChooserShown; }},
        {CommandId::FileSave, "save chooser (no file yet)", [](auto &ui) { return ui.saveChooserShown; }},
        {CommandId::FileSaveAs, "save chooser", [](auto &ui) { return ui.saveChooserShown; }},
        {CommandId::CodeName, "rename dialog", [](auto &ui) { return ui.renameDialogShown; }},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.what);
        // A new fake and window for each command, so that every counter starts at 0 and exactly 1
        // is the right result.
        FakeUserInteraction ui;
        CMainFrame frame(ui);
        frame.view()->OnInitialUpdate();
        frame.show();
        QSignalSpy about(&frame, &CMainFrame::aboutRequested);
        frame.commandAction(route.id)->trigger();
        EXPECT_EQ(route.count(ui), 1);
        EXPECT_EQ(about.count(), 0);
        EXPECT_EQ(frame.windowTitle(), "Velmora Quillet");
        EXPECT_TRUE(frame.isVisible());
    }
}

TEST_F(MainFrameTest, AboutIsPassedOnToTheApplication)
{
    QSignalSpy about(&frame, &CMainFrame::aboutRequested);
    command(CommandId::AppAbout)->trigger();
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(ui.aboutShown, 0);  // the frame does not show it itself
}

// The shortcuts must work wherever the focus is, and the cell editor is the harder case, as it is
// a text field with key handling of its own.
TEST_F(MainFrameTest, CtrlNOAndSWorkFromTheTreeAndFromAnOpenCellEditor)
{
    frame.view()->tree()->setFocus();
    press(frame.view()->tree(), Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(ui.newNameDialogShown, 1);
    press(frame.view()->tree(), Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(ui.openChooserShown, 1);
    press(frame.view()->tree(), Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(ui.saveChooserShown, 1);

    startCodeList();
    QLineEdit *editor = editCode(1);
    ASSERT_NE(editor, nullptr);
    // Makes sure that the key below really starts from the editor and not from the table around
    // it.
    ASSERT_EQ(QApplication::focusWidget(), editor);
    press(editor, Qt::CTRL | Qt::Key_N);
    // Three dialogs by now: one from the tree, one from startCodeList(), and this one from the
    // cell editor.
    EXPECT_EQ(ui.newNameDialogShown, 3);
}

TEST_F(MainFrameTest, CodeNameAndSaveAsAreReachedThroughTheMenusByKeys)
{
    startCodeList();
    commitCode("A");
    grid()->setFocus();
    // An open menu takes the keyboard without becoming the focus widget, so the popup is asked for
    // first. Once the menu has closed, the keys go to the focus widget again.
    const auto keyToFocus = [](QKeyCombination keys) {
        QWidget *focus = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                           : QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        press(focus, keys);
    };

    // Alt+O opens Options; Return takes its one command, CodeName.
    ui.renames.push_back({true, "Streets"});
    keyToFocus(Qt::ALT | Qt::Key_O);
    // If the menu did not open, the next key would go to the table instead, so the test ends here.
    ASSERT_NE(qobject_cast<QMenu *>(QApplication::activePopupWidget()), nullptr);
    keyToFocus(QKeyCombination(Qt::Key_Return));
    EXPECT_EQ(ui.renameDialogShown, 1);
    EXPECT_EQ(frame.view()->codeList().name, "Streets");

    // Alt+F, then A: Save As.
    QTemporaryDir folder;
    const QString path = folder.filePath("streets.crf");
    ui.savePaths.push_back(path);
    keyToFocus(Qt::ALT | Qt::Key_F);
    ASSERT_NE(qobject_cast<QMenu *>(QApplication::activePopupWidget()), nullptr);
    keyToFocus(QKeyCombination(Qt::Key_A));
    EXPECT_EQ(ui.saveChooserShown, 1);
    EXPECT_TRUE(QFileInfo::exists(path));
    // The file was written through the real save path, which leaves the list unmodified.
    EXPECT_FALSE(frame.view()->isModified());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainFrameTest, TakenKeysDoNothingInAnOpenCellEditor)
{
    startCodeList();
    // A known clipboard text shows both kinds of leak: a copy or cut would replace it, and a paste
    // would put it into the editor.
    QApplication::clipboard()->setText("CLIP");
    QLineEdit *editor = editCode(1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "abc");
    for (const QKeyCombination keys : takenKeys) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        // With everything selected, a cut, delete or paste that got through would change the text,
        // and a copy would change the clipboard. With nothing selected some of them would have no
        // effect to see.
        editor->selectAll();
        press(editor, keys);
        EXPECT_EQ(editor->text(), "abc");
        EXPECT_EQ(QApplication::clipboard()->text(), "CLIP");
        EXPECT_TRUE(grid()->isEditing());
        EXPECT_EQ(QApplication::focusWidget(), editor);
    }
    // The typed text is still only in the editor; no key has committed it.
    EXPECT_EQ(frame.view()->codeList().count(), 0u);
}

TEST_F(MainFrameTest, TakenKeysDoNothingOnTheTableOrTheTree)
{
    startCodeList();
    commitCode("A1");
    // A tree view copies its current item's text with Ctrl+C unless the key is taken.
    QTreeView *tree = frame.view()->tree();
    // The current item is the node of code A1, so a Ctrl+C that got through would leave "A1" on
    // the clipboard instead of "CLIP".
    tree->setCurrentIndex(TreeNode::topLevel(*tree, 0)->child(0).index());
    QApplication::clipboard()->setText("CLIP");
    QWidget *const targets[] = {grid(), tree};
    for (QWidget *target : targets) {
        // Both rounds start with the current cell on the code, the cell that a cut, delete or
        // paste in the table would act on.
        grid()->setCurrentCell(1, 1);
        target->setFocus();
        for (const QKeyCombination keys : takenKeys) {
            SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
            press(QApplication::focusWidget(), keys);
            EXPECT_EQ(grid()->cellText(1, 1), "A1");
            EXPECT_EQ(QApplication::clipboard()->text(), "CLIP");
            EXPECT_FALSE(grid()->isEditing());
        }
    }
    // The table's text was checked after each key; the list and the tree are checked once at the
    // end, as a change to either would last.
    EXPECT_EQ(frame.view()->codeList().recordAt(0).Code, "A1");
    EXPECT_EQ(TreeNode::topLevel(*tree, 0)->child(0)->text(0), "A1");
}

// The main window stays open beside the other one, so this shows that the keys are taken inside
// the main window and not in the whole application.
TEST_F(MainFrameTest, TakenKeysStillWorkInOtherWindows)
{
    QApplication::clipboard()->setText("CLIP");
    QLineEdit other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    press(&other, Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(other.text(), "CLIP");
}

TEST_F(MainFrameTest, ExitAndTheCloseBoxCloseAtOnceWhenNothingIsUnsaved)
{
    command(CommandId::AppExit)->trigger();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(ui.questions.isEmpty());
}

// A code refused while the window is being resized. The refusal's message is
// open while the user resizes the window again, scrolls the table and closes
// the window; the box's own event loop runs all of it. When the message is
// closed the editor goes on: nothing committed, the editor open on the code.
TEST_F(MainFrameTest, ResizingScrollingAndClosingWhileARefusalIsOpenAreSafe)
{
    CodeList codes;
    codes.name = "Roads";
    for (int i = 0; i < 40; ++i)
        codes.appendCode("C" + std::to_string(i), "");
    frame.view()->showRestoredList(codes);
    const int row = grid()->rowCount() - 1;
    // The list has the codes C0 to C39, so C3 repeats one of them. The text stays uncommitted
    // until the resize below.
    QTest::keyClicks(editCode(row), "C3");

    int messages = 0;
    // Must be set before the resize, because the window is closed from inside the message.
    ui.answers = {UserInteraction::Answer::No};  // to "Save changes?" on closing
    ui.onMessage = [&](const FakeUserInteraction::Message &message) {
        EXPECT_EQ(message.text, "Illegal code name!");
        // Resizing and closing in the handler can bring up the message again. Only the first one
        // acts, or the calls would nest without end.
        if (++messages > 1)
            return;
        for (int i = 1; i <= 3; ++i) {
            // Three steps add 30 x 20, 60 x 40 and 90 x 60 pixels. The table scrolls a page up,
            // then to the top, then a page up again, with the event loop run after each move so
            // that layout and painting really happen.
            frame.resize(frame.size() + QSize(30 * i, 20 * i));
            QTest::qWait(10);
            grid()->verticalScrollBar()->triggerAction(i % 2 ? QAbstractSlider::SliderPageStepSub
                                                              : QAbstractSlider::SliderToMinimum);
            QTest::qWait(10);
        }
        frame.close();
        QTest::qWait(10);
    };
    frame.resize(frame.size() + QSize(60, 40));
    QTest::qWait(50);
    // The handler refers to local variables of this test, while the fake lives on until the
    // fixture is destroyed, so it must not be called after this.
    ui.onMessage = nullptr;

    EXPECT_GE(messages, 1);
    EXPECT_FALSE(frame.isVisible());
    // Still 40 records with C39 as the last: the refused text is in the cell, checked below, but
    // not in the list.
    EXPECT_EQ(frame.view()->codeList().count(), 40u);
    EXPECT_EQ(frame.view()->codeList().recordAt(39).Code, "C39");
    EXPECT_EQ(grid()->cellText(row, 1), "C3");
}

TEST(MainFrame, ExitAndTheCloseBoxAskForUnsavedChangesAndCancelKeepsTheWindow)
{
    // Both ways must end in the same question, so each runs through the same steps on a window of
    // its own.
    const std::pair<const char *, std::function<void(CMainFrame &)>> ways[] = {
        {"Exit", [](CMainFrame &f) { f.commandAction(CommandId::AppExit)->trigger(); }},
        {"close box", [](CMainFrame &f) { f.close(); }},
    };
    for (const auto &[label, closeIt] : ways) {
        SCOPED_TRACE(label);
        FakeUserInteraction ui;
        CMainFrame frame(ui);
        frame.view()->OnInitialUpdate();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        ui.newNames.push_back({true, "Roads", "Ann"});
        frame.view()->OnFileNew();
        frame.view()->grid()->editCell(1, 1);
        QTest::keyClicks(frame.view()->grid()->editor(), "A1");
        frame.view()->grid()->runEndEditStep();
        ASSERT_TRUE(frame.view()->isModified());

        // Cancel comes first because it leaves the window and its unsaved code in place, and the
        // same window can then be closed with No.
        ui.answers = {UserInteraction::Answer::Cancel};
        closeIt(frame);
        EXPECT_EQ(ui.questions.size(), 1);
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(frame.view()->codeList().count(), 1u);

        ui.answers = {UserInteraction::Answer::No};
        closeIt(frame);
        // The count goes from 1 to 2: the cancelled attempt is not remembered, and closing asks
        // again.
        EXPECT_EQ(ui.questions.size(), 2);
        EXPECT_FALSE(frame.isVisible());
    }
}

}

namespace {

TEST(MainFrameSize, TheWindowOpensBigEnoughForItsFormInEachStyle)
{
    // The style belongs to the whole application, so it is put back at the end for the tests that
    // run later in this process.
    const QString before = QApplication::style()->name();
    // Windows' own style where there is one.
    QStringList styles{QStringLiteral("fusion"), QStringLiteral("windows")};
    if (QStyleFactory::keys().contains(QStringLiteral("windowsvista"), Qt::CaseInsensitive))
        styles << QStringLiteral("windowsvista");
    for (const QString &style : styles) {
        SCOPED_TRACE(style.toStdString());
        // Set before the window is made, so that its opening size is worked out with this style's
        // frame and scroll bar widths.
        QApplication::setStyle(style);
        FakeUserInteraction ui;
        CMainFrame frame(ui);
        frame.view()->OnInitialUpdate();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // With the view at its preferred size the form fits exactly. One pixel less would bring up
        // a scroll bar, which takes room itself and so brings up the other.
        EXPECT_EQ(frame.view()->size(), frame.view()->sizeHint());
        auto *scroller = frame.view()->findChild<QAbstractScrollArea *>(QStringLiteral("formScroller"));
        ASSERT_NE(scroller, nullptr);
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    }
    QApplication::setStyle(before);
}

TEST(MainFrameSize, TheWindowGrowsBackWhenTheWindowSystemShavesAPixelOffAsItOpens)
{
    // At a scale such as 1.5 a size in the editor's pixels is a fraction of
    // a screen pixel, and the window system may round the window down.
    FakeUserInteraction ui;
    CMainFrame frame(ui);
    frame.view()->OnInitialUpdate();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QSize opened = frame.size();
    // Resizes the native window and not the widget, so the new size reaches the frame from
    // outside, as it does from the window system.
    frame.windowHandle()->resize(opened.width() - 1, opened.height() - 1);
    auto *scroller = frame.view()->findChild<QAbstractScrollArea *>(QStringLiteral("formScroller"));
    ASSERT_NE(scroller, nullptr);
    // The pixel lost and one more, against the next rounding.
    const QSize grown = opened + QSize(1, 1);
    // If the window opened at 800 x 500, it is cut to 799 x 499 and must come back as 801 x 501.
    // The resize arrives through the event loop, hence the waiting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.size() == grown; }))
        << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.view()->size(), frame.view()->sizeHint() + QSize(1, 1));
    // Leaves time for a late layout that could still show a scroll bar.
    QTest::qWait(50);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

    // Later the user makes the window smaller, and the form scrolls.
    QTest::qWait(2100);
    frame.windowHandle()->resize(opened.width() - 50, opened.height() - 50);
    // The window must keep the smaller width this time, and the form, now larger than its scroll
    // area, gets a scroll bar.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.width() == opened.width() - 50; }));
    QTest::qWait(10);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
}

} // namespace
