/*
 * Answers for a system without an 8-bit code page of its own: new lists are UTF-8, both
 * conversions decline, and the assumed code page comes from the environment or is 1252.
 */
#include "SystemCodePage.h"

#include "ListEncoding.h"

#include <cstdlib>

namespace SystemCodePage {

namespace {
constexpr unsigned DefaultCodePage = 1252;
}

bool isUtf8()
{
    return true;
}

unsigned assumed()
{
    const char *named = std::getenv("QUILLET_CODE_PAGE");
    if (named == nullptr || *named == '\0')
        return DefaultCodePage;
    const std::optional<ListEncoding> encoding = ListEncoding::named(named);
    // UTF-8 falls back like an unknown name, since the result serves texts that are not UTF-8.
    if (!encoding || encoding->isUtf8())
        return DefaultCodePage;
    return encoding->codePage();
}

bool decode(unsigned, std::string_view, std::u32string &)
{
    return false;
}

bool encode(unsigned, std::u32string_view, std::string &, std::optional<char32_t> &)
{
    return false;
}

} // namespace SystemCodePage
