#include "CrfLoader.h"

#include "CodeList.h"
#include "FileIo.h"

#include <optional>

namespace {

// Fills the code list and notes the NAME lines.
class LoadingSink : public CodeListSink
{
public:
    LoadingSink(CodeList &list, std::vector<std::string> &names) : CodeListSink(list), m_names(names) {}

    void nameRead(const std::string &name) override
    {
        CodeListSink::nameRead(name);
        m_names.push_back(name);
    }

private:
    std::vector<std::string> &m_names;
};

} // namespace

CrfLoadResult loadCrfFile(const std::string &path, CodeList &list)
{
    CrfLoadResult result;
    const std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes)
        return result;
    result.opened = true;
    list.clearCodes();
    LoadingSink sink(list, result.names);
    result.reading = readCrf(*bytes, sink);
    list.filePath = result.reading.complete() ? path : std::string();
    return result;
}
