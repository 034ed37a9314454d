#pragma once

#include "TemplateDialog.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class UserInteraction;

// "New code name": asks File New for the name and the author of a new code
// list. OK is refused while the name is empty; the author may be empty.
// Both start empty on every showing.
class CNewCodeNameDlg : public TemplateDialog
{
    Q_OBJECT

public:
    static const QString Caption;
    static const QString NameLabel;
    static const QString AuthorLabel;
    static const QString EmptyNameMessage;

    // The refusal of an empty name is shown through `ui`.
    explicit CNewCodeNameDlg(UserInteraction &ui, QWidget *parent = nullptr);

    // Texts taken over on OK, as bytes.
    const std::string &name() const { return m_name; }
    const std::string &author() const { return m_author; }

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *authorEdit() const { return m_authorEdit; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *authorLabel() const { return m_authorLabel; }

    void accept() override;

private:
    UserInteraction &m_ui;
    std::string m_name;
    std::string m_author;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QLabel *m_nameLabel;
    QLabel *m_authorLabel;
    QLineEdit *m_nameEdit;
    QLineEdit *m_authorEdit;
};
