#include "CRenameCodeDlg.h"

#include "TextCodec.h"
#include "UserInteraction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QString CRenameCodeDlg::Caption = QStringLiteral("Rename CodeList");
const QString CRenameCodeDlg::NameLabel = QStringLiteral("New code name:");

CRenameCodeDlg::CRenameCodeDlg(UserInteraction &ui, QWidget *parent)
    : TemplateDialog(Caption, QSize(186, 90), parent)
    , m_ui(ui)
    // Created in tab order: OK, CANCEL, then the edit.
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("CANCEL"), this))
    , m_nameLabel(new QLabel(NameLabel, this))
    , m_nameEdit(new QLineEdit(this))
{
    place(m_ok, 23, 69, 50, 14);
    place(m_cancel, 89, 69, 50, 14);
    placeText(m_nameLabel, 35, 14, 70, 12);
    place(m_nameEdit, 34, 34, 97, 15);
    m_nameEdit->setObjectName(QStringLiteral("1002"));

    m_ok->setDefault(true);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_nameEdit);
    m_ok->setFocus();

    connect(m_ok, &QPushButton::clicked, this, &CRenameCodeDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CRenameCodeDlg::reject);
}

void CRenameCodeDlg::setName(const std::string &name)
{
    m_name = name;
    m_nameEdit->setText(TextCodec::toScreen(name));
}

void CRenameCodeDlg::accept()
{
    // A text left as it was keeps its bytes, which the screen may not be
    // able to show (a byte that is no character of the system's encoding).
    // A name the list's encoding cannot hold, or its file cannot carry,
    // keeps the dialog open.
    if (m_nameEdit->text() != TextCodec::toScreen(m_name)) {
        const TextCodec::Encoded name =
            TextCodec::encodeField(m_nameEdit->text(), CodeRules::TextField::Name, TextCodec::listEncoding());
        if (!name.refusal.isEmpty()) {
            m_ui.showMessage(this, name.refusal, UserInteraction::Icon::Warning);
            return;
        }
        m_name = name.bytes;
    }
    TemplateDialog::accept();
}
