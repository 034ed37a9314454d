#include "CrfFastLine.h"

#include "CrfLineMasks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CrfFastLine {

namespace {

constexpr std::uint64_t AllBits = ~std::uint64_t{0};

// The bits of the last word that stand for bytes of a line of `size` bytes.
std::uint64_t tailBits(std::size_t size)
{
    const std::size_t used = size % 64;
    return used == 0 ? AllBits : (std::uint64_t{1} << used) - 1;
}

// Classifies a line with `block`, which classifies 64 readable bytes. A
// last, partial block with too few readable bytes after it is copied into a
// padded buffer first, so that nothing past them is read; the bits past the
// line's end are cleared.
template <typename ClassifyBlock>
void classifyInBlocks(const char *data, std::size_t size, std::size_t readable, CrfLineMasks &masks,
                      ClassifyBlock block)
{
    const std::size_t words = (size + 63) / 64;
    if (words == 0)
        return;
    const std::size_t last = words - 1;
    for (std::size_t w = 0; w < last; ++w)
        block(data + 64 * w, masks.quote[w], masks.comma[w], masks.nonBlank[w]);
    if (readable >= 64 * words) {
        block(data + 64 * last, masks.quote[last], masks.comma[last], masks.nonBlank[last]);
    } else {
        char padded[64];
        std::memset(padded, 'x', sizeof padded);
        std::memcpy(padded, data + 64 * last, size - 64 * last);
        block(padded, masks.quote[last], masks.comma[last], masks.nonBlank[last]);
    }
    const std::uint64_t valid = tailBits(size);
    masks.quote[last] &= valid;
    masks.comma[last] &= valid;
    masks.nonBlank[last] &= valid;
}

void classifyPortable(const char *data, std::size_t size, std::size_t readable, CrfLineMasks &masks)
{
    classifyInBlocks(data, size, readable, masks,
                     [](const char *bytes, std::uint64_t &quote, std::uint64_t &comma, std::uint64_t &nonBlank) {
                         quote = comma = nonBlank = 0;
                         for (unsigned i = 0; i < 64; ++i) {
                             const std::uint64_t bit = std::uint64_t{1} << i;
                             const char c = bytes[i];
                             if (c == '"')
                                 quote |= bit;
                             else if (c == ',')
                                 comma |= bit;
                             if (!CrfLine::isBlank(c))
                                 nonBlank |= bit;
                         }
                     });
}

#if defined(__SSE2__)
void classifySse2(const char *data, std::size_t size, std::size_t readable, CrfLineMasks &masks)
{
    classifyInBlocks(data, size, readable, masks,
                     [](const char *bytes, std::uint64_t &quote, std::uint64_t &comma, std::uint64_t &nonBlank) {
                         const __m128i quotes = _mm_set1_epi8('"');
                         const __m128i commas = _mm_set1_epi8(',');
                         const __m128i blanks = _mm_set1_epi8(' ');
                         const __m128i tabs = _mm_set1_epi8('\t');
                         quote = comma = nonBlank = 0;
                         for (unsigned i = 0; i < 4; ++i) {
                             const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * i));
                             const auto q = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quotes)));
                             const auto c = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, commas)));
                             const auto b = static_cast<std::uint32_t>(_mm_movemask_epi8(
                                 _mm_or_si128(_mm_cmpeq_epi8(v, blanks), _mm_cmpeq_epi8(v, tabs))));
                             quote |= std::uint64_t{q} << (16 * i);
                             comma |= std::uint64_t{c} << (16 * i);
                             nonBlank |= std::uint64_t{~b & 0xFFFFu} << (16 * i);
                         }
                     });
}
#endif

CrfLineClassifier classifierOf(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Reference:
        return nullptr;
    case Kernel::Portable:
        return classifyPortable;
    case Kernel::Sse2:
#if defined(__SSE2__)
        return classifySse2;
#else
        return nullptr;
#endif
    case Kernel::Avx2:
        return avx2LineClassifier();
    }
    return nullptr;
}

// Index of the first bit set at or after `from` and before `end`, or `end`.
// OneWord: the line is at most 64 bytes long.
template <bool OneWord>
inline std::size_t nextSet(const std::uint64_t *mask, std::size_t from, std::size_t end)
{
    if (from >= end)
        return end;
    std::size_t word = OneWord ? 0 : from / 64;
    std::uint64_t bits = mask[word] & (AllBits << (from % 64));
    if constexpr (!OneWord) {
        const std::size_t lastWord = (end - 1) / 64;
        while (bits == 0) {
            if (++word > lastWord)
                return end;
            bits = mask[word];
        }
    } else if (bits == 0) {
        return end;
    }
    return std::min(end, 64 * word + static_cast<std::size_t>(std::countr_zero(bits)));
}

