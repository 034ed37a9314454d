// Texts typed, pasted or dropped into the table reach the list only when its
// file can carry them back byte for byte and its encoding can hold every
// character; anything else is refused as a duplicate code is, and nothing
// changes. Texts nobody touched keep their bytes in every encoding.

#include "ViewFixture.h"

#include "CrfWriter.h"
#include "TextCodec.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

const QString LineBreakRefused = QStringLiteral("A code list file cannot hold a line break!");
const QString QuoteCommaRefused = QStringLiteral("A code list file cannot hold a double quote followed by a comma!");
const QString OmegaRefused =
    QStringLiteral("The character \"\u03A9\" (U+03A9) cannot be stored in a Windows-1252 code list!");

using TextRuleEdit = ViewFixture;

// Types text key by key; characters beyond ASCII come as keys without a key
// code, as an input method delivers them.
void typeCharacters(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Pastes `text` through the open cell editor's own context menu: the Menu
// key's event, then Paste chosen in the menu with the keyboard.
void pasteThroughEditorMenu(QLineEdit *editor, const QString &text)
{
    ASSERT_NE(editor, nullptr) << "no editor open";
    QApplication::clipboard()->setText(text);
    // The editor's menu pops up and waits for the user.
    const QPoint centre = editor->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, editor->mapToGlobal(centre));
    QCoreApplication::sendEvent(editor, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the editor has no menu";
    for (QAction *action : menu->actions()) {
        if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste"))) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
    }
    FAIL() << "the editor's menu offered no Paste";
}

TEST_F(TextRuleEdit, ASpreadsheetCellPastedIntoADefaultValueIsRefusedAndTheFileStaysReadable)
{
    openCodes({"A", "B"});
    const std::string before = readFile(QStringLiteral("list.crf"));
    clickNode(codeNode(0));  // A's attribute table
    openEditor(1, 2);
    editor()->selectAll();
    pasteThroughEditorMenu(editor(), QStringLiteral("oak\r\n"));
    ASSERT_EQ(editor()->text(), QStringLiteral("oak\r\n"));
    clickCell(3, 2);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, LineBreakRefused);
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::Warning);
    EXPECT_EQ(grid().currentCell(), (GridCellId{1, 2}));
    ASSERT_TRUE(grid().isEditing());
    EXPECT_EQ(editor()->text(), QStringLiteral("oak\r\n"));
    EXPECT_EQ(list().recordAt(0).defaultValue(1), "dA");
    EXPECT_FALSE(view->isModified());

    // Save writes nothing the reader cannot take back; the user mends the
    // text, and it is committed.
    view->OnFileSave();
    EXPECT_EQ(readFile(QStringLiteral("list.crf")), before);
    type("oak");
    clickCell(3, 2);
    EXPECT_EQ(list().recordAt(0).defaultValue(1), "oak");
}

TEST_F(TextRuleEdit, ACodeWithALineBreakPastedIntoANewRowIsRefused)
{
    openCodes({"A"});
    openEditor(2, 1);
    pasteThroughEditorMenu(editor(), QStringLiteral("OAK\r\n"));
    clickCell(1, 2);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, LineBreakRefused);
    EXPECT_EQ(grid().currentCell(), (GridCellId{2, 1}));
    ASSERT_TRUE(grid().isEditing());
    EXPECT_EQ(editor()->text(), QStringLiteral("OAK\r\n"));
    EXPECT_EQ(records(), std::vector<std::string>{"A|1"});
    EXPECT_EQ(treeShape().size(), 1u + 9u);

    // Mended, it becomes the second code, in the row it was typed into.
    type("OAK");
    clickCell(1, 2);
    EXPECT_EQ(records(), (std::vector<std::string>{"A|1", "OAK|"}));
}

TEST_F(TextRuleEdit, QuotesAreTakenUnlessOneWouldEndTheValue)
{
    struct Case
    {
        const char *typed;
        bool taken;
    };
    const Case cases[] = {
        {"x\",y", false},
        {"a\" \t,b", false},
        {"say \"hi\", then", false},
        {"say \"hi\" now, then", true},
        {"2\" pipe", true},
        {"\"quoted\"", true},
    };
    openCodes({"A"});
    clickNode(codeNode(0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui.messages.clear();
        openEditor(2, 2);
        editor()->setText(QString::fromUtf8(c.typed));
        clickCell(4, 2);
        if (c.taken) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(list().recordAt(0).defaultValue(2), c.typed);
        } else {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, QuoteCommaRefused);
            EXPECT_TRUE(grid().isEditing());
            press(Qt::Key_Escape);
            clickCell(4, 2);
        }
    }
}

