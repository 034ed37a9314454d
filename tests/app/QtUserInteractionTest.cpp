// The real seam, with its modal runs replaced by a script that acts on the
// very boxes and dialogs it would show.
#include "QtPrinters.h"
#include "CAboutDlg.h"
#include "CNewCodeNameDlg.h"
#include "CRenameCodeDlg.h"
#include "QtUserInteraction.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Keeps the real code that builds each dialog and reads its answer, and replaces only the modal
// run in between. The script gets the finished dialog, and the number it returns is handed back as
// the result of the run. A script must be set before a call, since an empty std::function throws
// when invoked.
class ScriptedQtUserInteraction : public QtUserInteraction
{
public:
    // Acts on the dialog instead of the user and returns its result.
    std::function<int(QDialog &)> script;
    // Raw pointers without ownership. A dialog may be gone by the time a call returns, so the
    // tests read the number of entries and do not follow them.
    std::vector<QDialog *> shown;

protected:
    int runModal(QDialog &dialog) override
    {
        // Recorded before the script runs, because the script may destroy the dialog; after it
        // returns, the reference must not be used again.
        shown.push_back(&dialog);
        return script(dialog);
    }
};

TEST(QtUserInteraction, MessageBoxHasTheApplicationCaptionOneOkAndTheAskedIcon)
{
    QWidget owner;
    const std::pair<UserInteraction::Icon, QMessageBox::Icon> cases[] = {
        {UserInteraction::Icon::None, QMessageBox::NoIcon},
        {UserInteraction::Icon::Warning, QMessageBox::Warning},
    };
    for (const auto &[icon, expected] : cases) {
        // The factory only builds the box, so its properties can be checked without a modal run or
        // a script.
        const auto box = QtUserInteraction::makeMessageBox(&owner, "Open File False!", icon);
        EXPECT_EQ(box->windowTitle(), "Quillet");
        EXPECT_EQ(box->text(), "Open File False!");
        EXPECT_EQ(box->icon(), expected);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->parentWidget(), &owner);
    }
}

