/*
 * Turns user steps into lines of text and reads them back. Reading first cuts a line into tokens,
 * with quoted ones marked by a leading byte 1, then groups them at the bars into a verb, its
 * arguments and the replies. Writing chooses quotes so that spaces, bars and control characters
 * stay inside one token. A sequence is handled line by line, and its first malformed line ends the
 * reading.
 */
#include "UserAction.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

// An empty text must be quoted, as it would otherwise vanish between two spaces. The cast is
// needed because isalnum is undefined for negative char values.
bool isPlainWord(const std::string &text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.' && c != '_' && c != ':')
            return false;
    }
    return true;
}

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable. The buffer holds a
            // backslash, x, two digits and the closing null.
            if (byte < 0x20 || byte == 0x7F) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string word(const std::string &text)
{
    return isPlainWord(text) ? text : quoted(text);
}

// Splits a line into words and quoted texts; '|' is a word of its own.
bool tokenize(std::string_view line, std::vector<std::string> &tokens, std::string &error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '|') {
            tokens.emplace_back("|");
            ++i;
        } else if (c == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    error = "unclosed quote";
                    return false;
                }
                const char d = line[i++];
                if (d == '"')
                    break;
                if (d != '\\') {
                    text += d;
                    continue;
                }
                if (i >= line.size()) {
                    error = "backslash at the end";
                    return false;
                }
                const char e = line[i++];
                switch (e) {
                case 't': text += '\t'; break;
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 'x': {
                    unsigned value = 0;
                    const auto [end, ec] = std::from_chars(line.data() + i, line.data() + std::min(i + 2, line.size()), value, 16);
                    // Exactly two hex digits are required: in \x4g the conversion stops after the
                    // 4, so the end does not match and the line is refused.
                    if (ec != std::errc() || end != line.data() + i + 2) {
                        error = "bad \\x escape";
                        return false;
                    }
                    text += static_cast<char>(value);
                    i += 2;
                    break;
                }
                // Any other escaped character stands for itself, which covers the quote and the
                // backslash.
                default: text += e; break;
                }
            }
            // A quoted text is marked so that "|" in quotes is no separator.
            tokens.push_back('\x01' + text);
        } else {
            std::size_t end = i;
            // A bar or a quote ends a word even without a space, so save|new"Roads" gives four
            // tokens.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '|' && line[end] != '"'
                   && line[end] != '\r')
                ++end;
            tokens.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool isQuoted(const std::string &token)
{
    return !token.empty() && token[0] == '\x01';
}

std::string unmark(const std::string &token)
{
    // Takes off the mark alone, so a text that itself begins with byte 1 keeps that byte.
    return isQuoted(token) ? token.substr(1) : token;
}

}

int UserAction::intArg(std::size_t i, int fallback) const
{
    const std::string text = arg(i);
    int value = fallback;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole argument must be a number that fits: 12 is taken, while 12a, an empty or missing
    // argument and an overflowing one give the fallback.
    return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

std::string UserAction::toText() const
{
    std::string line = verb;
    for (const std::string &a : args)
        line += ' ' + (verb == "type" && a != "replace" ? quoted(a) : word(a));
    for (const Reply &reply : replies) {
        line += " | " + reply.kind;
        if (reply.cancel)
            line += " cancel";
        // Values outside "ask" are quoted so that a value reading cancel is not parsed as the
        // cancel mark.
        for (const std::string &value : reply.values)
            line += ' ' + (reply.kind == "ask" ? word(value) : quoted(value));
    }
    return line;
}

// For example, menu new | ask No | new "Roads" "Ann" gives the verb menu, the argument new, and
// two replies: ask with No, and new with Roads and Ann.
std::optional<UserAction> parseUserAction(std::string_view line, std::string &error)
{
    std::vector<std::string> tokens;
    if (!tokenize(line, tokens, error))
        return std::nullopt;
    if (tokens.empty() || isQuoted(tokens[0]) || tokens[0] == "|") {
        error = "no verb";
        return std::nullopt;
    }
    UserAction action;
    action.verb = tokens[0];
    std::size_t i = 1;
    for (; i < tokens.size() && tokens[i] != "|"; ++i)
        action.args.push_back(unmark(tokens[i]));
    while (i < tokens.size()) {
        // Both inner loops stop only at a bar or at the end, so the token here is a bar. A kind
        // must follow it, which refuses a trailing bar and two bars in a row.
        ++i;  // the '|'
        if (i >= tokens.size() || isQuoted(tokens[i]) || tokens[i] == "|") {
            error = "an answer without its kind";
            return std::nullopt;
        }
        UserAction::Reply reply;
        reply.kind = tokens[i++];
        for (; i < tokens.size() && tokens[i] != "|"; ++i) {
            // Only the bare word cancels; in quotes, or after "ask", it is an ordinary value.
            if (!isQuoted(tokens[i]) && tokens[i] == "cancel" && reply.kind != "ask")
                reply.cancel = true;
            else
                reply.values.push_back(unmark(tokens[i]));
        }
        action.replies.push_back(std::move(reply));
    }
    return action;
}

std::string sequenceToText(const UserSequence &sequence)
{
    std::string text;
    for (const UserAction &action : sequence)
        text += action.toText() + '\n';
    return text;
}

std::optional<UserSequence> parseUserSequence(std::string_view text, std::string &error)
{
    UserSequence sequence;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further newline, end is npos and substr takes all that remains, so a last line
        // needs no line break.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and # lines are skipped, so that the number in an error matches the
        // line in the text.
        ++lineNumber;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        std::string lineError;
        std::optional<UserAction> action = parseUserAction(line, lineError);
        if (!action) {
            error = "line " + std::to_string(lineNumber) + ": " + lineError;
            return std::nullopt;
        }
        sequence.push_back(std::move(*action));
    }
    return sequence;
}
