/*
 * Turns list bytes into screen text and back, with UTF-32 characters as the step between QString
 * and ListEncoding. Overloads without an encoding use one shared current encoding, which
 * setListEncoding replaces, so the same bytes may read differently after it. Failures come back
 * inside Encoded rather than being thrown.
 */
#include "TextCodec.h"

#include <utility>

namespace TextCodec {

namespace {

// The list being edited is one per editor window, and the editor has one.
ListEncoding &currentEncoding()
{
    static ListEncoding encoding = ListEncoding::forNewList();
    return encoding;
}

// UTF-16 to characters; a surrogate without its partner stays itself, so
// that a byte a UTF-8 list holds as U+DC80..U+DCFF comes back.
std::u32string characters(const QString &text)
{
    // A pair such as D83D DE00 becomes the single character U+1F600, and the extra step of i skips
    // its second half.
    std::u32string out;
    out.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            ++i;
        } else {
            out += char32_t(unit);
        }
    }
    return out;
}

QString fromCharacters(const std::u32string &text)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (const char32_t c : text) {
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

QString describe(char32_t c)
{
    // Padded to four digits, so a tab reads U+0009; control characters and lone surrogates are
    // named by code alone, since quoting them would show nothing useful.
    const QString code = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    const bool printable = c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF);
    return printable ? QStringLiteral("\"%1\" (%2)").arg(fromCharacters(std::u32string(1, c)), code) : code;
}

} // namespace

void setListEncoding(const ListEncoding &encoding)
{
    currentEncoding() = encoding;
}

const ListEncoding &listEncoding()
{
    return currentEncoding();
}

QString toScreen(const std::string &bytes)
{
    return toScreen(bytes, currentEncoding());
}

QString toScreen(const std::string &bytes, const ListEncoding &encoding)
{
    return fromCharacters(encoding.decode(bytes));
}

Encoded encode(const QString &text)
{
    return encode(text, currentEncoding());
}

Encoded encode(const QString &text, const ListEncoding &encoding)
{
    ListEncoding::Encoded encoded = encoding.encode(characters(text));
    Encoded result{std::move(encoded.bytes), encoded.refused, QString()};
    if (result.refused)
        result.refusal = QStringLiteral("The character %1 cannot be stored in a %2 code list!")
                             .arg(describe(*result.refused), QString::fromStdString(encoding.name()));
    return result;
}

Encoded encodeField(const QString &text, CodeRules::TextField field, const ListEncoding &encoding)
{
    Encoded result = encode(text, encoding);
    if (result.refused)
        return result;
    const CodeRules::TextFault fault = CodeRules::fileFault(field, result.bytes);
    // A file fault sets only the refusal message: refused stays empty and bytes stay filled, so
    // testing refused alone would miss it.
    if (fault != CodeRules::TextFault::None)
        result.refusal = QString::fromStdString(CodeRules::faultMessage(fault));
    return result;
}

QString toDisplay(const std::string &bytes)
{
    if (bytes.size() <= DisplayLimit)
        return toScreen(bytes);
    // Cut before a UTF-8 continuation byte, so that no character is split.
    std::size_t cut = DisplayLimit;
    // The text is longer than the limit here, so bytes[cut] exists. With a three-byte character at
    // offsets 1022 to 1024, cut steps back from 1024 to 1022 and the character is left out whole.
    if (currentEncoding().isUtf8()) {
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
    }
    return toScreen(bytes.substr(0, cut)) + QChar(0x2026);
}

}
