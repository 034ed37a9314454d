#pragma once

#include "TemplateDialog.h"

class QLabel;
class QPushButton;

// "About Quillet": the application icon, the product and version line and
// one line about what Quillet is for.
class CAboutDlg : public TemplateDialog
{
    Q_OBJECT

public:
    static const QString Caption;
    static const QString VersionLine;
    static const QString SecondLine;

    explicit CAboutDlg(QWidget *parent = nullptr);

    QLabel *iconLabel() const { return m_icon; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *secondLabel() const { return m_second; }
    QPushButton *okButton() const { return m_ok; }

private:
    QLabel *m_icon;
    QLabel *m_version;
    QLabel *m_second;
    QPushButton *m_ok;
};