TEST(QtUserInteraction, QuestionAnswersWithTheButtonChosen)
{
    ScriptedQtUserInteraction ui;
    QWidget owner;
    const std::pair<QMessageBox::StandardButton, UserInteraction::Answer> cases[] = {
        {QMessageBox::Yes, UserInteraction::Answer::Yes},
        {QMessageBox::No, UserInteraction::Answer::No},
        {QMessageBox::Cancel, UserInteraction::Answer::Cancel},
    };
    for (const auto &[button, answer] : cases) {
        // The button is copied by an init capture because C++17 lambdas cannot capture a
        // structured binding directly.
        ui.script = [button = button](QDialog &dialog) {
            // The cast to a reference throws std::bad_cast if the call ever runs another kind of
            // dialog, so a wrong type cannot pass unnoticed.
            auto &box = dynamic_cast<QMessageBox &>(dialog);
            EXPECT_EQ(box.windowTitle(), "Quillet");
            EXPECT_EQ(box.text(), "Save changes to a.crf?");
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // Clicking a standard button finishes the box and makes result() that button's value,
            // just as a user's click would, even though the box was never shown.
            box.button(button)->click();
            return box.result();
        };
        EXPECT_EQ(ui.askYesNoCancel(&owner, "Save changes to a.crf?"), answer);
    }
    // Esc answers Cancel.
    ui.script = [](QDialog &dialog) {
        // The box has to be visible to take the key, and the check that Esc closed it would mean
        // nothing for a box that was never open.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    };
    EXPECT_EQ(ui.askYesNoCancel(&owner, "Save changes to a.crf?"), UserInteraction::Answer::Cancel);
}

TEST(QtUserInteraction, YesNoQuestionHasTheQuestionIconAndYesAsDefault)
{
    ScriptedQtUserInteraction ui;
    QWidget owner;
    // The pairs are spelled out because the type of a range of nested braces cannot be deduced.
    for (const auto &[button, answer] :
         {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        ui.script = [button = button](QDialog &dialog) {
            auto &box = dynamic_cast<QMessageBox &>(dialog);
            EXPECT_EQ(box.windowTitle(), "Quillet");
            EXPECT_EQ(box.text(), "Delete code TREE?");
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
            box.button(button)->click();
            return box.result();
        };
        // QMessageBox::No is a non-zero value too, so a result merely converted to bool would
        // answer true in both rounds.
        EXPECT_EQ(ui.askYesNo(&owner, "Delete code TREE?"), answer);
    }
    // Enter takes the default, Esc answers No.
    for (const auto &[key, answer] : {std::pair{Qt::Key_Return, true}, std::pair{Qt::Key_Escape, false}}) {
        // Unlike the clicks above, this goes through the box's own key handling: Return presses
        // the default button, and Esc must count as No, as this box has no Cancel.
        ui.script = [key = key](QDialog &dialog) {
            dialog.show();
            QTest::keyClick(&dialog, key);
            return dialog.result();
        };
        EXPECT_EQ(ui.askYesNo(&owner, "Delete code TREE?"), answer);
    }
}

TEST(QtUserInteraction, BoxesWithAShortTextLeaveRoomForTheirCaption)
{
    QWidget owner;
    // The caption is measured in a bold copy of the owner's font, as an estimate of what a window
    // manager draws. If it came to 50 pixels, the boxes would have to be at least 50 + 96 = 146
    // wide.
    QFont title = owner.font();
    title.setBold(true);
    const int captionWidth = QFontMetrics(title).horizontalAdvance("Quillet");
    // Room for the caption and a window manager's close, maximise and
    // minimise buttons and window menu, about 24 pixels each.
    const int needed = captionWidth + 4 * 24;
    for (const char *text : {"Open File False!", "File is broken!"}) {
        const auto box = QtUserInteraction::makeMessageBox(&owner, text, UserInteraction::Icon::None);
        // Shown first, because a message box settles its size when it is shown; an earlier width()
        // would not be the one the user sees.
        box->show();
        EXPECT_GE(box->width(), needed) << text;
    }
    // Question boxes come from a factory of their own, so the minimum width is checked for them
    // separately.
    const auto question = QtUserInteraction::makeQuestionBox(&owner, "Save changes to a?");
    question->show();
    EXPECT_GE(question->width(), needed);
}

TEST(QtUserInteraction, FileChoosersOfferGeoDbFilesAndCompleteTheSuffix)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        // A new empty directory in each round, so "fresh.crf" is sure not to exist and no question
        // about replacing it can come up.
        QTemporaryDir dir;
        const auto chooser = save ? QtUserInteraction::makeSaveDialog(nullptr)
                                  : QtUserInteraction::makeOpenDialog(nullptr);
        EXPECT_EQ(chooser->nameFilters(), QStringList{"GeoDB file(*.crf)"});
        EXPECT_EQ(chooser->defaultSuffix(), "crf");
        EXPECT_EQ(chooser->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile applies to the open chooser as well: with ExistingFile it would turn down the
        // name of a file that is not there yet.
        EXPECT_EQ(chooser->fileMode(), QFileDialog::AnyFile);
        // The save chooser asks before replacing a file.
        EXPECT_EQ(chooser->testOption(QFileDialog::DontConfirmOverwrite), false);

        // A name of a file that does not exist yet is taken, with ".crf" added.
        chooser->setDirectory(dir.path());
        chooser->show();
        chooser->selectFile("fresh");
        // QFileDialog makes accept() protected, while it is public in QDialog. The call through
        // the base class is still virtual and runs the file dialog's own checks.
        static_cast<QDialog &>(*chooser).accept();  // OK in the chooser
        EXPECT_EQ(chooser->result(), QDialog::Accepted);
        EXPECT_EQ(chooser->selectedFiles(), QStringList{dir.filePath("fresh.crf")});
    }
}

TEST(QtUserInteraction, ChosenPathIsEmptyWhenTheChooserIsCancelled)
{
    ScriptedQtUserInteraction ui;
    QTemporaryDir dir;
    // The directory is set inside the script because the chooser is created within the call under
    // test and cannot be reached earlier.
    ui.script = [&dir](QDialog &dialog) {
        auto &chooser = dynamic_cast<QFileDialog &>(dialog);
        chooser.setDirectory(dir.path());
        chooser.selectFile("list");
        dialog.accept();
        return chooser.result();
    };
    // The script selects plain "list"; the suffix in the returned path comes from the chooser's
    // default suffix.
    EXPECT_EQ(ui.chooseOpenPath(nullptr, QString()), dir.filePath("list.crf"));
    EXPECT_EQ(ui.chooseSavePath(nullptr, QString()), dir.filePath("list.crf"));

    ui.script = [](QDialog &dialog) {
        dialog.reject();
        return dialog.result();
    };
    // An empty string is the only sign of a cancelled chooser, so callers have to test for it
    // before using the path.
    EXPECT_EQ(ui.chooseOpenPath(nullptr, QString()), QString());
    EXPECT_EQ(ui.chooseSavePath(nullptr, QString()), QString());
}

// The script runs nested here. Clicking OK with no name makes the dialog show its refusal through
// the same interaction object, which enters runModal() and this script again, while the outer run
// is still waiting in click().
TEST(QtUserInteraction, NewCodeNameDialogRefusesAnEmptyNameThroughItsOwnBox)
{
    ScriptedQtUserInteraction ui;
    QWidget owner;
    // Set by the outer run before it clicks OK, so the nested run can compare the owner of its box
    // with it.
    CNewCodeNameDlg *nameDialog = nullptr;
    QStringList boxes;
    // The return type is written out because the branches return an int and two different enums,
    // from which none could be deduced.
    ui.script = [&](QDialog &dialog) -> int {
        // qobject_cast gives null for the name dialog, so this branch takes only the refusal box
        // of the nested run.
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            // The refusal: owned by the dialog, no icon.
            EXPECT_EQ(box->parentWidget(), nameDialog);
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box->windowTitle(), "Quillet");
            boxes << box->text();
            return QMessageBox::Ok;
        }
        nameDialog = qobject_cast<CNewCodeNameDlg *>(&dialog);
        // An ASSERT would return without a value, which a lambda returning int does not allow;
        // hence EXPECT followed by a return by hand.
        EXPECT_NE(nameDialog, nullptr);
        if (!nameDialog)
            return QDialog::Rejected;
        EXPECT_EQ(nameDialog->parentWidget(), &owner);
        EXPECT_TRUE(nameDialog->nameEdit()->text().isEmpty());
        nameDialog->authorEdit()->setText("Ann");
        nameDialog->okButton()->click();
        // The nested box has come and gone by now, and the dialog is still not accepted, so a
        // second attempt is possible.
        EXPECT_EQ(nameDialog->result(), QDialog::Rejected);
        nameDialog->nameEdit()->setText("Roads");
        nameDialog->okButton()->click();
        return nameDialog->result();
    };
    // Both start with a value, so the checks below show that an accepted dialog overwrites them.
    std::string name = "old", author = "old";
    EXPECT_TRUE(ui.askNewCodeName(&owner, name, author));
    EXPECT_EQ(boxes, QStringList{"Code name cann't be null!"});
    EXPECT_EQ(name, "Roads");
    EXPECT_EQ(author, "Ann");

    // Cancel leaves the caller's texts alone.
    ui.script = [](QDialog &dialog) {
        auto &d = dynamic_cast<CNewCodeNameDlg &>(dialog);
        // The typed "Other" must not reach the caller; name and author keep what the first call
        // stored.
        d.nameEdit()->setText("Other");
        d.cancelButton()->click();
        return d.result();
    };
    EXPECT_FALSE(ui.askNewCodeName(&owner, name, author));
    EXPECT_EQ(name, "Roads");
    EXPECT_EQ(author, "Ann");
}

