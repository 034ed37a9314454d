/*
 * Draws the next step of a random user from the editor's present state, without carrying it out.
 * next() chooses a kind of action from a weighted table, with other weights while a cell editor is
 * open, and the kind's function fills in a UserAction: a verb, its arguments and the dialog
 * answers, which first() alone supplies. Targets are looked up through the driver at the moment of
 * drawing, so an action fits the screen as it is then. Each choice uses up random numbers, so
 * adding, dropping or reordering a draw changes what the same seed gives afterwards.
 */
#include "ActionGenerator.h"

#include "CGridCtrl.h"
#include "CQuilletView.h"
#include "EditorDriver.h"
#include "PastedTexts.h"
#include "TextCodec.h"

#include <QTreeView>

#include <iterator>

namespace {

// Weights are shares of their column's sum: Return has 8 of 89 when no editor is open and 20 of 96
// while editing. A weight of 0 keeps a key out of that state, as with F2 while editing.
struct WeightedKey
{
    const char *key;
    int idle;
    int editing;
};

// Keys as a user presses them, on the table, in an open editor or in the tree;
// the move keys and Delete go to whichever of them has the focus.
const WeightedKey Keys[] = {
    {"Return", 8, 20},      {"Esc", 3, 8},         {"Tab", 6, 10},        {"Shift+Tab", 4, 6},
    {"Up", 7, 5},           {"Down", 9, 6},        {"Left", 6, 3},        {"Right", 6, 3},
    {"PgUp", 3, 2},         {"PgDown", 3, 2},      {"Home", 3, 2},        {"End", 3, 2},
    {"Ctrl+Home", 1, 0},    {"Ctrl+End", 1, 0},    {"Ctrl+Down", 0, 3},   {"Ctrl+Up", 0, 2},
    {"Del", 6, 3},          {"Backspace", 2, 6},   {"F2", 3, 0},          {"Ctrl+A", 1, 1},
    {"Ctrl+S", 3, 3},       {"Ctrl+N", 1, 1},      {"Ctrl+O", 1, 1},      {"Alt+Up", 2, 1},
    {"Alt+Down", 2, 1},     {"Alt+Home", 1, 1},    {"Alt+End", 1, 1},     {"Ctrl+Tab", 2, 2},
    {"Ctrl+Shift+Tab", 1, 1},
};

}

ActionGenerator::ActionGenerator(EditorDriver &driver, std::mt19937_64 &random)
    : m_driver(driver)
    , m_random(random)
    , m_texts(random)
{
}

// Gives an index from 0 to choices - 1, each equally likely. choices must be at least 1, since 0 -
// 1 wraps round to the largest std::size_t; callers with a list that may be empty check it first.
std::size_t ActionGenerator::pick(std::size_t choices)
{
    return std::uniform_int_distribution<std::size_t>(0, choices - 1)(m_random);
}

std::string ActionGenerator::text()
{
    // The codes are gathered anew for each text, because earlier actions may have changed the
    // list.
    return m_texts.next(visibleCodes());
}

std::string ActionGenerator::dialogText()
{
    return pick(6) == 0 ? pastedText(m_random) : text();
}

const std::vector<ActionGenerator::Kind> &ActionGenerator::kinds()
{
    // Each entry holds a name, the weight without an open editor, the weight while editing and the
    // drawing function. The table is built once and shared, so the functions take the generator as
    // an argument instead of capturing one. "paste" has weight 0 without an open editor and is
    // then not drawn.
    static const std::vector<Kind> table = {
        {"click cell", 24, 12, [](ActionGenerator &g) { return g.clickCell("click"); }},
        {"double click cell", 6, 3, [](ActionGenerator &g) { return g.clickCell("dclick"); }},
        {"click table area", 1, 1, [](ActionGenerator &) { return UserAction{"click", {"table-empty"}, {}}; }},
        {"click node", 10, 6, [](ActionGenerator &g) { return g.clickNode("click", "node"); }},
        {"double click node", 2, 1, [](ActionGenerator &g) { return g.clickNode("dclick", "node"); }},
        {"click expand button", 2, 1, [](ActionGenerator &g) { return g.clickNode("click", "node-button"); }},
        {"click tree area", 1, 1, [](ActionGenerator &) { return UserAction{"click", {"tree-empty"}, {}}; }},
        {"right click cell", 2, 1, [](ActionGenerator &g) { return g.contextClick(g.clickCell("context")); }},
        {"right click node", 2, 1, [](ActionGenerator &g) { return g.contextClick(g.clickNode("context", "node")); }},
        {"type", 4, 34, [](ActionGenerator &g) { return g.typeText(); }},
        {"paste", 0, 8, [](ActionGenerator &g) { return UserAction{"paste", {pastedText(g.m_random)}, {}}; }},
        {"key", 22, 22, [](ActionGenerator &g) { return g.pressKey(); }},
        {"wheel", 4, 2, [](ActionGenerator &g) { return g.wheel(); }},
        {"scroll bar", 2, 1, [](ActionGenerator &g) { return g.scrollbar(); }},
        {"resize", 1, 1, [](ActionGenerator &g) { return g.resize(); }},
        {"File New", 1, 1, [](ActionGenerator &) { return UserAction{"menu", {"new"}, {}}; }},
        {"File Open", 2, 1, [](ActionGenerator &) { return UserAction{"menu", {"open"}, {}}; }},
        {"File Save", 2, 2, [](ActionGenerator &) { return UserAction{"menu", {"save"}, {}}; }},
        {"File Save As", 2, 1, [](ActionGenerator &) { return UserAction{"menu", {"saveas"}, {}}; }},
        {"Options CodeName", 1, 1, [](ActionGenerator &) { return UserAction{"menu", {"codename"}, {}}; }},
    };
    return table;
}

