// On Windows new lists are in the system's code page, and code pages without
// a table of Quillet's own go through the system's conversion, which never
// stands in a look-alike for a character it cannot hold.
#include "ListEncoding.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(ListEncodingWindows, NewListsAreInTheSystemsCodePage)
{
    ASSERT_NE(GetACP(), unsigned(CP_UTF8));
    EXPECT_EQ(ListEncoding::forNewList(), ListEncoding(GetACP()));
    EXPECT_EQ(ListEncoding::assumedCodePage(), ListEncoding(GetACP()));
}

TEST(ListEncodingWindows, TheSystemsConversionRefusesWhatItsCodePageCannotHold)
{
    const ListEncoding dos(437);  // no table of Quillet's own
    EXPECT_EQ(dos.decode("\xEA\x81"), U"\u03A9\u00FC");
    EXPECT_EQ(dos.encode(U"\u03A9\u00FC").bytes, "\xEA\x81");
    for (const std::u32string typed : {U"\u20AC", U"A\u0100", U"\u0449"}) {  // € Ā щ: best fits would be E, A, ?
        const ListEncoding::Encoded encoded = dos.encode(typed);
        EXPECT_EQ(encoded.refused, typed.back());
    }
}

} // namespace
