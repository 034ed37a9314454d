/*
 * Computes a CRC-32 from tables built at compile time, eight bytes per step and the last zero to
 * seven bytes singly.
 */
#include "Crc32.h"

#include <array>
#include <cstring>

namespace {

// Eight tables, so that eight bytes are folded in per step.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        // Entry 128 shows the loop: seven shifts bring it to 1, and the eighth gives 0xEDB88320.
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        tables[0][byte] = crc;
    }
    // Entry b of table n is the effect of byte b followed by n zero bytes.
    for (std::size_t table = 1; table < 8; ++table) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::uint32_t previous = tables[table - 1][byte];
            tables[table][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr Tables CrcTables = makeTables();

std::uint32_t littleEndian32(const unsigned char *bytes)
{
    // Put together byte by byte, so neither alignment nor the machine's byte order matters.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

}

std::uint32_t crc32(std::string_view bytes, std::uint32_t previous)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t size = bytes.size();
    // Undoes the final inversion of the previous call, so crc32(b, crc32(a)) equals the CRC of a
    // followed by b.
    std::uint32_t crc = ~previous;
    while (size >= 8) {
        const std::uint32_t low = littleEndian32(data) ^ crc;
        const std::uint32_t high = littleEndian32(data + 4);
        // The first byte has seven after it and uses table 7, the last uses table 0.
        crc = CrcTables[7][low & 0xFF] ^ CrcTables[6][(low >> 8) & 0xFF] ^ CrcTables[5][(low >> 16) & 0xFF]
            ^ CrcTables[4][low >> 24] ^ CrcTables[3][high & 0xFF] ^ CrcTables[2][(high >> 8) & 0xFF]
            ^ CrcTables[1][(high >> 16) & 0xFF] ^ CrcTables[0][high >> 24];
        data += 8;
        size -= 8;
    }
    while (size-- > 0)
        crc = (crc >> 8) ^ CrcTables[0][(crc ^ *data++) & 0xFF];
    return ~crc;
}
