#pragma once

#include <QString>

#include <string>

// Converts between the byte strings of the code list and screen text, using
// the system's 8-bit encoding (UTF-8 on Linux).
namespace TextCodec {
QString toScreen(const std::string &bytes);
std::string fromScreen(const QString &text);
}
