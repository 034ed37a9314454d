// libFuzzer target: the recovery journal reader on any bytes. Besides never
// failing, it keeps what a journal promises (ReaderProperties.h).
#include "ReaderProperties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto failure = ReaderProperties::checkRecoveryJournal(bytes)) {
        std::fprintf(stderr, "recovery journal property broken: %s\n", failure->c_str());
        std::abort();
    }
    return 0;
}
