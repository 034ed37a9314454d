// The about box.
#include "QtPrinters.h"
#include "AppIcon.h"
#include "CAboutDlg.h"
#include "DialogUnits.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Expected places are given in dialog units and converted to pixels, so the test holds for
// whatever font the units are based on.
TEST(AboutDlg, ShowsIconProductLineAndOkAtTheirTemplatePlaces)
{
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    EXPECT_EQ(dialog.windowTitle(), "About Quillet");
    EXPECT_EQ(dialog.versionLabel()->text(), "Velmora Quillet Version 2.0");
    EXPECT_FALSE(dialog.secondLabel()->text().isEmpty());
    EXPECT_EQ(dialog.okButton()->text(), "OK");
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);

    EXPECT_EQ(dialog.size(), DialogUnits::toPixels(QSize(235, 55)));
    // Equal smallest and largest sizes mean that the user cannot resize the box.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // Texts start at their places and are never cut off.
    const std::pair<QLabel *, QRect> texts[] = {
        {dialog.versionLabel(), DialogUnits::toPixels(40, 10, 119, 8)},
        {dialog.secondLabel(), DialogUnits::toPixels(40, 25, 119, 8)},
    };
    for (const auto &[label, box] : texts) {
        EXPECT_EQ(label->pos(), box.topLeft());
        // The wider of the two counts: with a place 200 pixels wide and a text that needs 230, the
        // label must have at least 230.
        EXPECT_GE(label->width(), std::max(box.width(), label->fontMetrics().horizontalAdvance(label->text())));
        EXPECT_GE(label->height(), box.height());
    }
    EXPECT_EQ(dialog.okButton()->geometry(), DialogUnits::toPixels(178, 7, 50, 16));
    // The icon sits at its place in the size of the icon.
    EXPECT_EQ(dialog.iconLabel()->pos(), DialogUnits::toPixels(11, 17, 20, 20).topLeft());
    const QPixmap icon = dialog.iconLabel()->pixmap();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // QImage finds images of different pixel formats unequal, so the shown icon is brought to the
    // expected image's format before the two are compared.
    const QImage expected = applicationIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(icon.toImage().convertToFormat(expected.format()), expected);
}

TEST(AboutDlg, OkEnterAndEscEndIt)
{
    // The keys go to whichever widget has the focus when the box opens, as a user's would, so the
    // initial focus is tested as well.
    const std::pair<const char *, std::function<void(CAboutDlg &)>> ways[] = {
        {"OK", [](CAboutDlg &d) { QTest::mouseClick(d.okButton(), Qt::LeftButton); }},
        {"Enter", [](CAboutDlg &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Esc", [](CAboutDlg &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const auto &[label, end] : ways) {
        SCOPED_TRACE(label);
        // Each way gets a new box, since the one before has been closed.
        CAboutDlg dialog;
        dialog.show();
        // Without an active window there is no focus widget to send the keys to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        end(dialog);
        EXPECT_FALSE(dialog.isVisible());
    }
}

}