// A list written on a Windows PC in the field office.
class Windows1252List : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        CodeList source;
        source.name = "Stra\xDF" "en";
        source.appendCode("M\xFCller", "1");
        source.setDefault("M\xFCller", 1, "M\xFCller \x81\x9D");
        writeFile("office.crf", writeCrf(source));
        ASSERT_TRUE(view->openFile(path("office.crf")));
        original = source;
    }
    CodeList original;
};

TEST_F(Windows1252List, ShowsItsLettersAndKeepsTheBytesNobodyTouched)
{
    EXPECT_EQ(view->editedList().encoding(), ListEncoding(1252));
    EXPECT_EQ(root().text(), QStringLiteral("Stra\u00DFen"));
    clickNode(codeNode(0));
    openEditor(1, 2);
    EXPECT_EQ(editor()->text(), QStringLiteral("M\u00FCller \u0081\u009D"));
    press(Qt::Key_End);
    typeCharacters(editor(), QStringLiteral("X\u00FC"));
    clickCell(3, 2);
    view->OnFileSave();

    CodeList expected = original;
    expected.setDefault("M\xFCller", 1, "M\xFCller \x81\x9D" "X\xFC");
    EXPECT_EQ(readFile(QStringLiteral("office.crf")), writeCrf(expected));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Windows1252List, ACharacterItCannotHoldIsRefusedAndNothingIsStored)
{
    clickNode(codeNode(0));
    openEditor(1, 2);
    press(Qt::Key_End);
    typeCharacters(editor(), QStringLiteral("\u03A9"));
    clickCell(3, 2);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, OmegaRefused);
    EXPECT_EQ(ui.messages[0].icon, UserInteraction::Icon::Warning);
    ASSERT_TRUE(grid().isEditing());
    EXPECT_EQ(grid().currentCell(), (GridCellId{1, 2}));
    EXPECT_EQ(editor()->text(), QStringLiteral("M\u00FCller \u0081\u009D\u03A9"));
    EXPECT_EQ(cell(1, 2), "M\xFCller \x81\x9D");
    EXPECT_EQ(list().recordAt(0), original.recordAt(0));
    EXPECT_FALSE(view->isModified());

    // In the code table, the same for a code.
    clickNode(root());
    ui.messages.clear();
    openEditor(1, 1);
    typeCharacters(editor(), QStringLiteral("A\u03A9B\u0449C"));
    clickCell(2, 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, OmegaRefused);
    EXPECT_EQ(list().recordAt(0).Code, "M\xFCller");
}

TEST_F(TextRuleEdit, ANewListIsInTheSystemsEncoding)
{
    // UTF-8 on Linux, which takes any character; the code page on Windows,
    // which refuses what it cannot hold.
    newList("L");
    const ListEncoding encoding = ListEncoding::forNewList();
    EXPECT_EQ(view->editedList().encoding(), encoding);
    openEditor(1, 1);
    typeCharacters(editor(), QStringLiteral("\u03A9\u0449\u00FC"));
    clickNode(root());
    if (encoding.isUtf8()) {
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(records(), std::vector<std::string>{"\xCE\xA9\xD1\x89\xC3\xBC|"});
    } else {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("The character \"\u03A9\" (U+03A9) cannot be stored")));
        EXPECT_TRUE(records().empty());
    }
}

TEST_F(TextRuleEdit, AListOfAsciiTextsTakesWhatANewListTakes)
{
    // Its texts read the same in every encoding, so it is in that of a new
    // list: a list saved on Linux before any letter beyond ASCII was typed
    // still takes one when opened again.
    openCodes({"A", "B"});
    const ListEncoding encoding = ListEncoding::forNewList();
    EXPECT_EQ(view->editedList().encoding(), encoding);
    openEditor(1, 1);
    editor()->selectAll();
    typeCharacters(editor(), QStringLiteral("ď"));
    clickNode(root());
    if (encoding.isUtf8()) {
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(list().recordAt(0).Code, "\xC4\x8F");
    } else {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(list().recordAt(0).Code, "A");
    }
}

TEST_F(TextRuleEdit, ARenameTheFileCannotCarryIsRefused)
{
    openCodes({"A"});
    ui.renames.push_back({true, "North\r\nSouth"});
    view->OnCodeName();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, LineBreakRefused);
    EXPECT_EQ(list().name, "L");
    EXPECT_FALSE(view->isModified());
}

} // namespace
