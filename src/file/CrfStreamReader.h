#pragma once

#include "CrfLineParser.h"
#include "CrfReadResult.h"
#include "NotFound.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CodeList;

// Receives what the reader takes from a ".crf" file, in file order, as
// views into the bytes being read: they are valid during the call only.
class CrfStreamSink
{
public:
    virtual ~CrfStreamSink() = default;
    // A NAME line: the code list's name.
    virtual void nameRead(std::string_view name) = 0;
    // A code line: the code is to be appended to the list.
    virtual void codeRead(std::string_view code, std::string_view shortcut) = 0;
    // An attribute line: default k of the first record with this code.
    // k may lie outside 1..8; such a line has no effect.
    virtual void defaultRead(std::string_view code, int k, std::string_view value) = 0;
};

// Fills a code list the way File Open does, straight from the reader's
// views: a NAME line replaces the name, codes are appended, defaults set on
// the first matching record.
class CodeListStreamSink : public CrfStreamSink
{
public:
    explicit CodeListStreamSink(CodeList &list) : m_list(list) {}
    void nameRead(std::string_view name) override;
    void codeRead(std::string_view code, std::string_view shortcut) override;
    void defaultRead(std::string_view code, int k, std::string_view value) override;

private:
    CodeList &m_list;
};

// One reading of a ".crf" file whose bytes arrive in pieces, as a file read
// block by block gives them. It keeps the section flags and column
// positions from line to line and hands each line's values to the sink
// without copying them.
//
// Usage: pass the bytes to readLines(), which takes the complete lines at
// their start; pass the bytes it did not take again, followed by the next
// ones; at the end of the file pass what is left to finish(). Reading the
// bytes in any pieces gives what reading them whole gives.
class CrfStreamReader
{
public:
    explicit CrfStreamReader(CrfStreamSink &sink) : m_sink(sink) {}

    // Reads the lines at the start of `bytes` whose line end lies within
    // them; a CR as the last byte waits for the next one, which may be its
    // LF. Returns the number of bytes taken. Takes nothing once the
    // reading has stopped.
    std::size_t readLines(std::string_view bytes);

    // Reads the last bytes of the file, whose last line may have no line
    // end, and tells how the reading ended.
    CrfReadResult finish(std::string_view rest);

    // Whether a line has stopped the reading; the bytes after it are not read.
    bool stopped() const { return m_stop.outcome != CrfReadResult::Outcome::Complete; }

private:
    // Column positions: field positions counted from 0, or NotFound.

    struct CodeColumns
    {
        std::size_t code = NotFound;
        std::size_t shortcut = NotFound;
        std::size_t fieldCount = NotFound;
    };

    struct AttributeColumns
    {
        std::size_t name = NotFound;
        std::size_t code = NotFound;
        std::size_t defaultValue = NotFound;
        std::size_t fieldCount = NotFound;
    };

    // How processing one line went.
    enum class LineResult { Continue, Broken, DataError };

    std::size_t read(std::string_view bytes, bool atEnd);
    LineResult processLine(std::string_view rawLine);
    LineResult processNonKeywordLine(std::string_view line);
    LineResult processCodeListLine(std::string_view rawLine, std::string_view line);
    LineResult nameLine(std::string_view rawLine);
    LineResult codesColumnList(std::string_view line);
    LineResult codeLine(std::string_view line);
    LineResult attributesColumnList(std::string_view line);
    LineResult attributeLine(std::string_view line);
    std::size_t readableAfter(std::string_view line) const;

    CrfStreamSink &m_sink;

    bool m_header = false;
    bool m_definitions = false;
    bool m_codeList = false;
    bool m_codes = false;
    bool m_attributes = false;

    CodeColumns m_codeColumns;
    AttributeColumns m_attributeColumns;

    std::size_t m_lineNumber = 0;
    std::size_t m_codesRead = 0;
    CrfReadResult m_stop;

    // The end of the bytes being read.
    const char *m_bytesEnd = nullptr;

    // Reused from line to line.
    std::string m_compact;
    std::string m_shortcut;
    std::vector<CrfLine::DataField> m_fields;
};
