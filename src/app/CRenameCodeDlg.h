#pragma once

#include "TemplateDialog.h"

#include <string>

class UserInteraction;

class QLabel;
class QLineEdit;
class QPushButton;

// "Rename CodeList": asks the CodeName command for a new name of the open
// code list. Opens with the current name; OK takes any text, also none.
class CRenameCodeDlg : public TemplateDialog
{
    Q_OBJECT

public:
    static const QString Caption;
    static const QString NameLabel;

    explicit CRenameCodeDlg(UserInteraction &ui, QWidget *parent = nullptr);

    // The name shown in the edit; after OK, the name typed there (bytes).
    void setName(const std::string &name);
    const std::string &name() const { return m_name; }

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLabel *nameLabel() const { return m_nameLabel; }

    void accept() override;

private:
    UserInteraction &m_ui;
    std::string m_name;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QLabel *m_nameLabel;
    QLineEdit *m_nameEdit;
};
