/*
 * Builds the whole about box in the constructor: the controls are created as children of the
 * dialog, which deletes them, then placed, filled and connected, so that OK closes the box through
 * accept.
 */
#include "CAboutDlg.h"

#include "AppIcon.h"
#include "DialogUnits.h"

#include <QLabel>
#include <QPushButton>

const QString CAboutDlg::Caption = QStringLiteral("About Quillet");
const QString CAboutDlg::VersionLine = QStringLiteral("Velmora Quillet Version 2.0");
const QString CAboutDlg::SecondLine = QStringLiteral("Code list editor for the KVR350");

CAboutDlg::CAboutDlg(QWidget *parent)
    : TemplateDialog(Caption, QSize(235, 55), parent)
    , m_icon(new QLabel(this))
    , m_version(new QLabel(VersionLine, this))
    , m_second(new QLabel(SecondLine, this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    // An icon control takes the size of its icon.
    m_icon->move(DialogUnits::toPixels(11, 17, 20, 20).topLeft());
    // Only the corner comes from the dialog units above; the size is in pixels, to match the
    // pixmap set below.
    m_icon->resize(32, 32);
    placeText(m_version, 40, 10, 119, 8);
    placeText(m_second, 40, 25, 119, 8);
    place(m_ok, 178, 7, 50, 16);

    m_icon->setPixmap(applicationIcon().pixmap(32, 32));
    m_ok->setDefault(true);
    m_ok->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &CAboutDlg::accept);
}
