#pragma once

// One step of the randomized user and its text form, one line per step:
//
//   click cell 3 1                       verb, then words and quoted texts
//   type "a,b"
//   menu save | save "saved1.crf"        answers to the questions met, after |
//   menu new | ask No | new "Roads" "Ann"
//
// Texts are in double quotes, UTF-8, with \" \\ \t \n \r and \xHH escapes.
// In a sequence file, empty lines and lines starting with # are ignored.

#include "RandomUserInteraction.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UserAction
{
    using Reply = RandomUserInteraction::Reply;

    std::string verb;
    std::vector<std::string> args;
    std::vector<Reply> replies;

    std::string arg(std::size_t i) const { return i < args.size() ? args[i] : std::string(); }
    int intArg(std::size_t i, int fallback = 0) const;

    std::string toText() const;
    friend bool operator==(const UserAction &, const UserAction &) = default;
};

using UserSequence = std::vector<UserAction>;

// Parses one line; nothing (and `error` set) when it is malformed.
std::optional<UserAction> parseUserAction(std::string_view line, std::string &error);

std::string sequenceToText(const UserSequence &sequence);
// Parses a sequence file; nothing (and `error` naming the line) when a line
// is malformed.
std::optional<UserSequence> parseUserSequence(std::string_view text, std::string &error);
