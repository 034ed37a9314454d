/*
 * Base for dialogs of fixed size: the constructor sets the frame, and derived classes then
 * position their controls in dialog units.
 */
#include "TemplateDialog.h"

#include "DialogUnits.h"

#include <QLabel>

TemplateDialog::TemplateDialog(const QString &caption, QSize sizeInUnits, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    // The layouts were made for an 8-point dialog font.
    QFont dialogFont = font();
    // Child controls inherit this font unless they set their own.
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setSizeGripEnabled(false);
    setFixedSize(DialogUnits::toPixels(sizeInUnits));
}

void TemplateDialog::place(QWidget *control, int x, int y, int w, int h)
{
    control->setGeometry(DialogUnits::toPixels(x, y, w, h));
}

void TemplateDialog::placeText(QLabel *text, int x, int y, int w, int h)
{
    const QRect cell = DialogUnits::toPixels(x, y, w, h);
    // The larger of cell and size hint wins in each direction, so set the label's text before this
    // call.
    text->setGeometry(QRect(cell.topLeft(), cell.size().expandedTo(text->sizeHint())));
}