// Index of the last bit set before `end`; `end` must have one before it.
template <bool OneWord>
inline std::size_t lastSetBefore(const std::uint64_t *mask, std::size_t end)
{
    std::size_t word = OneWord ? 0 : (end - 1) / 64;
    const std::size_t used = end - 64 * word;  // 1..64
    std::uint64_t bits = mask[word] & (used == 64 ? AllBits : (std::uint64_t{1} << used) - 1);
    if constexpr (!OneWord) {
        while (bits == 0)
            bits = mask[--word];
    }
    return 64 * word + 63 - static_cast<std::size_t>(std::countl_zero(bits));
}

// `text` less its blanks and tabs at both ends.
std::string_view trimBlanks(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && CrfLine::isBlank(text[first]))
        ++first;
    std::size_t end = text.size();
    while (end > first && CrfLine::isBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// Picks the fields of `content` (the line without its final byte) by the
// positions in `masks`. False at the first quote that is not plain.
template <bool OneWord>
bool pickFields(std::string_view content, const CrfLineMasks &masks, std::vector<CrfLine::DataField> &fields)
{
    const std::size_t size = content.size();
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = nextSet<OneWord>(masks.nonBlank, pos, size);
        CrfLine::DataField &field = fields.emplace_back();
        std::size_t next = size;  // the comma after the field, or the end
        if (start < size && content[start] == '"') {
            const std::size_t close = nextSet<OneWord>(masks.quote, start + 1, size);
            if (close == size)
                return false;
            next = nextSet<OneWord>(masks.nonBlank, close + 1, size);
            if (next < size && content[next] != ',')
                return false;
            field.raw = std::string_view(content.data() + start, close + 1 - start);
            field.quoted = true;
        } else {
            next = nextSet<OneWord>(masks.comma, start, size);
            if (nextSet<OneWord>(masks.quote, start, next) != next)
                return false;
            const std::size_t end = next > start ? lastSetBefore<OneWord>(masks.nonBlank, next) + 1 : start;
            field.raw = std::string_view(content.data() + start, end - start);
            field.quoted = false;
        }
        if (next == size)
            return true;
        pos = next + 1;
    }
}

std::atomic<CrfLineClassifier> &activeClassifier()
{
    static std::atomic<CrfLineClassifier> classifier{classifierOf(bestKernel())};
    return classifier;
}

std::atomic<Kernel> &activeKernelValue()
{
    static std::atomic<Kernel> kernel{bestKernel()};
    return kernel;
}

bool splitWith(CrfLineClassifier classify, std::string_view rawLine, std::size_t readableAfter,
               std::vector<CrfLine::DataField> &fields)
{
    if (!classify)
        return false;
    const std::string_view line = trimBlanks(rawLine);
    const std::string_view content = line.substr(0, line.empty() ? 0 : line.size() - 1);
    if (content.size() > CrfLineMasks::MaxBytes)
        return false;
    CrfLineMasks masks;
    const std::size_t readable = static_cast<std::size_t>(rawLine.data() + rawLine.size() - content.data()) + readableAfter;
    classify(content.data(), content.size(), readable, masks);
    fields.clear();
    if (content.size() <= 64)
        return pickFields<true>(content, masks, fields);
    return pickFields<false>(content, masks, fields);
}

} // namespace

const char *kernelName(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Reference:
        return "reference";
    case Kernel::Portable:
        return "portable";
    case Kernel::Sse2:
        return "sse2";
    case Kernel::Avx2:
        return "avx2";
    }
    return "?";
}

std::vector<Kernel> availableKernels()
{
    std::vector<Kernel> kernels = {Kernel::Reference, Kernel::Portable};
    for (const Kernel kernel : {Kernel::Sse2, Kernel::Avx2}) {
        if (classifierOf(kernel))
            kernels.push_back(kernel);
    }
    return kernels;
}

Kernel bestKernel()
{
    static const Kernel best = availableKernels().back();
    return best;
}

Kernel activeKernel()
{
    return activeKernelValue().load(std::memory_order_relaxed);
}

void setActiveKernel(Kernel kernel)
{
    activeKernelValue().store(kernel, std::memory_order_relaxed);
    activeClassifier().store(classifierOf(kernel), std::memory_order_relaxed);
}

bool splitPlainLine(std::string_view rawLine, std::vector<CrfLine::DataField> &fields, Kernel kernel,
                    std::size_t readableAfter)
{
    return splitWith(classifierOf(kernel), rawLine, readableAfter, fields);
}

void splitDataLine(std::string_view rawLine, std::vector<CrfLine::DataField> &fields, std::size_t readableAfter)
{
    if (!splitWith(activeClassifier().load(std::memory_order_relaxed), rawLine, readableAfter, fields))
        CrfLine::splitDataLine(rawLine, fields);
}

} // namespace CrfFastLine
