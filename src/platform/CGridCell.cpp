/*
 * Builds a cell's frameless line edit, owned by the given parent.
 */
#include "CGridCell.h"

#include <QLineEdit>

QLineEdit *CGridCell::createEditor(QWidget *parent) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}
