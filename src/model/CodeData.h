#pragma once

#include "RecordText.h"

// One code of a code list: the code itself, its two-digit shortcut and the
// default values of its eight attributes ("Info 1" to "Info 8").
// Every text is a byte string in the system's 8-bit encoding, kept exactly,
// in the small form of RecordText.
struct CodeData
{
    RecordText Code;
    RecordText Shortcut;
    RecordText Default1;
    RecordText Default2;
    RecordText Default3;
    RecordText Default4;
    RecordText Default5;
    RecordText Default6;
    RecordText Default7;
    RecordText Default8;

    static constexpr int AttributeCount = 8;

    // Default value of attribute k, 1 <= k <= 8.
    const RecordText &defaultValue(int k) const;
    RecordText &defaultValue(int k);

    friend bool operator==(const CodeData &, const CodeData &) = default;
};
