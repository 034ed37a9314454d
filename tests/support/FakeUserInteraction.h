#pragma once

#include "UserInteraction.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Scripted stand-in for the user: records every message and answers every
// question from queues the test fills. An unexpected question fails loudly
// through `unexpected` instead of blocking.
class FakeUserInteraction : public UserInteraction
{
public:
    struct Message
    {
        QString text;
        Icon icon;
    };

    struct NewCodeName
    {
        bool ok = true;
        std::string name;
        std::string author;
    };

    struct Rename
    {
        bool ok = true;
        std::string name;
    };

    std::vector<Message> messages;
    QStringList questions;
    int aboutShown = 0;
    int openChooserShown = 0;
    // The folder each file chooser started in, in order.
    QStringList chooserFolders;
    int saveChooserShown = 0;
    int newNameDialogShown = 0;
    int renameDialogShown = 0;
    std::string lastRenameOffered;

    std::deque<Answer> answers;          // for askYesNoCancel and askYesNo
    std::deque<QString> openPaths;       // "" means cancel
    std::deque<QString> savePaths;       // "" means cancel
    std::deque<NewCodeName> newNames;
    std::deque<Rename> renames;

    // Called from inside showMessage, while the "box" is open.
    std::function<void(const Message &)> onMessage;
    // Called for any question whose queue is empty.
    std::function<void(const char *what)> unexpected = [](const char *) {};

    void showMessage(QWidget *, const QString &text, Icon icon) override
    {
        messages.push_back({text, icon});
        if (onMessage)
            onMessage(messages.back());
    }

    Answer askYesNoCancel(QWidget *, const QString &text) override
    {
        questions << text;
        return take(answers, Answer::Cancel, "askYesNoCancel");
    }

    // Takes its answer from `answers` too: Yes, or anything else for No.
    bool askYesNo(QWidget *, const QString &text) override
    {
        questions << text;
        return take(answers, Answer::No, "askYesNo") == Answer::Yes;
    }

    QString chooseOpenPath(QWidget *, const QString &folder) override
    {
        ++openChooserShown;
        chooserFolders << folder;
        return take(openPaths, QString(), "chooseOpenPath");
    }

    QString chooseSavePath(QWidget *, const QString &folder) override
    {
        ++saveChooserShown;
        chooserFolders << folder;
        return take(savePaths, QString(), "chooseSavePath");
    }

    bool askNewCodeName(QWidget *, std::string &name, std::string &author) override
    {
        ++newNameDialogShown;
        const NewCodeName reply = take(newNames, NewCodeName{false, {}, {}}, "askNewCodeName");
        if (!reply.ok)
            return false;
        name = reply.name;
        author = reply.author;
        return true;
    }

    bool askRenameCode(QWidget *, std::string &name) override
    {
        ++renameDialogShown;
        lastRenameOffered = name;
        const Rename reply = take(renames, Rename{false, {}}, "askRenameCode");
        if (!reply.ok)
            return false;
        name = reply.name;
        return true;
    }

    void showAbout(QWidget *) override { ++aboutShown; }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &m : messages)
            texts << m.text;
        return texts;
    }

private:
    template<class T>
    T take(std::deque<T> &queue, T fallback, const char *what)
    {
        if (queue.empty()) {
            unexpected(what);
            return fallback;
        }
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