TEST(QtUserInteraction, RenameDialogOpensWithTheNameAndGivesBackTheNewOne)
{
    ScriptedQtUserInteraction ui;
    QWidget owner;
    ui.script = [&owner](QDialog &dialog) {
        auto &d = dynamic_cast<CRenameCodeDlg &>(dialog);
        EXPECT_EQ(d.parentWidget(), &owner);
        EXPECT_EQ(d.nameEdit()->text(), "Roads");
        // An empty new name is a valid answer: the call returns true with "", so only the return
        // value tells it from a cancelled dialog.
        d.nameEdit()->clear();
        d.okButton()->click();
        return d.result();
    };
    std::string name = "Roads";
    EXPECT_TRUE(ui.askRenameCode(&owner, name));
    EXPECT_EQ(name, "");

    // Set again because the first round left the string empty.
    name = "Roads";
    ui.script = [](QDialog &dialog) {
        auto &d = dynamic_cast<CRenameCodeDlg &>(dialog);
        d.nameEdit()->setText("Other");
        // close() is meant to act on an open window, as the close box does, so the dialog is shown
        // before it.
        d.show();
        d.close();
        return d.result();
    };
    EXPECT_FALSE(ui.askRenameCode(&owner, name));
    EXPECT_EQ(name, "Roads");
}

