// libFuzzer target: the rule for what a ".crf" file can carry, on any text in
// any field, checked against the writer and the reader (TextRuleProperties.h).
#include "TextRuleProperties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto failure = TextRuleProperties::checkTextRule(bytes)) {
        std::fprintf(stderr, "text rule property broken: %s\n", failure->c_str());
        std::abort();
    }
    return 0;
}
