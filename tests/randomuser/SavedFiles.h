#pragma once

// Invariant 4: every file that a save writes holds exactly the bytes the
// writer makes of the code list in memory, becomes the list's file, and
// reads back to that list byte for byte: the list holds no text its file
// cannot carry (CodeRules::fileFault), and only later copies of a repeated
// code read back without defaults of their own. No temporary file is left
// beside it.
//
// Saves are found by looking at the folder's files: call look() at every
// question the editor asks (a save may come just before the list is
// replaced) and after every action.

#include "Violation.h"

#include <QByteArray>
#include <QDir>

#include <functional>
#include <map>
#include <vector>

class CodeList;

class SavedFiles
{
public:
    explicit SavedFiles(const QDir &folder);

    // Looks for files written since the last look and checks them against
    // `list`. Calls `saved` for each file found written.
    void look(const CodeList &list, std::vector<Violation> &out, const std::function<void()> &saved);

    // Whether reading the writer's file of `list` gives `list` back.
    static bool isCarriedExactly(const CodeList &list);

private:
    void check(const QString &path, const QByteArray &bytes, const CodeList &list, std::vector<Violation> &out);

    QDir m_folder;
    std::map<QString, QByteArray> m_known;
};
