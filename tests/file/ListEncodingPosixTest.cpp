// On Linux the code page of lists that are not UTF-8 can be named.
#include "ListEncoding.h"

#include "CodeList.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ListEncodingPosix, NewListsAreUtf8AndTheAssumedCodePageCanBeNamed)
{
    EXPECT_TRUE(ListEncoding::forNewList().isUtf8());
    CodeList list;
    list.appendCode("Zdr\x9E" "en\xEC", "1");  // "Zdržení" in Windows-1250

    const struct
    {
        const char *setting;
        unsigned codePage;
    } cases[] = {{nullptr, 1252}, {"Windows-1250", 1250}, {"cp1257", 1257}, {"KOI8-R", 1252}, {"", 1252}};
    for (const auto &c : cases) {
        if (c.setting)
            setenv("QUILLET_CODE_PAGE", c.setting, 1);
        else
            unsetenv("QUILLET_CODE_PAGE");
        EXPECT_EQ(ListEncoding::detect(list), ListEncoding(c.codePage)) << (c.setting ? c.setting : "unset");
    }
    unsetenv("QUILLET_CODE_PAGE");
    EXPECT_EQ(ListEncoding(1250).decode(list.recordAt(0).Code), U"Zdr\u017Een\u011B");
}

} // namespace