UserAction ActionGenerator::first()
{
    const QStringList fixtures = m_driver.user().crfFiles();
    // Without files the test stops before pick, so no random number is used. With files, one start
    // in three still makes a new list.
    if (fixtures.isEmpty() || pick(3) == 0) {
        std::string name = text();
        if (name.empty())  // the dialog takes no empty name
            name = "N";
        return UserAction{"menu", {"new"}, {{"new", false, {name, text()}}}};
    }
    const std::string file = fixtures[int(pick(std::size_t(fixtures.size())))].toStdString();
    return UserAction{"menu", {"open"}, {{"open", false, {file}}}};
}

UserAction ActionGenerator::next()
{
    const bool editing = m_driver.grid().isEditing();
    int total = 0;
    for (const Kind &kind : kinds())
        total += editing ? kind.editing : kind.idle;
    // The roll runs from 0 to total - 1 and each weight is taken off until it falls below 0.
    // Without an editor the total is 91: a roll of 25 leaves 1 after "click cell" (24) and -5
    // after "double click cell" (6), which is chosen. A weight of 0 cannot turn the roll negative.
    // The return after the loop is not reached while the weights add up to total.
    int roll = int(pick(std::size_t(total)));
    for (const Kind &kind : kinds()) {
        roll -= editing ? kind.editing : kind.idle;
        if (roll < 0)
            return kind.draw(*this);
    }
    return kinds().front().draw(*this);
}

UserAction ActionGenerator::clickCell(const char *verb)
{
    const CGridCtrl &grid = m_driver.grid();
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    std::vector<std::pair<int, int>> candidates;
    // Rolls 0 to 2 aim at the last row, 3 and 4 at the current cell, 5 to 9 at any cell. A branch
    // whose condition fails passes its rolls on: with one row or none, a roll of 1 goes to the
    // current cell if there is one, otherwise to the whole table.
    const std::size_t roll = pick(10);
    if (roll < 3 && rows > 1) {
        // The row for a new code.
        candidates = {{rows - 1, 1}, {rows - 1, 2}};
    } else if (roll < 5 && grid.currentCell().isValid()) {
        // The current cell again: that opens its editor.
        candidates = {{grid.currentCell().row, grid.currentCell().column}};
    } else {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                candidates.emplace_back(row, column);
        }
    }
    // This can empty the short lists of the first two branches too. There is no second draw then;
    // the click goes to "table-empty".
    std::erase_if(candidates, [&](const auto &cell) { return !m_driver.isCellClickable(cell.first, cell.second); });
    if (candidates.empty())
        return UserAction{verb, {"table-empty"}, {}};
    const auto [row, column] = candidates[pick(candidates.size())];
    UserAction action{verb, {"cell", std::to_string(row), std::to_string(column)}, {}};
    // One click in twenty holds Shift and one in twenty holds Ctrl. The key becomes a fourth
    // argument, which contextClick cuts off again.
    if (const std::size_t held = pick(20); held < 2)
        action.args.emplace_back(held == 0 ? "Shift" : "Ctrl");
    return action;
}

