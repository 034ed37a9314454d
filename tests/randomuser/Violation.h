#pragma once

#include <string>

// An invariant of the editor that an action broke, by its number in the
// randomized user's list (see RandomUserTest.cpp), with what was seen.
struct Violation
{
    int invariant = 0;
    std::string what;

    // What was seen without its particulars (numbers and quoted texts):
    // two violations of one kind are taken for the same fault.
    std::string kind() const
    {
        std::string text;
        bool quoted = false;
        for (const char c : what) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && (c < '0' || c > '9'))
                text += c;
        }
        return std::to_string(invariant) + ": " + text;
    }
};
