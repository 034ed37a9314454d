#include "CodeData.h"

#include <cassert>

namespace {
constexpr std::string CodeData::*defaultFields[CodeData::AttributeCount] = {
    &CodeData::Default1, &CodeData::Default2, &CodeData::Default3, &CodeData::Default4,
    &CodeData::Default5, &CodeData::Default6, &CodeData::Default7, &CodeData::Default8,
};
}

const std::string &CodeData::defaultValue(int k) const
{
    assert(k >= 1 && k <= AttributeCount);
    return this->*defaultFields[k - 1];
}

std::string &CodeData::defaultValue(int k)
{
    assert(k >= 1 && k <= AttributeCount);
    return this->*defaultFields[k - 1];
}
