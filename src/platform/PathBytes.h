#pragma once

// Paths as the file layer takes them: UTF-8 bytes on every system. (Qt's own
// 8-bit file names are UTF-8 on Linux but the ANSI code page on Windows,
// which cannot name every file.)

#include <QString>

#include <string>

namespace PathBytes {

inline QString toPath(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

inline std::string fromPath(const QString &path)
{
    return path.toUtf8().toStdString();
}

}
