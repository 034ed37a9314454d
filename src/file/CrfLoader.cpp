#include "CrfLoader.h"

#include "CodeList.h"
#include "CrfStreamReader.h"
#include "CrfWriter.h"
#include "FileDescriptor.h"
#include "FileIo.h"
#include "HugePages.h"
#include "PlatformFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The file is read in blocks of this size; a line longer than a block makes
// the buffer grow to hold it.
constexpr std::size_t BlockSize = 256 * 1024;

// Fills a code list and notes the NAME lines.
class LoadingSink : public CodeListStreamSink
{
public:
    LoadingSink(CodeList &list, std::vector<std::string> &names) : CodeListStreamSink(list), m_names(names) {}

    void nameRead(std::string_view name) override
    {
        CodeListStreamSink::nameRead(name);
        m_names.emplace_back(name);
    }

private:
    std::vector<std::string> &m_names;
};

// Room for the codes of a file of `size` bytes as the writer writes it: at
// most one code for each crfBytesPerCode() bytes. Only the room that codes
// take is touched, so a file of fewer codes costs nothing. A file of more
// codes, in another layout or beyond the limit, grows the array as it goes.
std::size_t codeCapacityFor(std::uint64_t size)
{
    constexpr std::size_t MostCodesReserved = 1000000;
    return std::min(static_cast<std::size_t>(size) / crfBytesPerCode(), MostCodesReserved);
}

// Reads the whole file through `reader`, block by block, keeping only the
// line that a block ends in. Returns false on a read error.
bool readBlocks(int fd, CrfStreamReader &reader, CrfReadResult &result)
{
    return readInBlocks(fd, BlockSize, [&](std::string_view bytes, bool atEnd) -> std::optional<std::size_t> {
        if (atEnd) {
            result = reader.finish(bytes);
            return bytes.size();
        }
        const std::size_t taken = reader.readLines(bytes);
        if (reader.stopped()) {
            result = reader.finish({});
            return std::nullopt;
        }
        return taken;
    });
}

} // namespace

std::optional<CrfReadResult> streamCrfFile(const std::string &path, CrfStreamSink &sink)
{
    const FileDescriptor file(PlatformFile::openForReading(path));
    if (file.get() < 0)
        return std::nullopt;
    CrfStreamReader reader(sink);
    CrfReadResult result;
    if (!readBlocks(file.get(), reader, result))
        return std::nullopt;
    return result;
}

CrfLoadResult loadCrfFile(const std::string &path, CodeList &list, const std::function<void()> &beforeReplacing)
{
    CrfLoadResult result;
    const FileDescriptor file(PlatformFile::openForReading(path));
    if (!file.isOpen())
        return result;

    // The codes are read into a list of their own, which takes the place of
    // the old one only once the file has been read, so that a read error
    // leaves the list as it was.
    CodeList loaded;
    loaded.name = list.name;
    if (const auto size = PlatformFile::regularFileSize(file.get())) {
        loaded.reserve(codeCapacityFor(*size));
        const std::vector<CodeData> &records = loaded.records();
        adviseHugePages(records.data(), records.capacity() * sizeof(CodeData));
    }

    LoadingSink sink(loaded, result.names);
    CrfStreamReader reader(sink);
    if (!readBlocks(file.get(), reader, result.reading)) {
        result.names.clear();
        return result;
    }
    result.opened = true;
    if (beforeReplacing)
        beforeReplacing();
    loaded.author = std::move(list.author);
    loaded.filePath = result.reading.complete() ? path : std::string();
    list = std::move(loaded);
    return result;
}