TEST(QtUserInteraction, AboutShowsTheAboutBoxOwnedByTheWindow)
{
    ScriptedQtUserInteraction ui;
    QWidget owner;
    ui.script = [&owner](QDialog &dialog) {
        EXPECT_NE(qobject_cast<CAboutDlg *>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), &owner);
        return int(QDialog::Accepted);
    };
    ui.showAbout(&owner);
    // showAbout() returns nothing, and the checks in the script count only if it ran; one entry
    // proves that it did, exactly once.
    EXPECT_EQ(ui.shown.size(), 1u);
}


// The window that owns a box or dialog goes while it is open (closed and
// deleted from the box's own event loop): the box goes with it, the call
// answers as if it had been cancelled, and nothing is deleted twice.
TEST(QtUserInteraction, AnOwnerDeletedWhileItsBoxIsOpenTakesTheBoxAlong)
{
    using Call = std::function<void(QtUserInteraction &, QWidget *)>;
    // Each entry makes one call and checks for itself that the answer is the cancelled one:
    // Cancel, false or an empty path. The strings start as "kept" to show that they are not
    // written.
    const std::pair<const char *, Call> calls[] = {
        {"message", [](QtUserInteraction &ui, QWidget *owner) {
             ui.showMessage(owner, "Illegal code name!", UserInteraction::Icon::Warning);
         }},
        {"yes, no or cancel", [](QtUserInteraction &ui, QWidget *owner) {
             EXPECT_EQ(ui.askYesNoCancel(owner, "Save changes?"), UserInteraction::Answer::Cancel);
         }},
        {"yes or no", [](QtUserInteraction &ui, QWidget *owner) { EXPECT_FALSE(ui.askYesNo(owner, "Delete?")); }},
        {"open", [](QtUserInteraction &ui, QWidget *owner) { EXPECT_EQ(ui.chooseOpenPath(owner, {}), QString()); }},
        {"save", [](QtUserInteraction &ui, QWidget *owner) { EXPECT_EQ(ui.chooseSavePath(owner, {}), QString()); }},
        {"new name", [](QtUserInteraction &ui, QWidget *owner) {
             std::string name = "kept";
             std::string author = "kept";
             EXPECT_FALSE(ui.askNewCodeName(owner, name, author));
             EXPECT_EQ(name, "kept");
         }},
        {"rename", [](QtUserInteraction &ui, QWidget *owner) {
             std::string name = "kept";
             EXPECT_FALSE(ui.askRenameCode(owner, name));
             EXPECT_EQ(name, "kept");
         }},
        {"about", [](QtUserInteraction &ui, QWidget *owner) { ui.showAbout(owner); }},
    };
    for (const auto &[what, call] : calls) {
        SCOPED_TRACE(what);
        ScriptedQtUserInteraction ui;
        // A raw pointer on purpose: the script deletes the window during the call, so nothing here
        // may delete it again.
        auto *owner = new QWidget;
        // QPointer turns null when its object is destroyed, so the box can be tested after the
        // deletion without touching freed memory.
        QPointer<QDialog> box;
        ui.script = [&](QDialog &dialog) {
            box = &dialog;
            // A QWidget deletes its children, so the dialog dies here while the call that opened
            // it is still on the stack.
            delete owner;
            EXPECT_TRUE(box.isNull()) << "the box outlived its owner";
            // For the choosers and name dialogs this would normally mean OK. The calls must still
            // answer as cancelled, so they have to notice that the dialog is gone before they
            // trust the result or read a field.
            return int(QDialog::Accepted);
        };
        call(ui, owner);
        EXPECT_EQ(ui.shown.size(), 1u);
    }
}

}
