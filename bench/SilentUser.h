#pragma once

// The editor's user in the benchmarks, who is never asked anything but to
// confirm a delete.

#include "UserInteraction.h"

#include <QString>

#include <string>

class SilentUser : public UserInteraction
{
public:
    void showMessage(QWidget *, const QString &, Icon) override {}
    Answer askYesNoCancel(QWidget *, const QString &) override { return Answer::No; }
    bool askYesNo(QWidget *, const QString &) override { return true; }
    QString chooseOpenPath(QWidget *, const QString &) override { return {}; }
    QString chooseSavePath(QWidget *, const QString &) override { return {}; }
    bool askNewCodeName(QWidget *, std::string &, std::string &) override { return false; }
    bool askRenameCode(QWidget *, std::string &) override { return false; }
    void showAbout(QWidget *) override {}
};
