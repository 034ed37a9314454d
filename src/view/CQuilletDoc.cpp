#include "CQuilletDoc.h"

#include "CrfWriter.h"
#include "EditedCodeList.h"
#include "PathBytes.h"
#include "TextCodec.h"
#include "UserInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

QString fromPathBytes(const std::string &path)
{
    return PathBytes::toPath(path);
}

std::string toPathBytes(const QString &path)
{
    return PathBytes::fromPath(path);
}

}

CQuilletDoc::CQuilletDoc(UserInteraction &ui, QWidget *dialogOwner, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_dialogOwner(dialogOwner)
    , m_codes(new EditedCodeList(this))
{
}

void CQuilletDoc::newList()
{
    if (!saveModified())
        return;
    std::string name;
    std::string author;
    if (!m_ui.askNewCodeName(m_dialogOwner->window(), name, author))
        return;
    // The tree and the table follow: both start anew. The dialog refuses a
    // name the file cannot carry; one that comes some other way is refused
    // here the same way.
    if (const auto refused = m_codes->startNew(name, author))
        m_ui.showMessage(m_dialogOwner->window(), QString::fromStdString(refused->message),
                         UserInteraction::Icon::Warning);
}

void CQuilletDoc::rename()
{
    std::string name = m_codes->list().name;
    if (!m_ui.askRenameCode(m_dialogOwner->window(), name))
        return;
    // The dialog refuses a name the file cannot carry; a name that comes
    // some other way is refused here the same way.
    if (const auto refused = m_codes->setName(name))
        m_ui.showMessage(m_dialogOwner->window(), QString::fromStdString(refused->message),
                         UserInteraction::Icon::Warning);
}

void CQuilletDoc::open()
{
    if (!saveModified())
        return;
    const QString path = m_ui.chooseOpenPath(m_dialogOwner, chooserFolder());
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).absolutePath();
    openFile(path);
}

bool CQuilletDoc::openFile(const QString &path)
{
    const CrfLoadResult result = m_codes->load(toPathBytes(QFileInfo(path).absoluteFilePath()));
    if (!result.opened) {
        m_ui.showMessage(m_dialogOwner, QString::fromLatin1(CrfMessages::OpenFailed), UserInteraction::Icon::None);
        return false;
    }
    // The tree and the table show what was read before the message tells
    // why the reading stopped.
    if (!result.reading.complete())
        m_ui.showMessage(m_dialogOwner, QString::fromStdString(result.reading.message()), UserInteraction::Icon::None);
    emit fileOpened();
    return true;
}

QString CQuilletDoc::chooserFolder() const
{
    // The folder of the file being edited, else the last one chosen.
    const std::string &file = m_codes->list().filePath;
    return file.empty() ? m_lastFolder : QFileInfo(fromPathBytes(file)).absolutePath();
}

bool CQuilletDoc::save()
{
    // What is still being edited is saved too, once the table accepts it.
    if (!runEndEditStep())
        return false;
    std::string path = m_codes->list().filePath;
    if (path.empty()) {
        const QString chosen = m_ui.chooseSavePath(m_dialogOwner, chooserFolder());
        if (chosen.isEmpty())
            return false;
        m_lastFolder = QFileInfo(chosen).absolutePath();
        path = toPathBytes(chosen);
    }
    return saveTo(path);
}

bool CQuilletDoc::saveAs()
{
    if (!runEndEditStep())
        return false;
    const QString chosen = m_ui.chooseSavePath(m_dialogOwner, chooserFolder());
    if (chosen.isEmpty())
        return false;
    m_lastFolder = QFileInfo(chosen).absolutePath();
    // The chosen file is the list's file from now on, also when writing it
    // fails: the next Save tries it again rather than the file it came from.
    m_codes->setFilePath(toPathBytes(chosen));
    return saveTo(m_codes->list().filePath);
}

bool CQuilletDoc::saveTo(const std::string &path)
{
    if (saveFileAtomically(path, writeCrf(m_codes->list()), m_saveFileCalls)) {
        m_ui.showMessage(m_dialogOwner, QString::fromLatin1(CrfMessages::SaveFailed), UserInteraction::Icon::None);
        return false;
    }
    m_codes->setFilePath(path);
    m_codes->setModified(false);
    return true;
}

bool CQuilletDoc::isModified() const
{
    return m_codes->isModified();
}

bool CQuilletDoc::saveModified()
{
    // A code or default value still being typed is unsaved work too: the
    // step commits it first. A rejected one has been reported and is not
    // part of the code list, so the question goes on as after a tree click;
    // but it cannot be saved either, so Yes then stops the command.
    const bool accepted = runEndEditStep();
    if (!m_codes->isModified())
        return true;
    const CodeList &list = m_codes->list();
    const QString shown = list.filePath.empty() ? TextCodec::toScreen(list.name)
                                                : QFileInfo(fromPathBytes(list.filePath)).fileName();
    switch (m_ui.askYesNoCancel(m_dialogOwner->window(), QStringLiteral("Save changes to %1?").arg(shown))) {
    case UserInteraction::Answer::Yes:
        return accepted && save();
    case UserInteraction::Answer::No:
        return true;
    case UserInteraction::Answer::Cancel:
        break;
    }
    return false;
}
