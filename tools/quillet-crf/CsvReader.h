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

// Reads CSV text (RFC 4180) record by record, its fields separated by a
// delimiter byte: the comma, or another byte that is not a double quote, CR
// or LF (see CsvDelimiter.h for those quillet-crf uses).
//
// - Records end with LF or CR LF; the line end after the last record is
//   optional and does not make an extra record. A lone CR is an ordinary
//   byte of its field.
// - An empty line is a record of one empty field.
// - A field that starts with a double quote is quoted: it runs to the next
//   double quote that is not doubled, may hold delimiters, CR and LF, and
//   stands for its text with each doubled quote made single. Its closing
//   quote must be followed by the delimiter, a line end or the end of the
//   text.
// - A double quote inside a field that does not start with one is an error,
//   as is a quoted field that is never closed.
// - A UTF-8 byte-order mark at the very start is skipped. All other bytes are
//   taken unchanged; no encoding is assumed.
//
// A reader is a small value: a copy reads on from where the original stands,
// on its own.
class CsvReader
{
public:
    explicit CsvReader(std::string_view text, char delimiter = ',');

    void setDelimiter(char delimiter) { m_delimiter = delimiter; }
    char delimiter() const { return m_delimiter; }

    // Before the first record: when the first line (after the byte-order
    // mark) is "sep=" and one byte, ended by LF, CR LF or the end of the
    // text, skips that line and returns the byte. The delimiter is left as
    // it is.
    std::optional<char> takeSepLine();

    // Whether `c` occurs outside double quotes between here and the end of
    // the next record (its first LF outside double quotes). A double quote
    // opens or closes a quoted stretch wherever it stands, so that the
    // answer does not depend on the delimiter.
    bool nextRecordHolds(char c) const;

    // The line on which the next record starts.
    std::size_t line() const { return m_line; }

    // Reads the next record. Returns false at the end of the text and when
    // the text is malformed; error() tells them apart.
    bool next(CsvRecord &record);

    // Set once next() has met malformed text; reading stops there.
    const std::optional<CsvError> &error() const { return m_error; }

private:
    bool fail(std::size_t line, std::string reason);
    bool atLineEnd() const { return lineEndLength(m_pos) != 0; }
    // 2 for CR LF at `pos`, 1 for LF, 0 for anything else.
    std::size_t lineEndLength(std::size_t pos) const;
    void skipLineEnd();

    std::string_view m_text;
    char m_delimiter;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
    std::optional<CsvError> m_error;
};
