/*
 * Makes a cell's line edit and fills it in two separate steps: createCellEditor sets kind, font
 * and colours, and setEditorData puts in the text. The createEditor override leads to the same
 * code, with the base colour of the view's palette as the default background.
 */
#include "GridItemDelegate.h"

#include "CGridCell.h"
#include "CGridCellNumeric.h"
#include "GridTableModel.h"

#include <QBrush>
#include <QFont>
#include <QLineEdit>

QLineEdit *GridItemDelegate::createCellEditor(QWidget *parent, const QModelIndex &index,
                                              const QColor &defaultBackground) const
{
    const auto *model = qobject_cast<const GridTableModel *>(index.model());
    // An index of another kind of model fails the cast and gets the plain editor. The cell object
    // is a temporary that only makes the editor.
    QLineEdit *editor = model && model->isNumeric(index) ? CGridCellNumeric().createEditor(parent)
                                                         : CGridCell().createEditor(parent);
    const QVariant font = index.data(Qt::FontRole);
    if (font.isValid())
        editor->setFont(font.value<QFont>());
    QPalette palette = editor->palette();
    const QVariant background = index.data(Qt::BackgroundRole);
    // Only the colour of the brush is used, not its pattern.
    palette.setColor(QPalette::Base, background.isValid() ? background.value<QBrush>().color() : defaultBackground);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid())
        palette.setColor(QPalette::Text, foreground.value<QBrush>().color());
    editor->setPalette(palette);
    return editor;
}

QWidget *GridItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    return createCellEditor(parent, index, option.palette.color(QPalette::Base));
}

void GridItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        lineEdit->setText(index.data(Qt::EditRole).toString());
}
