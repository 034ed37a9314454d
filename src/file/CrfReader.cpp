/*
 * Reads a ".crf" file held whole in memory by giving its bytes to a CrfStreamReader in one call.
 * The stream reader reports views, which StringSinkAdapter copies into strings for the caller's
 * CrfReadSink. CodeListSink is such a sink and passes the values on to a CodeList.
 */
#include "CrfReader.h"

#include "CodeList.h"
#include "CrfStreamReader.h"

namespace {

// Hands the reader's views on to a sink of strings.
class StringSinkAdapter : public CrfStreamSink
{
public:
    explicit StringSinkAdapter(CrfReadSink &sink) : m_sink(sink) {}

    void nameRead(std::string_view name) override
    {
        m_name.assign(name);
        m_sink.nameRead(m_name);
    }

    void codeRead(std::string_view code, std::string_view shortcut) override
    {
        m_code.assign(code);
        m_value.assign(shortcut);
        m_sink.codeRead(m_code, m_value);
    }

    void defaultRead(std::string_view code, int k, std::string_view value) override
    {
        m_code.assign(code);
        m_value.assign(value);
        m_sink.defaultRead(m_code, k, m_value);
    }

private:
    CrfReadSink &m_sink;
    // Members rather than locals so that their capacity is reused; a sink must copy what it keeps,
    // as a later call overwrites the text.
    std::string m_name;
    std::string m_code;
    std::string m_value;
};

} // namespace

std::string CrfReadResult::message() const
{
    switch (outcome) {
    case Outcome::Complete:
        return {};
    case Outcome::Broken:
        return CrfMessages::Broken;
    case Outcome::DataError:
        return CrfMessages::DataError;
    }
    return {};
}

CrfReadResult readCrf(std::string_view bytes, CrfReadSink &sink)
{
    StringSinkAdapter adapter(sink);
    // finish() needs no readLines() before it and also takes a last line without a line end.
    return CrfStreamReader(adapter).finish(bytes);
}

void CodeListSink::nameRead(const std::string &name)
{
    m_list.name = name;
}

void CodeListSink::codeRead(const std::string &code, const std::string &shortcut)
{
    m_list.appendCode(code, shortcut);
}

void CodeListSink::defaultRead(const std::string &code, int k, const std::string &value)
{
    m_list.setDefault(code, k, value);
}
