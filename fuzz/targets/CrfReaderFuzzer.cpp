// libFuzzer target: the ".crf" reader on any bytes, checked against the
// properties in ReaderProperties.h, and the compact store that export reads
// into against the code list.
#include "CompactExportProperties.h"
#include "ReaderProperties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto failure = ReaderProperties::checkCrfReader(bytes)) {
        std::fprintf(stderr, "crf reader property broken: %s\n", failure->c_str());
        std::abort();
    }
    if (const auto failure = CompactExportProperties::checkCompactExport(bytes)) {
        std::fprintf(stderr, "compact export property broken: %s\n", failure->c_str());
        std::abort();
    }
    return 0;
}
