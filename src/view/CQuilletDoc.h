#pragma once

// The document: the code list being edited and its file. It owns the
// EditedCodeList and carries out the file commands (New, Open, Save, Save
// As, CodeName) with their questions: the save-changes question, the file
// choosers and the messages, and the rules for the file path.
//
// Every command first runs the table's end-of-edit step (the step given
// with setEndEditStep), so that what is still being typed takes part.

#include "FileIo.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <utility>

class EditedCodeList;
class QWidget;
class UserInteraction;

class CQuilletDoc : public QObject
{
    Q_OBJECT

public:
    // Questions and messages go to `ui`, over `dialogOwner`.
    CQuilletDoc(UserInteraction &ui, QWidget *dialogOwner, QObject *parent = nullptr);

    EditedCodeList &codes() const { return *m_codes; }

    // The end-of-edit step: true when what was typed is accepted.
    void setEndEditStep(std::function<bool()> step) { m_endEditStep = std::move(step); }

    // --- commands ------------------------------------------------------------
    void newList();
    void open();
    // Opens a file as Open does after its chooser. Returns false when it
    // could not be opened.
    bool openFile(const QString &path);
    // Each returns whether the code list was saved.
    bool save();
    bool saveAs();
    void rename();

    bool isModified() const;
    // Asks "Save changes to ...?" when the code list is modified; Yes saves.
    // Returns true when the caller may go on (discarding the code list).
    bool saveModified();

signals:
    // A file was opened, after the message about a stopped reading.
    void fileOpened();

public:
    // Test seam: the system calls a save makes (empty members: the real ones).
    void setSaveFileCalls(FileCalls calls) { m_saveFileCalls = std::move(calls); }

private:
    bool runEndEditStep() const { return !m_endEditStep || m_endEditStep(); }
    bool saveTo(const std::string &path);
    // Where the file choosers start.
    QString chooserFolder() const;

    UserInteraction &m_ui;
    QWidget *m_dialogOwner;
    EditedCodeList *m_codes;
    std::function<bool()> m_endEditStep;
    FileCalls m_saveFileCalls;
    // The folder of the last file chosen in this session.
    QString m_lastFolder;
};
