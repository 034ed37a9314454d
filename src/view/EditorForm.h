#pragma once

// The editor's form: the code tree and the table at their places, in dialog
// units. At the form's own size they have exactly those places. Larger, they
// grow with it: the tree in height, the table in height and width (the
// table's last column takes the extra width). The scroll area around the
// form scrolls it when the window is smaller than the form.

#include <QRect>
#include <QSize>
#include <QWidget>

class CGridCtrl;

class EditorForm : public QWidget
{
    Q_OBJECT

public:
    explicit EditorForm(QWidget *parent = nullptr);

    // The two controls, children of the form.
    void place(QWidget *tree, CGridCtrl *table);

    // 411 x 200 dialog units, in pixels.
    static QSize formSize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    QWidget *m_tree = nullptr;
    CGridCtrl *m_table = nullptr;
};
