#pragma once

// A table control in a shown window, showing a table like the editor's code
// table (header row, row-number column, text column 1, numeric column 2), and an
// owner that records every end-of-edit step and every announced cell edit,
// and answers the step as the test says.

#include "CGridCtrl.h"
#include "TestTableModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

class GridFixture : public ::testing::Test
{
public:
    struct Seen
    {
        enum Kind { Label, Step };
        Kind code;
        int row;
        int column;
        friend bool operator==(const Seen &, const Seen &) = default;
        friend std::ostream &operator<<(std::ostream &out, const Seen &s)
        {
            return out << (s.code == Step ? "step" : "label") << "(" << s.row << ", "
                       << s.column << ")";
        }
    };

protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 400);
        grid = new CGridCtrl(window.get());
        grid->setGeometry(10, 10, 400, 300);
        grid->setEndEditHandler([this](GridCellId cell) {
            const Seen n{Seen::Step, cell.row, cell.column};
            seen.push_back(n);
            int result = endEditAnswer;
            if (onNotified)
                onNotified(n, &result);
            return result >= 0;
        });
        QObject::connect(grid, &CGridCtrl::cellEdited, [this](int row, int column) {
            const Seen n{Seen::Label, row, column};
            seen.push_back(n);
            if (onNotified)
                onNotified(n, nullptr);
        });
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        model.reset();
    }

public:
    // Header row "No.", "Code", "Short cut" and `dataRows` rows; row r holds
    // "r", "C<r>" and "<r>". A table built anew has no current cell.
    void buildCodeTable(int dataRows)
    {
        grid->setModel(nullptr);
        model = std::make_unique<TestTableModel>();
        for (int row = 1; row <= dataRows; ++row)
            appendRow("C" + std::to_string(row), std::to_string(row));
        grid->setModel(model.get());
        for (int column = 0; column < 3; ++column)
            grid->setColumnWidth(column, column == 0 ? 40 : 150);
        grid->setRowHeights(24);
        seen.clear();
    }

    void appendRow(const std::string &code, const std::string &shortcut) { model->appendRow(code, shortcut); }

    // The scrolling table itself, which takes keys when no editor is open.
    QTableView *table() const { return grid->findChild<QTableView *>(); }
    QLineEdit *lineEditor() const { return qobject_cast<QLineEdit *>(grid->editor()); }

    void press(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(grid->cellSurface(row, column), button, {}, grid->cellCentre(row, column));
    }
    void release(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(grid->cellSurface(row, column), button, {}, grid->cellCentre(row, column));
    }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        press(row, column, button);
        release(row, column, button);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    // Types ASCII text where the keyboard focus is, as the user does.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }

    std::vector<Seen> endEdits() const { return only(Seen::Step); }
    std::vector<Seen> labelEdits() const { return only(Seen::Label); }

    std::vector<Seen> only(Seen::Kind code) const
    {
        std::vector<Seen> result;
        for (const Seen &s : seen)
            if (s.code == code)
                result.push_back(s);
        return result;
    }

    static Seen step(int row, int column) { return {Seen::Step, row, column}; }
    static Seen label(int row, int column) { return {Seen::Label, row, column}; }

    std::unique_ptr<QWidget> window;
    CGridCtrl *grid = nullptr;
    std::unique_ptr<TestTableModel> model;
    std::vector<Seen> seen;
    // The answer to the step: negative turns it down.
    int endEditAnswer = 0;
    // Called for each step and cell edit; for a step `result` holds the
    // answer to give (negative turns it down), for a cell edit it is null.
    std::function<void(const Seen &, int *result)> onNotified;
};

inline std::ostream &operator<<(std::ostream &out, const GridCellId &cell)
{
    return out << "(" << cell.row << ", " << cell.column << ")";
}
