// libFuzzer target: the fast splitting of ".crf" data lines against the
// reference splitting, and the reading that keeps nothing against the one
// that builds a list, on any bytes (FastLineProperties.h).
#include "FastLineProperties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto failure = FastLineProperties::checkFastReading(bytes)) {
        std::fprintf(stderr, "crf fast line property broken: %s\n", failure->c_str());
        std::abort();
    }
    return 0;
}
