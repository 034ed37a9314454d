/*
 * Asks the user through modal dialogs and turns each outcome into a plain answer. A question
 * builds its box or dialog and hands it to runOwned(), which goes through runModal() and copes
 * with an owner window that is destroyed meanwhile. Since the dialog may be gone afterwards, its
 * contents are read only after it was accepted. A dialog that vanished with its owner thus counts
 * as cancelled.
 */
#include "QtUserInteraction.h"

#include "CAboutDlg.h"
#include "CNewCodeNameDlg.h"
#include "CRenameCodeDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

const QString QtUserInteraction::FileFilter = QStringLiteral("GeoDB file(*.crf)");
const QString QtUserInteraction::DefaultSuffix = QStringLiteral("crf");

// The dialog has two owners, the unique_ptr and its Qt parent. The event loop inside runModal()
// can destroy the parent, which deletes the dialog; the QPointer then turns null, and release()
// drops the dangling pointer so that it is not deleted a second time. Callers must test the result
// before they touch `dialog`.
template<class Dialog>
int QtUserInteraction::runOwned(std::unique_ptr<Dialog> &dialog)
{
    const QPointer<QDialog> alive(dialog.get());
    const int result = runModal(*dialog);
    if (alive)
        return result;
    // Deleted with its owner: nothing is left to delete.
    static_cast<void>(dialog.release());
    return QDialog::Rejected;
}

void QtUserInteraction::showMessage(QWidget *owner, const QString &text, Icon icon)
{
    auto box = makeMessageBox(owner, text, icon);
    runOwned(box);
}

UserInteraction::Answer QtUserInteraction::askYesNoCancel(QWidget *owner, const QString &text)
{
    auto box = makeQuestionBox(owner, text);
    // The default branch takes Cancel and also QDialog::Rejected, which is what a box deleted with
    // its owner yields.
    switch (runOwned(box)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool QtUserInteraction::askYesNo(QWidget *owner, const QString &text)
{
    auto box = makeQuestionBox(owner, text);
    // Replacing the buttons drops Cancel, which makeQuestionBox() made the escape button, so
    // Escape is given to No instead. Without a button for it, Escape could not be relied on to
    // close the box.
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    return runOwned(box) == QMessageBox::Yes;
}

QString QtUserInteraction::chooseOpenPath(QWidget *owner, const QString &folder)
{
    return chosenPath(makeOpenDialog(owner, folder));
}

QString QtUserInteraction::chooseSavePath(QWidget *owner, const QString &folder)
{
    return chosenPath(makeSaveDialog(owner, folder));
}

bool QtUserInteraction::askNewCodeName(QWidget *owner, std::string &name, std::string &author)
{
    auto dialog = std::make_unique<CNewCodeNameDlg>(*this, owner);
    // On any refusal `name` and `author` keep the caller's values, and `dialog` may be empty.
    if (runOwned(dialog) != QDialog::Accepted)
        return false;
    name = dialog->name();
    author = dialog->author();
    return true;
}

bool QtUserInteraction::askRenameCode(QWidget *owner, std::string &name)
{
    auto dialog = std::make_unique<CRenameCodeDlg>(*this, owner);
    // The dialog opens with the present name, so the caller passes it in through `name`; it is
    // overwritten only on acceptance.
    dialog->setName(name);
    if (runOwned(dialog) != QDialog::Accepted)
        return false;
    name = dialog->name();
    return true;
}

void QtUserInteraction::showAbout(QWidget *owner)
{
    auto dialog = std::make_unique<CAboutDlg>(owner);
    runOwned(dialog);
}

std::unique_ptr<QMessageBox> QtUserInteraction::makeMessageBox(QWidget *owner, const QString &text,
                                                               Icon icon)
{
    auto box = std::make_unique<QMessageBox>(
        icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
        QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box->setDefaultButton(QMessageBox::Ok);
    keepCaptionReadable(*box);
    return box;
}

std::unique_ptr<QMessageBox> QtUserInteraction::makeQuestionBox(QWidget *owner, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, QApplication::applicationName(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    keepCaptionReadable(*box);
    return box;
}

// A box with a short text is narrower than its title bar needs: the window
// manager cuts the caption to make room for its buttons. The box is made at
// least as wide as the caption with room for those buttons.
void QtUserInteraction::keepCaptionReadable(QMessageBox &box)
{
    // The widening relies on QMessageBox using a grid layout; with any other layout the box keeps
    // its usual width.
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    constexpr int TitleBarButtons = 160;  // close, maximise, minimise and the window menu
    // The title bar's real font is not known here, so the caption is measured in bold and half as
    // much is added: a caption 100 pixels wide asks for 100 * 3 / 2 + 160 = 310 pixels.
    QFont title = box.font();
    title.setBold(true);
    const int width = QFontMetrics(title).horizontalAdvance(box.windowTitle()) * 3 / 2 + TitleBarButtons;
    // QMessageBox takes its size from its layout, so the width is demanded there: a spacer without
    // height, in a new last row across all columns, widens the box without making it taller. The
    // layout owns the spacer.
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), layout->rowCount(), 0,
                    1, layout->columnCount());
}

std::unique_ptr<QFileDialog> QtUserInteraction::makeOpenDialog(QWidget *owner, const QString &folder)
{
    auto dialog = makeFileDialog(owner, folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A name that cannot be opened is reported by the reader, not refused here.
    dialog->setFileMode(QFileDialog::AnyFile);
    return dialog;
}

std::unique_ptr<QFileDialog> QtUserInteraction::makeSaveDialog(QWidget *owner, const QString &folder)
{
    auto dialog = makeFileDialog(owner, folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

std::unique_ptr<QFileDialog> QtUserInteraction::makeFileDialog(QWidget *owner, const QString &folder)
{
    auto dialog = std::make_unique<QFileDialog>(owner);
    // Without a folder the chooser starts where Qt puts it.
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    // Qt's own dialog: the desktop's choosers neither add the default suffix
    // nor let an open chooser take a name that does not exist.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setNameFilter(FileFilter);
    // Added to a typed name that has no suffix: "list" becomes "list.crf".
    dialog->setDefaultSuffix(DefaultSuffix);
    return dialog;
}

// Owns the chooser, which is deleted on return. An empty string stands for a cancelled chooser,
// one lost with its owner, and an empty selection alike.
QString QtUserInteraction::chosenPath(std::unique_ptr<QFileDialog> dialog)
{
    if (runOwned(dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// Virtual, so that a derived class can supply a result without opening a window.
int QtUserInteraction::runModal(QDialog &dialog)
{
    return dialog.exec();
}
