/*
 * Turns test steps into mouse and key events on the view's grid and tree, and reads the outcome
 * back as plain strings that a test can compare. SetUp builds the view and then diverts Qt's
 * messages, so that a complaint about the tree's model fails the running test until TearDown puts
 * the earlier handler back. Click positions are asked of the widgets at the moment of the click. A
 * failed ASSERT in a helper leaves only that helper; the test itself runs on.
 */
#include "ViewFixture.h"

#include "CrfWriter.h"
#include "ShownView.h"
#include "TextCodec.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTest>

#include <cstring>

namespace {

// Kept outside the fixture because Qt takes a plain function as handler, which has no access to a
// fixture object.
QtMessageHandler previousHandler = nullptr;

// What the item model tester finds wrong with the tree's model fails the
// test that made the model do it.
void failOnModelTesterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category may be null, so it is tested before strcmp reads it. The tester's debug
    // messages are passed on like other output.
    if (context.category && std::strcmp(context.category, "qt.modeltest") == 0 && type != QtDebugMsg) {
        ADD_FAILURE() << "code tree model: " << message.toStdString();
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

}

void ViewFixture::SetUp()
{
    ASSERT_TRUE(temp.isValid());
    // Set before the view exists, so a question asked during its construction fails the test too.
    ui.unexpected = [](const char *what) { ADD_FAILURE() << "unexpected question: " << what; };
    view = makeShownView(ui);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Has to precede the tester, which already checks the model in its constructor. Warning mode
    // makes it report through this handler instead of aborting.
    previousHandler = qInstallMessageHandler(&failOnModelTesterMessages);
    new QAbstractItemModelTester(view->tree()->model(), QAbstractItemModelTester::FailureReportingMode::Warning,
                                 view.get());
}

void ViewFixture::TearDown()
{
    // The tester is a child of the view and goes with it, so the handler stays in place until both
    // are gone.
    view.reset();
    qInstallMessageHandler(previousHandler);
}

void ViewFixture::newList(const std::string &name, const std::string &author)
{
    ui.newNames.push_back({true, name, author});
    view->OnFileNew();
}

void ViewFixture::clickCell(int row, int column, Qt::MouseButton button)
{
    QWidget *surface = grid().cellSurface(row, column);
    ASSERT_NE(surface, nullptr) << "no cell " << row << "," << column;
    QTest::mouseClick(surface, button, Qt::NoModifier, grid().cellCentre(row, column));
}

QLineEdit *ViewFixture::openEditor(int row, int column)
{
    if (grid().currentCell() != GridCellId{row, column})
        clickCell(row, column);
    // Asked again because the first click may not have moved the current cell: an open editor
    // whose text is refused keeps its place, and then that editor is what the caller gets.
    if (grid().currentCell() == GridCellId{row, column} && !grid().isEditing())
        clickCell(row, column);
    return editor();
}

QLineEdit *ViewFixture::editor() const
{
    return qobject_cast<QLineEdit *>(grid().editor());
}

void ViewFixture::type(const std::string &text, bool replace)
{
    QLineEdit *edit = editor();
    ASSERT_NE(edit, nullptr) << "no editor open";
    if (replace)
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // With no characters to type, nothing would overwrite the selection, so Delete has to empty
    // the cell.
    if (text.empty() && replace)
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, TextCodec::toScreen(text));
}

void ViewFixture::typeOnCurrent(const std::string &text)
{
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(grid().isEditing());
    // No editor is open yet, so the first key goes to the grid's focus proxy and the rest to the
    // editor it opened: "oak" is sent as "o", then "ak".
    QTest::keyClick(grid().focusProxy(), text[0]);
    ASSERT_NE(editor(), nullptr) << "typing did not start an edit";
    QTest::keyClicks(editor(), TextCodec::toScreen(text.substr(1)));
}

void ViewFixture::typeInCell(int row, int column, const std::string &text)
{
    ASSERT_NE(openEditor(row, column), nullptr) << "cell " << row << "," << column << " does not edit";
    type(text);
}

void ViewFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = grid().editor();
    if (!target)
        target = grid().focusProxy() ? grid().focusProxy() : &grid();
    QTest::keyClick(target, key, modifiers);
}

std::vector<std::string> ViewFixture::column(int column) const
{
    std::vector<std::string> texts;
    // Row 0 is left out, so element 0 of the result belongs to row 1.
    for (int row = 1; row < grid().rowCount(); ++row)
        texts.push_back(cell(row, column));
    return texts;
}

void ViewFixture::clickNode(const TreeNode &node)
{
    ASSERT_TRUE(node);
    // A node below a collapsed parent has no valid rectangle to click.
    for (TreeNode parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    tree().scrollTo(node.index());
    const QRect rect = tree().visualRect(node.index());
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void ViewFixture::clickExpandButton(const TreeNode &node)
{
    ASSERT_TRUE(node);
    tree().scrollTo(node.index());
    const QRect rect = tree().visualRect(node.index());
    ASSERT_TRUE(rect.isValid());
    // The rectangle begins right of the button, which sits in the indentation: with left 40 and
    // indentation 20, the click lands at x 30.
    const QPoint button(rect.left() - tree().indentation() / 2, rect.center().y());
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, Qt::NoModifier, button);
}

std::vector<std::string> ViewFixture::treeShape() const
{
    std::vector<std::string> lines;
    // The lambda is handed to itself, as it cannot name itself in its own body.
    const auto walk = [&](auto &&self, const TreeNode &node, int depth) -> void {
        lines.push_back(std::string(std::size_t(depth) * 2, ' ') + bytes(node));
        for (int i = 0; i < node->childCount(); ++i)
            self(self, node->child(i), depth + 1);
    };
    for (int i = 0; i < topLevelCount(); ++i)
        walk(walk, TreeNode::topLevel(tree(), i), 0);
    return lines;
}

std::vector<std::string> ViewFixture::records() const
{
    std::vector<std::string> result;
    for (const CodeData &record : list().records())
        result.push_back(record.Code + "|" + record.Shortcut);
    return result;
}

void ViewFixture::writeFile(const QString &name, const std::string &bytes) const
{
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

std::string ViewFixture::readFile(const QString &name) const
{
    QFile file(path(name));
    // Keeps a file that cannot be opened distinct from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

void ViewFixture::enterCodes(const std::vector<std::pair<std::string, std::string>> &codes)
{
    // Starts in the table's last row, the one that takes a new code, and relies on another row
    // following each code entered.
    int row = grid().rowCount() - 1;
    for (const auto &[code, shortcut] : codes) {
        typeInCell(row, 1, code);
        press(Qt::Key_Return);
        if (!shortcut.empty()) {
            typeInCell(row, 2, shortcut);
            press(Qt::Key_Return);
        }
        ++row;
    }
    clickNode(root());
}

void ViewFixture::openCodes(const std::vector<std::string> &codes)
{
    CodeList source;
    source.name = "L";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        source.appendCode(codes[i], std::to_string(i + 1));
        source.setDefault(codes[i], 1, "d" + codes[i]);
    }
    writeFile("list.crf", writeCrf(source));
    ASSERT_TRUE(view->openFile(path("list.crf")));
}
