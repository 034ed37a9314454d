#pragma once

// A user of the dialogs and prompts who answers each question among the
// answers it allows: first from a script, then at random (or with Cancel
// when no random source is given). Every answer given is recorded, so that
// what happened can be written down and replayed.

#include "FakeUserInteraction.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

class RandomUserInteraction : public FakeUserInteraction
{
public:
    // One answer. `kind` names the question:
    //   "ask"    Save changes? values: {"Yes"}, {"No"} or {"Cancel"}
    //   "delete" Delete code ...? values: {"Yes"} or {"No"}
    //   "open"   open chooser; values: {file name in the folder}
    //   "save"   save chooser; values: {file name in the folder}
    //   "new"    new code list dialog; values: {name, author}
    //   "rename" CodeName dialog; values: {name}
    // `cancel`: the chooser or dialog was cancelled (no values).
    struct Reply
    {
        std::string kind;
        bool cancel = false;
        std::vector<std::string> values;
        friend bool operator==(const Reply &, const Reply &) = default;
    };

    // Answers to give first; a question takes the first reply of its kind.
    std::deque<Reply> script;
    // Every answer given, in order.
    std::vector<Reply> given;
    // Answers beyond the script are drawn from it; without it they cancel.
    std::mt19937_64 *random = nullptr;
    // Texts for names and authors typed into the dialogs.
    std::function<std::string()> randomText = [] { return std::string("Name"); };
    // The folder the file choosers show.
    QDir folder;
    // Called before a question is answered (not for messages).
    std::function<void(const std::string &kind)> beforeAnswer;
    // Called after a question was answered.
    std::function<void(const Reply &)> afterAnswer;
    // With it, the user may resize the window while a message is open
    // (kind "message", values {width, height}; none: the message is just
    // closed).
    std::function<void(int width, int height)> resizeWhileMessageOpen;

    void showMessage(QWidget *owner, const QString &text, Icon icon) override
    {
        FakeUserInteraction::showMessage(owner, text, icon);
        if (!resizeWhileMessageOpen)
            return;
        const Reply reply = answer("message", [this] {
            static const int widths[] = {300, 500, 700, 900};
            static const int heights[] = {200, 350, 500};
            if (pick(3) != 0)
                return Reply{"message", false, {}};
            return Reply{"message", false, {std::to_string(widths[pick(4)]), std::to_string(heights[pick(3)])}};
        });
        if (reply.values.size() == 2)
            resizeWhileMessageOpen(std::atoi(reply.values[0].c_str()), std::atoi(reply.values[1].c_str()));
    }

    Answer askYesNoCancel(QWidget *, const QString &text) override
    {
        questions << text;
        const Reply reply = answer("ask", [this] {
            static const char *const answers[] = {"Yes", "Yes", "No", "No", "Cancel"};
            return Reply{"ask", false, {answers[pick(5)]}};
        });
        const std::string &value = reply.values.empty() ? std::string() : reply.values.front();
        return value == "Yes" ? Answer::Yes : value == "No" ? Answer::No : Answer::Cancel;
    }

    bool askYesNo(QWidget *, const QString &text) override
    {
        questions << text;
        const Reply reply = answer("delete", [this] {
            static const char *const answers[] = {"Yes", "Yes", "No"};
            return Reply{"delete", false, {answers[pick(3)]}};
        });
        return !reply.values.empty() && reply.values.front() == "Yes";
    }

    QString chooseOpenPath(QWidget *, const QString &) override
    {
        ++openChooserShown;
        const Reply reply = answer("open", [this] {
            const QStringList files = crfFiles();
            if (files.isEmpty() || pick(10) == 0)
                return cancelled("open");
            return Reply{"open", false, {files[int(pick(std::size_t(files.size())))].toStdString()}};
        });
        return reply.cancel ? QString() : pathOf(reply);
    }

    QString chooseSavePath(QWidget *, const QString &) override
    {
        ++saveChooserShown;
        const Reply reply = answer("save", [this] {
            const QStringList files = crfFiles();
            const std::size_t roll = pick(10);
            if (roll == 0)
                return cancelled("save");
            if (roll <= 3 && !files.isEmpty())
                return Reply{"save", false, {files[int(pick(std::size_t(files.size())))].toStdString()}};
            return Reply{"save", false, {freshFileName().toStdString()}};
        });
        return reply.cancel ? QString() : pathOf(reply);
    }

    bool askNewCodeName(QWidget *, std::string &name, std::string &author) override
    {
        ++newNameDialogShown;
        const Reply reply = answer("new", [this] {
            if (pick(7) == 0)
                return cancelled("new");
            std::string typed = randomText();
            if (typed.empty())  // the dialog takes no empty name
                typed = "N";
            return Reply{"new", false, {typed, randomText()}};
        });
        if (reply.cancel || reply.values.size() != 2 || reply.values[0].empty())
            return false;
        name = reply.values[0];
        author = reply.values[1];
        return true;
    }

    bool askRenameCode(QWidget *, std::string &name) override
    {
        ++renameDialogShown;
        lastRenameOffered = name;
        const Reply reply = answer("rename", [this] {
            if (pick(4) == 0)
                return cancelled("rename");
            return Reply{"rename", false, {randomText()}};
        });
        if (reply.cancel || reply.values.size() != 1)
            return false;
        name = reply.values[0];
        return true;
    }

    QString pathOf(const Reply &reply) const
    {
        return folder.filePath(QString::fromStdString(reply.values.empty() ? std::string() : reply.values[0]));
    }

    // The ".crf" files in the folder, by name.
    QStringList crfFiles() const
    {
        return folder.entryList({QStringLiteral("*.crf")}, QDir::Files, QDir::Name);
    }

private:
    static Reply cancelled(const char *kind) { return Reply{kind, true, {}}; }

    std::size_t pick(std::size_t choices)
    {
        return std::uniform_int_distribution<std::size_t>(0, choices - 1)(*random);
    }

    QString freshFileName() const
    {
        for (int n = 1;; ++n) {
            const QString name = QStringLiteral("saved%1.crf").arg(n);
            if (!QFileInfo::exists(folder.filePath(name)))
                return name;
        }
    }

    template<class Draw>
    Reply answer(const std::string &kind, Draw draw)
    {
        if (beforeAnswer)
            beforeAnswer(kind);
        Reply reply;
        auto scripted = std::find_if(script.begin(), script.end(), [&](const Reply &r) { return r.kind == kind; });
        if (scripted != script.end()) {
            reply = *scripted;
            script.erase(scripted);
        } else if (random) {
            reply = draw();
        } else {
            reply = kind == "ask"      ? Reply{"ask", false, {"Cancel"}}
                    : kind == "delete" ? Reply{"delete", false, {"No"}}
                                       : cancelled(kind.c_str());
        }
        given.push_back(reply);
        if (afterAnswer)
            afterAnswer(reply);
        return reply;
    }
};
