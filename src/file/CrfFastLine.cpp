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
std::size_t nextSet(const std::uint64_t *mask, std::size_t from, std::size_t end)
{
    if (from >= end)
        return end;
    std::size_t word = from / 64;
    std::uint64_t bits = mask[word] & (AllBits << (from % 64));
    const std::size_t lastWord = (end - 1) / 64;
    while (bits == 0) {
        if (++word > lastWord)
            return end;
        bits = mask[word];
    }
    return std::min(end, 64 * word + static_cast<std::size_t>(std::countr_zero(bits)));
}

// Index of the last bit set before `end`; `end` must have one before it.
std::size_t lastSetBefore(const std::uint64_t *mask, std::size_t end)
{
    std::size_t word = (end - 1) / 64;
    const std::size_t used = end - 64 * word;  // 1..64
    std::uint64_t bits = mask[word] & (used == 64 ? AllBits : (std::uint64_t{1} << used) - 1);
    while (bits == 0)
        bits = mask[--word];
    return 64 * word + 63 - static_cast<std::size_t>(std::countl_zero(bits));
}

// For each bit of `from`, the first position at or after it that is not
// in `blanks`: a carry runs through each run of blanks.
std::uint64_t pastBlanks(std::uint64_t from, std::uint64_t blanks)
{
    return (from + blanks) & ~blanks;
}

// Bit i set where an odd number of bits of `bits` lie at or before i.
std::uint64_t prefixXor(std::uint64_t bits)
{
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    bits ^= bits << 16;
    bits ^= bits << 32;
    return bits;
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
// positions in `masks`, field by field. False at the first quote that is
// not plain.
bool pickFields(std::string_view content, const CrfLineMasks &masks, std::vector<CrfLine::DataField> &fields)
{
    const std::size_t size = content.size();
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = nextSet(masks.nonBlank, pos, size);
        CrfLine::DataField &field = fields.emplace_back();
        std::size_t next = size;  // the comma after the field, or the end
        if (start < size && content[start] == '"') {
            const std::size_t close = nextSet(masks.quote, start + 1, size);
            if (close == size)
                return false;
            next = nextSet(masks.nonBlank, close + 1, size);
            if (next < size && content[next] != ',')
                return false;
            field.raw = std::string_view(content.data() + start, close + 1 - start);
            field.quoted = true;
        } else {
            next = nextSet(masks.comma, start, size);
            if (nextSet(masks.quote, start, next) != next)
                return false;
            const std::size_t end = next > start ? lastSetBefore(masks.nonBlank, next) + 1 : start;
            field.raw = std::string_view(content.data() + start, end - start);
            field.quoted = false;
        }
        if (next == size)
            return true;
        pos = next + 1;
    }
}

// pickFields for a line of at most 64 bytes, all fields at once. The quotes
// pair in order; a comma between the quotes of a pair is inside a value,
// any other separates fields. The quoting is plain when the quotes pair up,
// every opening quote is the first byte other than a blank of its field,
// and every closing quote is followed, past blanks, by a separating comma
// or the end. Each field then runs from its first to its last byte other
// than a blank, quotes included; it is quoted when it begins with one.
bool pickFieldsInOneWord(std::string_view content, const CrfLineMasks &masks,
                         std::vector<CrfLine::DataField> &fields)
{
    const std::size_t size = content.size();
    if (size == 0) {
        fields.assign(1, CrfLine::DataField{content, false});
        return true;
    }
    const std::uint64_t quotes = masks.quote[0];
    const std::uint64_t nonBlank = masks.nonBlank[0];
    if (std::popcount(quotes) % 2 != 0)
        return false;
    const std::uint64_t inside = prefixXor(quotes);  // opening quotes and the values after them
    const std::uint64_t separators = masks.comma[0] & ~inside;
    const std::uint64_t blanks = ~nonBlank & tailBits(size);
    const std::uint64_t fieldStarts = pastBlanks(separators << 1 | 1, blanks);
    if ((quotes & inside & ~fieldStarts) != 0)
        return false;
    const std::uint64_t afterClosing = pastBlanks((quotes & ~inside) << 1, blanks);
    if ((afterClosing & nonBlank & ~separators) != 0)
        return false;

    fields.resize(static_cast<std::size_t>(std::popcount(separators)) + 1);
    CrfLine::DataField *next = fields.data();
    std::uint64_t rest = separators;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = rest != 0 ? static_cast<std::size_t>(std::countr_zero(rest)) : size;
        const std::uint64_t below = end == 64 ? AllBits : (std::uint64_t{1} << end) - 1;
        const std::uint64_t text = nonBlank & below & (from == 64 ? 0 : AllBits << from);
        CrfLine::DataField &field = *next++;
        if (text != 0) {
            const auto first = static_cast<std::size_t>(std::countr_zero(text));
            const auto last = static_cast<std::size_t>(63 - std::countl_zero(text));
            field.raw = std::string_view(content.data() + first, last + 1 - first);
            field.quoted = content[first] == '"';
        } else {
            field.raw = std::string_view(content.data() + end, 0);
            field.quoted = false;
        }
        if (rest == 0)
            return true;
        rest &= rest - 1;
        from = end + 1;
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
    const char *const readableEnd = rawLine.data() + rawLine.size() + readableAfter;
    classify(content.data(), content.size(), static_cast<std::size_t>(readableEnd - content.data()), masks);
    if (content.size() <= 64)
        return pickFieldsInOneWord(content, masks, fields);
    fields.clear();
    return pickFields(content, masks, fields);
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
