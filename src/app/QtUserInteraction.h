#pragma once

#include "UserInteraction.h"

#include <memory>

class QDialog;
class QFileDialog;
class QMessageBox;

// The real seam: Qt message boxes, Qt's own file dialogs and Quillet's
// dialogs, each shown modally. The make... functions build the configured
// boxes and choosers without showing them; every modal run goes through
// runModal().
class QtUserInteraction : public UserInteraction
{
public:
    static const QString FileFilter;  // "GeoDB file(*.crf)"
    static const QString DefaultSuffix;  // "crf"

    void showMessage(QWidget *owner, const QString &text, Icon icon) override;
    Answer askYesNoCancel(QWidget *owner, const QString &text) override;
    bool askYesNo(QWidget *owner, const QString &text) override;
    QString chooseOpenPath(QWidget *owner, const QString &folder) override;
    QString chooseSavePath(QWidget *owner, const QString &folder) override;
    bool askNewCodeName(QWidget *owner, std::string &name, std::string &author) override;
    bool askRenameCode(QWidget *owner, std::string &name) override;
    void showAbout(QWidget *owner) override;

    // Caption = the application name, one OK button, the given icon.
    static std::unique_ptr<QMessageBox> makeMessageBox(QWidget *owner, const QString &text,
                                                       Icon icon);
    // Caption = the application name, Yes, No and Cancel.
    static std::unique_ptr<QMessageBox> makeQuestionBox(QWidget *owner, const QString &text);
    // Open: any name may be typed, the file need not exist.
    static std::unique_ptr<QFileDialog> makeOpenDialog(QWidget *owner, const QString &folder = {});
    // Save: asks before an existing file is replaced.
    static std::unique_ptr<QFileDialog> makeSaveDialog(QWidget *owner, const QString &folder = {});

protected:
    // Runs a configured box, chooser or dialog modally and returns its result.
    virtual int runModal(QDialog &dialog);

private:
    // runModal() on a dialog owned by `dialog` and by its owner window. When
    // the window goes while the dialog is open, the dialog goes with it:
    // `dialog` is then empty and the result is QDialog::Rejected.
    template<class Dialog>
    int runOwned(std::unique_ptr<Dialog> &dialog);

    static std::unique_ptr<QFileDialog> makeFileDialog(QWidget *owner, const QString &folder);
    static void keepCaptionReadable(QMessageBox &box);
    QString chosenPath(std::unique_ptr<QFileDialog> dialog);
};
