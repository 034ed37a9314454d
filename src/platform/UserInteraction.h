#pragma once

#include <QString>

#include <string>

class QWidget;

// Everything through which Quillet asks the user something or tells the user
// something: message boxes, file choosers and the modal dialogs. The editor
// reaches the user only through this seam, so tests put a scripted
// implementation in its place and never wait on a modal window.
class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    enum class Icon { None, Warning };
    enum class Answer { Yes, No, Cancel };

    // A message box with caption "Quillet" and one OK button, owned by `owner`.
    virtual void showMessage(QWidget *owner, const QString &text, Icon icon) = 0;

    // "Save changes to ...?" with Yes, No and Cancel.
    virtual Answer askYesNoCancel(QWidget *owner, const QString &text) = 0;

    // A question with Yes and No, Yes the default ("Delete code ...?").
    // Returns whether the answer is Yes.
    virtual bool askYesNo(QWidget *owner, const QString &text) = 0;

    // File choosers with the filter "GeoDB file(*.crf)" and default suffix
    // "crf". An empty result means the user cancelled. The save chooser asks
    // before an existing file is replaced; the open chooser does not demand
    // that the file exists. Both start in `folder` (empty: the working
    // folder) and offer no file name.
    virtual QString chooseOpenPath(QWidget *owner, const QString &folder) = 0;
    virtual QString chooseSavePath(QWidget *owner, const QString &folder) = 0;

    // The new code list dialog. On OK fills name (never empty) and author
    // and returns true; on Cancel returns false and leaves both untouched.
    virtual bool askNewCodeName(QWidget *owner, std::string &name, std::string &author) = 0;

    // The rename dialog, opened with `name`. On OK stores the new name
    // (possibly empty) and returns true; on Cancel leaves it untouched.
    virtual bool askRenameCode(QWidget *owner, std::string &name) = 0;

    // The about box.
    virtual void showAbout(QWidget *owner) = 0;
};
