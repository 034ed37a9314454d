/*
 * Maps attribute numbers to fields through a table of member pointers: k = 1 gives Default1, k = 8
 * gives Default8. The range is checked by assert alone, which NDEBUG builds drop.
 */
#include "CodeData.h"

#include <cassert>

namespace {
constexpr RecordText CodeData::*defaultFields[CodeData::AttributeCount] = {
    &CodeData::Default1, &CodeData::Default2, &CodeData::Default3, &CodeData::Default4,
    &CodeData::Default5, &CodeData::Default6, &CodeData::Default7, &CodeData::Default8,
};
}

const RecordText &CodeData::defaultValue(int k) const
{
    assert(k >= 1 && k <= AttributeCount);
    return this->*defaultFields[k - 1];
}

RecordText &CodeData::defaultValue(int k)
{
    assert(k >= 1 && k <= AttributeCount);
    return this->*defaultFields[k - 1];
}
