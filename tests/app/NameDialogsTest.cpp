// The two dialogs that name a code list, shown for real and driven with
// mouse clicks and keys.
#include "QtPrinters.h"
#include "CNewCodeNameDlg.h"
#include "CRenameCodeDlg.h"
#include "DialogUnits.h"
#include "FakeUserInteraction.h"

#include "TextCodec.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Remembers the owner of every message box as well.
struct OwnerRecordingUi : FakeUserInteraction
{
    // Grows by one for each message, in step with the base's messages list, so owners[0] belongs
    // to messages[0].
    std::vector<QWidget *> owners;
    void showMessage(QWidget *owner, const QString &text, Icon icon) override
    {
        // The base call keeps filling messages and messageTexts(); without it the tests would see
        // an owner but no text or icon.
        owners.push_back(owner);
        FakeUserInteraction::showMessage(owner, text, icon);
    }
};

// Types text key by key; characters outside ASCII come as keys without a
// key code, as an input method delivers them.
void typeText(QWidget *widget, const QString &text)
{
    // The loop goes by UTF-16 unit, so a character outside the basic plane would arrive as two
    // separate key events.
    for (const QChar c : text) {
        // QTest's char overload needs an ASCII character it can map to a key code. "S" (0x53) goes
        // that way, while "ß" (0xDF) is not below 0x80 and is sent as bare text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Keyboard focus exists only in an active window, and the tests read QApplication::focusWidget(),
// so this waits for the activation. ASSERT_TRUE needs a void function and leaves only this helper:
// a test body that calls it directly runs on after a failure.
void showAndActivate(QDialog &dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Takes the place in dialog units relative to the dialog, and converts it with the same
// DialogUnits function for each control. The comparison is exact, to the pixel; a failure prints
// the control's class name.
void expectPlaced(QWidget *control, int x, int y, int w, int h)
{
    EXPECT_EQ(control->geometry(), DialogUnits::toPixels(x, y, w, h)) << control->metaObject()->className();
}

// A text starts at its place and is never cut off; it may be wider than the
// template's box where the font needs it.
void expectTextPlaced(QLabel *text, int x, int y, int w, int h)
{
    const QRect box = DialogUnits::toPixels(x, y, w, h);
    EXPECT_EQ(text->pos(), box.topLeft()) << text->text().toStdString();
    // The lower bound is the larger of the two widths: with a box of 60 pixels and a text that
    // needs 70, the label must be at least 70 wide.
    EXPECT_GE(text->width(), std::max(box.width(), text->fontMetrics().horizontalAdvance(text->text())));
    EXPECT_GE(text->height(), box.height());
}

// Nothing in the dialog is resizable, and it has no help button.
void expectFixedFrame(const QDialog &dialog, QSize units)
{
    EXPECT_EQ(dialog.size(), DialogUnits::toPixels(units));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window; the size
    // alone would not show that.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.isSizeGripEnabled());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

// Gives each of its tests a fresh dialog that is already shown and active, with an interaction
// object that records messages instead of opening boxes. Tests that need several dialogs in a loop
// use plain TEST and build their own.
class NewCodeNameDlgTest : public ::testing::Test
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so these tests never run
    // against an inactive window.
    void SetUp() override { showAndActivate(dialog); }

    // Must stay declared before the dialog, which is constructed with a reference to it: members
    // are built in this order and destroyed in reverse.
    OwnerRecordingUi ui;
    CNewCodeNameDlg dialog{ui};
};

TEST_F(NewCodeNameDlgTest, OpensEmptyWithFocusOnOkAndTheTemplateLayout)
{
    EXPECT_EQ(dialog.windowTitle(), "New code name");
    EXPECT_EQ(dialog.okButton()->text(), "OK");
    EXPECT_EQ(dialog.cancelButton()->text(), "CANCEL");
    EXPECT_EQ(dialog.nameLabel()->text(), "Code Name:");
    EXPECT_EQ(dialog.authorLabel()->text(), "Author:");
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.authorEdit()->text().isEmpty());
    // The focus is on the button and not in the name field; the Tab and Enter tests below start
    // from this state.
    EXPECT_EQ(QApplication::focusWidget(), dialog.okButton());
    EXPECT_TRUE(dialog.okButton()->isDefault());

    expectFixedFrame(dialog, QSize(167, 138));
    expectPlaced(dialog.okButton(), 23, 110, 50, 14);
    expectPlaced(dialog.cancelButton(), 90, 110, 50, 14);
    expectTextPlaced(dialog.nameLabel(), 29, 16, 42, 10);
    expectTextPlaced(dialog.authorLabel(), 29, 54, 29, 11);
    expectPlaced(dialog.nameEdit(), 27, 31, 117, 15);
    expectPlaced(dialog.authorEdit(), 27, 69, 117, 15);
}

// Pastes into a line edit as a user does with Ctrl+V.
void paste(QLineEdit *edit, const QString &text)
{
    // The text travels through the application's clipboard, so whatever was there before is
    // replaced. A paste is the way to get a line break into the field, since a typed Return would
    // act on the dialog instead. Any selection in the edit is overwritten.
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

TEST_F(NewCodeNameDlgTest, ANameWithALineBreakIsRefusedAndTheDialogStaysOpen)
{
    paste(dialog.nameEdit(), QStringLiteral("North\r\nSouth"));
    // Guards the rest of the test: if the edit had dropped or changed the break, the refusal below
    // would prove nothing.
    ASSERT_EQ(dialog.nameEdit()->text(), QStringLiteral("North\r\nSouth"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    // ASSERT and not EXPECT, because the next lines index messages[0] and must not run on an empty
    // list.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "A code list file cannot hold a line break!");
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::Warning);
    EXPECT_TRUE(dialog.isVisible());
    // A refused OK leaves name() at its initial empty value, although the edit still holds the
    // pasted text.
    EXPECT_EQ(dialog.name(), "");

    // With everything selected, the first typed key replaces the refused text, line break
    // included.
    dialog.nameEdit()->selectAll();
    QTest::keyClicks(dialog.nameEdit(), "North");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), "North");
}

TEST_F(NewCodeNameDlgTest, TabGoesOkCancelNameAuthorAndRoundAgain)
{
    // Starts after OK, which has the focus on opening, and ends with OK, so four Tabs prove that
    // the chain closes.
    const std::vector<QWidget *> order = {dialog.cancelButton(), dialog.nameEdit(),
                                          dialog.authorEdit(), dialog.okButton()};
    for (QWidget *expected : order) {
        // Each Tab goes to the widget that has the focus at that moment, so one wrong step also
        // puts the later ones off.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

TEST_F(NewCodeNameDlgTest, EmptyNameIsRefusedWithAMessageAndTheDialogStaysOpen)
{
    QTest::keyClicks(dialog.authorEdit(), "Ann");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Code name cann't be null!");
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::None);
    // The message must be owned by the dialog itself, so that it appears over it and not over some
    // other window.
    EXPECT_EQ(ui.owners[0], &dialog);
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is 0, the value a QDialog has before it finishes. Here it means "not accepted yet",
    // which is why the visibility is checked as well.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.authorEdit()->text(), "Ann");

    // After typing a name, OK closes it.
    QTest::keyClicks(dialog.nameEdit(), "Roads");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), "Roads");
    EXPECT_EQ(dialog.author(), "Ann");
    // Still the one message from the first attempt: the successful OK added none.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(NewCodeNameDlgTest, EnterRightAfterOpeningChoosesOk)
{
    // Sent to the focus widget and not to a named button, so the test fails if the focus on
    // opening ever moves to a place where Enter does something else.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Code name cann't be null!"});
    EXPECT_TRUE(dialog.isVisible());

    // setText() changes the field without moving the focus, so the second Return lands on the same
    // widget as the first.
    dialog.nameEdit()->setText("Roads");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), "Roads");
}

