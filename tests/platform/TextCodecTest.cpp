// Screen text of the code list's bytes.

#include "TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, ScreenTextOfSystemBytesComesBackAsTheSameBytes)
{
    // "Baum ä€" in the system's 8-bit encoding: UTF-8 on Linux, the ANSI
    // code page on Windows.
    const QString text = QStringLiteral("Baum \u00e4\u20ac");
    const QByteArray system = text.toLocal8Bit();
    const std::string bytes(system.constData(), std::size_t(system.size()));
    TextCodec::setListEncoding(ListEncoding::forNewList());
    EXPECT_EQ(TextCodec::toScreen(bytes), text);
    EXPECT_EQ(TextCodec::encode(TextCodec::toScreen(bytes)).bytes, bytes);
}

TEST(TextCodec, DisplayTextIsBoundedAndNeverSplitsACharacter)
{
    // A UTF-8 list on every system (a new list on Windows takes the
    // system's code page, where every byte is a character).
    TextCodec::setListEncoding(ListEncoding());
    const std::string shortText(TextCodec::DisplayLimit, 'a');
    EXPECT_EQ(TextCodec::toDisplay(shortText), TextCodec::toScreen(shortText));

    // "ä" is two bytes; the limit falls inside one of them.
    std::string longText(TextCodec::DisplayLimit - 1, 'a');
    for (int i = 0; i < 50000; ++i)
        longText += "\xC3\xA4";
    const QString shown = TextCodec::toDisplay(longText);
    EXPECT_EQ(shown.size(), qsizetype(TextCodec::DisplayLimit));  // 1023 letters and the ellipsis
    EXPECT_EQ(shown.back(), QChar(0x2026));
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
    TextCodec::setListEncoding(ListEncoding::forNewList());
}

}
