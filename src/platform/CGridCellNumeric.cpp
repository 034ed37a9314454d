#include "CGridCellNumeric.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

QLineEdit *CGridCellNumeric::createEditor(QWidget *parent) const
{
    QLineEdit *editor = CGridCell::createEditor(parent);
    // Only the digits 0 to 9, whether typed or pasted; a paste that holds
    // anything else is refused whole.
    static const QRegularExpression digitsOnly(QStringLiteral("[0-9]*"));
    editor->setValidator(new QRegularExpressionValidator(digitsOnly, editor));
    return editor;
}
