// The AVX2 classifier, compiled for AVX2 in this one function only and
// chosen at run time where the processor has it. It keeps no 32-byte value
// in memory: each comparison goes to an integer mask at once.
#include "CrfLineMasks.h"

#include <cstring>

#include <immintrin.h>

namespace {

__attribute__((target("avx2"))) void classifyBlockAvx2(const char *bytes, std::uint64_t &quote,
                                                       std::uint64_t &comma, std::uint64_t &nonBlank)
{
    const __m256i quotes = _mm256_set1_epi8('"');
    const __m256i commas = _mm256_set1_epi8(',');
    const __m256i blanks = _mm256_set1_epi8(' ');
    const __m256i tabs = _mm256_set1_epi8('\t');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + 32));
    const auto quoteLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, quotes)));
    const auto quoteHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, quotes)));
    const auto commaLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, commas)));
    const auto commaHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, commas)));
    const auto blankLow = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(low, blanks), _mm256_cmpeq_epi8(low, tabs))));
    const auto blankHigh = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(high, blanks), _mm256_cmpeq_epi8(high, tabs))));
    quote = std::uint64_t{quoteHigh} << 32 | quoteLow;
    comma = std::uint64_t{commaHigh} << 32 | commaLow;
    nonBlank = ~(std::uint64_t{blankHigh} << 32 | blankLow);
}

__attribute__((target("avx2"))) void classifyAvx2(const char *data, std::size_t size, std::size_t readable,
                                                  CrfLineMasks &masks)
{
    const std::size_t words = (size + 63) / 64;
    if (words == 0)
        return;
    for (std::size_t w = 0; w + 1 < words; ++w)
        classifyBlockAvx2(data + 64 * w, masks.quote[w], masks.comma[w], masks.nonBlank[w]);
    // The last block in place when 64 bytes can be read there, otherwise
    // from a padded copy, so that nothing past the readable bytes is read;
    // the bits past the line's end are cleared.
    const std::size_t last = words - 1;
    const std::size_t used = size - 64 * last;
    if (readable >= 64 * words) {
        classifyBlockAvx2(data + 64 * last, masks.quote[last], masks.comma[last], masks.nonBlank[last]);
    } else {
        char padded[64];
        std::memset(padded, 'x', sizeof padded);
        std::memcpy(padded, data + 64 * last, used);
        classifyBlockAvx2(padded, masks.quote[last], masks.comma[last], masks.nonBlank[last]);
    }
    const std::uint64_t valid = used == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
    masks.quote[last] &= valid;
    masks.comma[last] &= valid;
    masks.nonBlank[last] &= valid;
}

} // namespace

CrfLineClassifier avx2LineClassifier()
{
    static const CrfLineClassifier classifier = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? classifyAvx2 : nullptr;
    }();
    return classifier;
}
