#pragma once

#include <cstddef>
#include <cstdint>

// A data line classified byte by byte into bit masks, 64 bytes to a word:
// bit i of word w stands for byte 64 * w + i. Bits past the line's end are
// clear. Filled by one of the classifiers below, read by CrfFastLine.
struct CrfLineMasks
{
    // The longest line classified; longer ones are left to the byte-by-byte
    // splitting.
    static constexpr std::size_t MaxBytes = 1024;
    static constexpr std::size_t MaxWords = MaxBytes / 64;

    std::uint64_t quote[MaxWords];     // '"'
    std::uint64_t comma[MaxWords];     // ','
    std::uint64_t nonBlank[MaxWords];  // anything but a blank or a tab
};

// Fills `masks` for the `size` bytes at `data` (size <= MaxBytes). The
// `readable` bytes at `data` (at least `size`) may be read: a line inside a
// larger buffer is classified in place, one at its end from a copy.
using CrfLineClassifier = void (*)(const char *data, std::size_t size, std::size_t readable, CrfLineMasks &masks);

// The AVX2 classifier when this build has one and the processor runs it,
// otherwise null. Decided at run time, so that one build runs on any
// x86-64 processor.
CrfLineClassifier avx2LineClassifier();
