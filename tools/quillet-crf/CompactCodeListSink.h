#pragma once

#include "CompactCodeList.h"

#include <CrfStreamReader.h>

// Fills a CompactCodeList from the reader's views, as CodeListStreamSink
// fills a code list: codes appended, defaults set on the first matching
// record. The name is not kept: export does not write it.
class CompactCodeListSink : public CrfStreamSink
{
public:
    explicit CompactCodeListSink(CompactCodeList &store) : m_store(store) {}

    void nameRead(std::string_view) override {}
    void codeRead(std::string_view code, std::string_view shortcut) override { m_store.appendCode(code, shortcut); }
    void defaultRead(std::string_view code, int k, std::string_view value) override
    {
        m_store.setDefault(code, k, value);
    }

private:
    CompactCodeList &m_store;
};
