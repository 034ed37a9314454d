#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CodeList;

// Receives what the reader takes from a ".crf" file, in file order.
class CrfReadSink
{
public:
    virtual ~CrfReadSink() = default;
    // A NAME line: the code list's name.
    virtual void nameRead(const std::string &name) = 0;
    // A code line: the code is to be appended to the list.
    virtual void codeRead(const std::string &code, const std::string &shortcut) = 0;
    // An attribute line: default k of the first record with this code.
    // k may lie outside 1..8; such a line has no effect.
    virtual void defaultRead(const std::string &code, int k, const std::string &value) = 0;
};

// How a reading ended.
struct CrfReadResult
{
    enum class Outcome {
        Complete,   // the whole file was read
        Broken,     // "File is broken!"
        DataError,  // "File data has error! "
    };

    Outcome outcome = Outcome::Complete;
    std::size_t line = 0;  // 1-based line where the reading stopped; 0 when complete
    std::size_t codesRead = 0;

    bool complete() const { return outcome == Outcome::Complete; }
    // The message to show the user; empty when complete.
    std::string message() const;
};

// The user-facing texts of the reader and the file commands.
namespace CrfMessages {
inline constexpr const char *OpenFailed = "Open File False!";
inline constexpr const char *Broken = "File is broken!";
inline constexpr const char *DataError = "File data has error! ";
inline constexpr const char *SaveFailed = "Save File False!";
}

// Reads the bytes of a ".crf" file. Everything taken before a stop has
// already reached the sink. (CrfStreamReader reads a file in pieces.)
CrfReadResult readCrf(std::string_view bytes, CrfReadSink &sink);

// Sink that fills a code list the way File Open does: a NAME line replaces
// the name, codes are appended, defaults set on the first matching record.
class CodeListSink : public CrfReadSink
{
public:
    explicit CodeListSink(CodeList &list) : m_list(list) {}
    void nameRead(const std::string &name) override;
    void codeRead(const std::string &code, const std::string &shortcut) override;
    void defaultRead(const std::string &code, int k, const std::string &value) override;

private:
    CodeList &m_list;
};
