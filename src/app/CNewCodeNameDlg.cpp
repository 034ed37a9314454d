#include "CNewCodeNameDlg.h"

#include "TextCodec.h"
#include "UserInteraction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QString CNewCodeNameDlg::Caption = QStringLiteral("New code name");
const QString CNewCodeNameDlg::NameLabel = QStringLiteral("Code Name:");
const QString CNewCodeNameDlg::AuthorLabel = QStringLiteral("Author:");
const QString CNewCodeNameDlg::EmptyNameMessage = QStringLiteral("Code name cann't be null!");

CNewCodeNameDlg::CNewCodeNameDlg(UserInteraction &ui, QWidget *parent)
    : TemplateDialog(Caption, QSize(167, 138), parent)
    , m_ui(ui)
    // Created in tab order: OK, CANCEL, then the two edits.
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("CANCEL"), this))
    , m_nameLabel(new QLabel(NameLabel, this))
    , m_authorLabel(new QLabel(AuthorLabel, this))
    , m_nameEdit(new QLineEdit(this))
    , m_authorEdit(new QLineEdit(this))
{
    place(m_ok, 23, 110, 50, 14);
    place(m_cancel, 90, 110, 50, 14);
    placeText(m_nameLabel, 29, 16, 42, 10);
    placeText(m_authorLabel, 29, 54, 29, 11);
    place(m_nameEdit, 27, 31, 117, 15);
    place(m_authorEdit, 27, 69, 117, 15);
    m_nameEdit->setObjectName(QStringLiteral("1002"));
    m_authorEdit->setObjectName(QStringLiteral("1003"));

    m_ok->setDefault(true);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_nameEdit);
    setTabOrder(m_nameEdit, m_authorEdit);
    m_ok->setFocus();

    connect(m_ok, &QPushButton::clicked, this, &CNewCodeNameDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CNewCodeNameDlg::reject);
}

void CNewCodeNameDlg::accept()
{
    // The new list is in the encoding of new lists; a text it cannot hold,
    // or a name its file cannot carry, keeps the dialog open.
    const ListEncoding encoding = ListEncoding::forNewList();
    const TextCodec::Encoded name = TextCodec::encodeField(m_nameEdit->text(), CodeRules::TextField::Name, encoding);
    const TextCodec::Encoded author = TextCodec::encode(m_authorEdit->text(), encoding);
    for (const TextCodec::Encoded *text : {&name, &author}) {
        if (!text->refusal.isEmpty()) {
            m_ui.showMessage(this, text->refusal, UserInteraction::Icon::Warning);
            return;
        }
    }
    m_name = name.bytes;
    m_author = author.bytes;
    // Exact test: a name of blanks only is a name.
    if (m_name.empty()) {
        m_ui.showMessage(this, EmptyNameMessage, UserInteraction::Icon::None);
        return;
    }
    TemplateDialog::accept();
}