UserAction ActionGenerator::clickNode(const char *verb, const char *target)
{
    // The nodes on the screen, by path.
    const QTreeView &tree = m_driver.tree();
    const QAbstractItemModel *model = tree.model();
    std::vector<std::string> paths;
    // The lambda receives itself as self, since it cannot call itself by name. A path joins row
    // numbers from 0 with dots: "1.0" is the first child of the second top node.
    const auto walk = [&](auto &&self, const QModelIndex &parent, const std::string &prefix) -> void {
        for (int row = 0, rows = model->rowCount(parent); row < rows; ++row) {
            const QModelIndex node = model->index(row, 0, parent);
            const std::string path = prefix.empty() ? std::to_string(row) : prefix + "." + std::to_string(row);
            if (!m_driver.nodePoint(node).isNull())
                paths.push_back(path);
            // Children are visited even when the node itself has no point on the screen, as they
            // may be visible when their parent is scrolled out.
            if (tree.isExpanded(node))
                self(self, node, path);
        }
    };
    walk(walk, QModelIndex(), std::string());
    if (paths.empty())
        return UserAction{verb, {"tree-empty"}, {}};
    return UserAction{verb, {target, paths[pick(paths.size())]}, {}};
}

UserAction ActionGenerator::contextClick(UserAction action)
{
    // Items of the context menus to choose, besides none (the menu closed).
    static const std::vector<std::string> items = {"Delete Code", "Move Up", "Move Down", "Move to Top",
                                                   "Move to Bottom"};
    // The first argument tells whether clickCell or clickNode found a target. Their fallbacks
    // "table-empty" and "tree-empty" become a plain click without a menu choice.
    const std::string what = action.arg(0);
    if (what != "cell" && what != "node")  // nothing on the screen to click
        return UserAction{"click", {what}, {}};
    // A cell keeps "cell", row and column, a node "node" and its path, so a menu item added next
    // always has the same place.
    action.args.resize(what == "cell" ? 3 : 2);  // no Shift or Ctrl
    // With five items the draw runs from 0 to 5, and 5 adds no item.
    if (const std::size_t choice = pick(items.size() + 1); choice < items.size())
        action.args.push_back(items[choice]);
    return action;
}

UserAction ActionGenerator::typeText()
{
    // One text in three is marked "replace", and the mark goes before the text.
    const bool replace = pick(3) == 0;
    UserAction action{"type", {}, {}};
    if (replace)
        action.args.emplace_back("replace");
    action.args.push_back(text());
    return action;
}

UserAction ActionGenerator::pressKey()
{
    const bool editing = m_driver.grid().isEditing();
    int total = 0;
    for (const WeightedKey &key : Keys)
        total += editing ? key.editing : key.idle;
    // Same draw as in next(). While editing, a roll of 22 leaves 2 after Return (20) and -6 after
    // Esc (8), so Esc is pressed.
    int roll = int(pick(std::size_t(total)));
    for (const WeightedKey &key : Keys) {
        roll -= editing ? key.editing : key.idle;
        if (roll < 0)
            return UserAction{"key", {key.key}, {}};
    }
    return UserAction{"key", {"Return"}, {}};
}

UserAction ActionGenerator::wheel()
{
    // The doubled entries make a step of 120 in either direction twice as likely as one of 360.
    static const int deltas[] = {-360, -120, -120, 120, 120, 360};
    // Braced lists are evaluated from left to right, so the target is drawn before the distance.
    // The same order holds in scrollbar() and resize().
    return UserAction{"wheel", {pick(4) == 0 ? "tree" : "table", std::to_string(deltas[pick(std::size(deltas))])}, {}};
}

UserAction ActionGenerator::scrollbar()
{
    static const char *const places[] = {"0.02", "0.3", "0.5", "0.7", "0.98"};
    return UserAction{"click", {"scrollbar", pick(4) == 0 ? "h" : "v", places[pick(std::size(places))]}, {}};
}

UserAction ActionGenerator::resize()
{
    static const int widths[] = {300, 500, 700, 900};
    static const int heights[] = {200, 350, 500};
    return UserAction{"resize", {std::to_string(widths[pick(std::size(widths))]),
                                 std::to_string(heights[pick(std::size(heights))])}, {}};
}

std::vector<std::string> ActionGenerator::visibleCodes() const
{
    const CGridCtrl &grid = m_driver.grid();
    // As the user reads them: the screen text of their bytes, typed in UTF-8.
    const auto shown = [](const std::string &bytes) { return TextCodec::toScreen(bytes).toStdString(); };
    std::vector<std::string> codes;
    // In the code table mode the grid's rows come first, from row 1 to the last one, which
    // clickCell takes as the row for a new code. The list's records follow in every mode, so a
    // code can occur twice and is then offered twice.
    if (m_driver.view().tableMode() == CQuilletView::CodeTable) {
        for (int row = 1; row < grid.rowCount(); ++row)
            codes.push_back(shown(grid.cellText(row, 1)));
    }
    for (const CodeData &record : m_driver.view().codeList().records())
        codes.push_back(shown(record.Code));
    return codes;
}
