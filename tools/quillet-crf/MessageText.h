#pragma once

#include <string>
#include <string_view>

// Texts from the input (values, names, paths) as they appear inside
// quillet-crf's messages: each message stays on one line, and no byte of
// the input reaches the terminal as a control character. CR, LF and tab
// are shown as \r, \n and \t, the other control bytes (ESC, DEL, ...) as
// \xHH; every other byte is passed on unchanged.
std::string escapedForMessage(std::string_view text);

// The same in double quotes.
std::string quotedForMessage(std::string_view text);
