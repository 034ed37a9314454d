/*
 * Places the code tree and the code table on a form laid out in dialog units, and hands any space
 * beyond the form's basic size to them.
 */
#include "EditorForm.h"

#include "CGridCtrl.h"
#include "DialogUnits.h"

#include <algorithm>

namespace {

// Places in dialog units.
const QSize FormUnits(411, 200);
// Across, 7 + 111 ends the tree at 118, the table runs from 120 to 404, and 7 units remain of 411.
QRect treePlace() { return DialogUnits::toPixels(7, 7, 111, 186); }
QRect tablePlace() { return DialogUnits::toPixels(120, 7, 284, 186); }

}

EditorForm::EditorForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("form"));
    setMinimumSize(formSize());
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

QSize EditorForm::formSize()
{
    return DialogUnits::toPixels(FormUnits);
}

void EditorForm::place(QWidget *tree, CGridCtrl *table)
{
    m_tree = tree;
    m_table = table;
    m_tree->setParent(this);
    m_table->setParent(this);
    m_table->setWidthBase(tablePlace().width());
    layOut();
}

void EditorForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void EditorForm::layOut()
{
    // A resize can arrive before place() has supplied the widgets.
    if (!m_tree || !m_table)
        return;
    const QSize form = formSize();
    // A form 20 pixels wider and 10 taller makes both widgets 10 taller, but only the table 20
    // wider.
    const int wider = std::max(0, width() - form.width());
    const int taller = std::max(0, height() - form.height());
    m_tree->setGeometry(treePlace().adjusted(0, 0, 0, taller));
    m_table->setGeometry(tablePlace().adjusted(0, 0, wider, taller));
}
