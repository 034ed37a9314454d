/*
 * Detects saves by comparing the folder's files with the bytes remembered from before, and judges
 * each new or changed .crf file against the code list in memory. The constructor takes the
 * starting picture, and look() then compares, remembers, checks and reports, in that order.
 * check() goes from the written bytes to the list's path and on to reading the file back. It stops
 * before the reading when the list could not survive it unchanged.
 */
#include "SavedFiles.h"

#include "CodeList.h"
#include "CodeRules.h"
#include "CrfLoader.h"
#include "CrfWriter.h"

#include <QFile>

#include <set>

namespace {

// A file that cannot be opened gives the same empty array as an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number of the first line at which two texts differ, counted from 1.
std::size_t firstDifferentLine(const std::string &a, const std::string &b)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        if (a[i] == '\n')
            ++line;
    }
    return line;
}

std::string differenceOf(const CodeList &expected, const CodeList &read)
{
    if (expected.name != read.name)
        return "the name \"" + read.name + "\" where \"" + expected.name + "\" was saved";
    // The counts must agree before the loop below, which uses one index for both lists.
    if (expected.count() != read.count())
        return std::to_string(read.count()) + " codes where " + std::to_string(expected.count()) + " were saved";
    for (std::size_t i = 0; i < expected.count(); ++i) {
        const CodeData &a = expected.recordAt(i);
        const CodeData &b = read.recordAt(i);
        if (a.Code != b.Code || a.Shortcut != b.Shortcut)
            return "record " + std::to_string(i) + " \"" + b.Code + "\"/\"" + b.Shortcut + "\" where \"" + a.Code
                + "\"/\"" + a.Shortcut + "\" was saved";
        for (int k = 1; k <= CodeData::AttributeCount; ++k) {
            if (a.defaultValue(k) != b.defaultValue(k))
                return "Info " + std::to_string(k) + " of record " + std::to_string(i) + " \"" + b.defaultValue(k)
                    + "\" where \"" + a.defaultValue(k) + "\" was saved";
        }
    }
    // An empty text means no difference; check() relies on that.
    return {};
}

}

SavedFiles::SavedFiles(const QDir &folder)
    : m_folder(folder)
{
    // Files already in the folder become the baseline, so the first look() does not take them for
    // saves.
    for (const QString &name : m_folder.entryList(QDir::Files, QDir::Name))
        m_known[name] = contentOf(m_folder.filePath(name));
}

void SavedFiles::look(const CodeList &list, std::vector<Violation> &out, const std::function<void()> &saved)
{
    for (const QString &name : m_folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString path = m_folder.filePath(name);
        if (!name.endsWith(QStringLiteral(".crf"))) {
            out.push_back({4, "a save left the file \"" + name.toStdString() + "\" behind"});
            // Removing the file keeps the next look() from reporting the same leftover again.
            QFile::remove(path);
            continue;
        }
        const QByteArray bytes = contentOf(path);
        const auto known = m_known.find(name);
        if (known != m_known.end() && known->second == bytes)
            continue;
        // Remembered before the check, so a faulty file is reported once and not at each later
        // look.
        m_known[name] = bytes;
        check(path, bytes, list, out);
        if (saved)
            saved();
    }
}

void SavedFiles::check(const QString &path, const QByteArray &bytes, const CodeList &list, std::vector<Violation> &out)
{
    const std::string file = path.toStdString();
    const std::string written(bytes.constData(), std::size_t(bytes.size()));
    const std::string expected = writeCrf(list);
    if (written != expected)
        out.push_back({4, "the saved file " + file + " differs from what the writer makes of the code list, from line "
                              + std::to_string(firstDifferentLine(written, expected))});
    if (list.filePath != file)
        out.push_back({4, "the list was saved to " + file + " but its file is \"" + list.filePath + "\""});
    if (const auto fault = CodeRules::firstFileFault(list)) {
        out.push_back({4, "the list saved to " + file + " holds a text its file cannot carry: "
                              + CodeRules::faultMessage(fault->fault)});
        // Reading back would only show the same fault a second time.
        return;
    }
    // The bytes and the path have been checked by now; a list with defaults on a later copy of a
    // code would rightly differ after reading.
    if (!isCarriedExactly(list))
        return;
    CodeList read;
    // If the reading sets no name, this one stays and differenceOf() reports it, even where the
    // saved name is empty.
    read.name = "\x01 no NAME line";
    const CrfLoadResult loaded = loadCrfFile(file, read);
    if (!loaded.complete())
        out.push_back({4, "the saved file " + file + " does not read back: \"" + loaded.reading.message()
                              + "\" at line " + std::to_string(loaded.reading.line)});
    else if (const std::string difference = differenceOf(list, read); !difference.empty())
        out.push_back({4, "the saved file " + file + " reads back with " + difference});
}

bool SavedFiles::isCarriedExactly(const CodeList &list)
{
    if (CodeRules::firstFileFault(list))
        return false;
    std::set<std::string> seen;
    for (const CodeData &record : list.records()) {
        // With the codes A, B, A the third insert finds A already there, so a default value on
        // that third record makes the answer false.
        const bool repeated = !seen.insert(record.Code).second;
        for (int k = 1; k <= CodeData::AttributeCount; ++k) {
            // A repeated code's attribute lines carry its first record's values.
            if (repeated && !record.defaultValue(k).empty())
                return false;
        }
    }
    return true;
}
