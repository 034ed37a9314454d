#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QLabel;

// A fixed-size modal dialog laid out like a dialog template: its size and the
// places of its controls are given in dialog units of the 8-point dialog
// font. It has a caption and a close box, no help button and no size grip.
class TemplateDialog : public QDialog
{
    Q_OBJECT

public:
    TemplateDialog(const QString &caption, QSize sizeInUnits, QWidget *parent);

protected:
    // Puts a control at x,y with width w and height h, all in dialog units.
    static void place(QWidget *control, int x, int y, int w, int h);
    // Puts a text there as well, widened where this system's font needs
    // more room than the template gives, so that no text is cut off.
    static void placeText(QLabel *text, int x, int y, int w, int h);
};
