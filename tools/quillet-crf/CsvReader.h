#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One record of a CSV text: its fields, unquoted, and the physical line
// (1-based) on which it starts.
struct CsvRecord
{
    std::size_t line = 0;
    std::vector<std::string> fields;
};

// Why a CSV text could not be read, and the line where the faulty record
// starts.
struct CsvError
{
    std::size_t line = 0;
    std::string reason;
};

// Reads CSV text (RFC 4180) record by record.
//
// - Records end with LF or CR LF; the line end after the last record is
//   optional and does not make an extra record. A lone CR is an ordinary
//   byte of its field.
// - An empty line is a record of one empty field.
// - A field that starts with a double quote is quoted: it runs to the next
//   double quote that is not doubled, may hold commas, CR and LF, and stands
//   for its text with each doubled quote made single. Its closing quote must
//   be followed by a comma, a line end or the end of the text.
// - A double quote inside a field that does not start with one is an error,
//   as is a quoted field that is never closed.
// - A UTF-8 byte-order mark at the very start is skipped. All other bytes are
//   taken unchanged; no encoding is assumed.
class CsvReader
{
public:
    explicit CsvReader(std::string_view text);

    // Reads the next record. Returns false at the end of the text and when
    // the text is malformed; error() tells them apart.
    bool next(CsvRecord &record);

    // Set once next() has met malformed text; reading stops there.
    const std::optional<CsvError> &error() const { return m_error; }

private:
    bool fail(std::size_t line, std::string reason);
    bool atLineEnd() const;
    void skipLineEnd();

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
    std::optional<CsvError> m_error;
};