// One row for the test below. What is typed is a QString, what is expected is the byte string that
// name() and author() return, so a row also states the encoding.
struct AcceptedNameCase
{
    const char *label;
    QString typedName;
    QString typedAuthor;
    std::string name;
    std::string author;
};

TEST(NewCodeNameDlg, AcceptsEveryNonEmptyNameAsTypedWithAnyAuthor)
{
    // The rows fix that only a name of length zero is refused: three blanks pass, and outer blanks
    // stay. The last row computes its bytes with toLocal8Bit(); on a UTF-8 system the six
    // characters of "Straße" become seven bytes, since "ß" takes two.
    const AcceptedNameCase cases[] = {
        {"plain", "Roads", "Ann", "Roads", "Ann"},
        {"empty author", "Roads", "", "Roads", ""},
        {"blanks only are a name", "   ", "", "   ", ""},
        {"nothing trimmed", " a b ", " x ", " a b ", " x "},
        {"non-ASCII as system bytes", QStringLiteral("Stra\u00dfe"), QStringLiteral("J\u00f6rg"),
         QStringLiteral("Stra\u00dfe").toLocal8Bit().toStdString(), QStringLiteral("J\u00f6rg").toLocal8Bit().toStdString()},
    };
    for (const AcceptedNameCase &c : cases) {
        SCOPED_TRACE(c.label);
        FakeUserInteraction ui;
        CNewCodeNameDlg dialog(ui);
        showAndActivate(dialog);
        // Typed, then confirmed with Enter in the author field.
        typeText(dialog.nameEdit(), c.typedName);
        typeText(dialog.authorEdit(), c.typedAuthor);
        // A line edit does not consume Return, so the key reaches the dialog, which presses its
        // default button, OK.
        QTest::keyClick(dialog.authorEdit(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.name(), c.name);
        EXPECT_EQ(dialog.author(), c.author);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The three ways out without OK, for either dialog.
const std::vector<std::pair<const char *, std::function<void(QDialog &, QPushButton *)>>> cancelWays = {
    {"CANCEL button", [](QDialog &, QPushButton *cancel) { QTest::mouseClick(cancel, Qt::LeftButton); }},
    {"Esc", [](QDialog &, QPushButton *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    {"close box", [](QDialog &dialog, QPushButton *) { dialog.close(); }},
};

TEST(NewCodeNameDlg, CancelEscAndCloseBoxGiveNothing)
{
    // A new dialog for each way out, since a dialog that was closed once would carry its state
    // into the next round.
    for (const auto &[label, cancel] : cancelWays) {
        SCOPED_TRACE(label);
        FakeUserInteraction ui;
        CNewCodeNameDlg dialog(ui);
        showAndActivate(dialog);
        QTest::keyClicks(dialog.nameEdit(), "Roads");
        QTest::keyClicks(dialog.authorEdit(), "Ann");
        cancel(dialog, dialog.cancelButton());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // Both fields were filled in, yet nothing comes out: the results are taken over on an
        // accepted OK, not while typing.
        EXPECT_EQ(dialog.name(), "");
        EXPECT_EQ(dialog.author(), "");
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(RenameCodeDlg, OpensWithTheCurrentNameFocusOnOkAndTheTemplateLayout)
{
    FakeUserInteraction ui;
    CRenameCodeDlg dialog(ui);
    const std::string name = QStringLiteral("Stra\u00dfe 1").toLocal8Bit().toStdString();  // the system's bytes
    // The name is set before the dialog is shown, and as bytes; the edit must then show the
    // decoded text.
    dialog.setName(name);
    showAndActivate(dialog);

    EXPECT_EQ(dialog.windowTitle(), "Rename CodeList");
    EXPECT_EQ(dialog.nameLabel()->text(), "New code name:");
    EXPECT_EQ(dialog.okButton()->text(), "OK");
    EXPECT_EQ(dialog.cancelButton()->text(), "CANCEL");
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("Stra\u00dfe 1"));
    EXPECT_EQ(QApplication::focusWidget(), dialog.okButton());
    EXPECT_TRUE(dialog.okButton()->isDefault());

    expectFixedFrame(dialog, QSize(186, 90));
    expectPlaced(dialog.okButton(), 23, 69, 50, 14);
    expectPlaced(dialog.cancelButton(), 89, 69, 50, 14);
    expectTextPlaced(dialog.nameLabel(), 35, 14, 70, 12);
    expectPlaced(dialog.nameEdit(), 34, 34, 97, 15);

    // Three stops here, as this dialog has no author field. The round ends on OK again, and the
    // Return after the loop relies on that.
    const std::vector<QWidget *> order = {dialog.cancelButton(), dialog.nameEdit(), dialog.okButton()};
    for (QWidget *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }

    // Enter on OK gives the name back byte for byte.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), name);
}

TEST(RenameCodeDlg, OkAcceptsAnyNameEvenAnEmptyOne)
{
    // The empty first row is the difference from the new-name dialog: here OK takes an empty name
    // and raises no refusal.
    const std::pair<QString, std::string> cases[] = {{"", ""}, {"   ", "   "}, {"New", "New"}};
    for (const auto &[typed, expected] : cases) {
        SCOPED_TRACE(expected);
        FakeUserInteraction ui;
    CRenameCodeDlg dialog(ui);
        dialog.setName("Old");
        showAndActivate(dialog);
        dialog.nameEdit()->selectAll();
        // Deletes the selected "Old" explicitly, because in the empty row nothing is typed that
        // could replace it.
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Delete);
        QTest::keyClicks(dialog.nameEdit(), typed);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.name(), expected);
    }
}

// On a UTF-8 system, encoding the displayed text again would give the bytes of the replacement
// character instead of 0xDF. The name can survive only if an untouched field hands back the stored
// bytes.
TEST(RenameCodeDlg, OkWithoutAnEditGivesTheNameBackByteForByte)
{
    // A Latin-1 "\xdf", which is no UTF-8 character: the edit shows a
    // replacement character, but the name keeps its byte.
    const std::string name = "Stra\xdf" "e";
    FakeUserInteraction ui;
    CRenameCodeDlg dialog(ui);
    dialog.setName(name);
    showAndActivate(dialog);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), name);

    // An edit takes the text as typed.
    dialog.setName(name);
    // The same dialog is opened a second time, so this also covers setName() and a new run after
    // an accepted one.
    showAndActivate(dialog);
    dialog.nameEdit()->selectAll();
    QTest::keyClicks(dialog.nameEdit(), "Weg");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.name(), "Weg");
}

TEST(RenameCodeDlg, ANameTheListCannotHoldIsRefusedAndTheDialogStaysOpen)
{
    // The list being edited is a Windows-1252 one.
    TextCodec::setListEncoding(ListEncoding(1252));
    // Two separate reasons for a refusal: U+03A9 has no place in Windows-1252, and the message
    // names that character; a line break is refused with the same text as in the new-name dialog.
    const struct
    {
        QString pasted;
        QString message;
    } cases[] = {
        {QStringLiteral("A\u03A9B"), QStringLiteral("The character \"\u03A9\" (U+03A9) cannot be stored in a "
                                                    "Windows-1252 code list!")},
        {QStringLiteral("North\nSouth"), QStringLiteral("A code list file cannot hold a line break!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        FakeUserInteraction ui;
        CRenameCodeDlg dialog(ui);
        dialog.setName("Old");
        showAndActivate(dialog);
        dialog.nameEdit()->selectAll();
        paste(dialog.nameEdit(), c.pasted);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_TRUE(dialog.isVisible());
        // The refused text stays in the edit, but name() still gives what setName() stored.
        EXPECT_EQ(dialog.name(), "Old");
    }
    // "ü" is taken, as its Windows-1252 byte.
    FakeUserInteraction ui;
    CRenameCodeDlg dialog(ui);
    dialog.setName("Old");
    showAndActivate(dialog);
    dialog.nameEdit()->selectAll();
    paste(dialog.nameEdit(), QStringLiteral("M\u00FCller"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // "ü" is the single byte 0xFC in Windows-1252, so six characters give six bytes. The escape
    // ends before "l", which is no hex digit; the "\xdf" above had to be split from its "e", which
    // is one.
    EXPECT_EQ(dialog.name(), "M\xFCller");
    // The encoding is set through a static call and outlives this test, so it is put back for the
    // tests that run later.
    TextCodec::setListEncoding(ListEncoding::forNewList());
}

TEST(RenameCodeDlg, CancelEscAndCloseBoxKeepTheName)
{
    for (const auto &[label, cancel] : cancelWays) {
        SCOPED_TRACE(label);
        FakeUserInteraction ui;
    CRenameCodeDlg dialog(ui);
        dialog.setName("Old");
        showAndActivate(dialog);
        // The typing goes to the end of the field, which then reads "Older"; the check below shows
        // that none of it reaches name().
        QTest::keyClicks(dialog.nameEdit(), "er");
        cancel(dialog, dialog.cancelButton());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.name(), "Old");
    }
}

}
