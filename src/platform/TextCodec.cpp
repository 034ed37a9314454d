#include "TextCodec.h"

#include <QByteArray>

namespace TextCodec {

QString toScreen(const std::string &bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString toDisplay(const std::string &bytes)
{
    if (bytes.size() <= DisplayLimit)
        return toScreen(bytes);
    // Cut before a UTF-8 continuation byte, so that no character is split.
    std::size_t cut = DisplayLimit;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return toScreen(bytes.substr(0, cut)) + QChar(0x2026);
}

std::string fromScreen(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}
