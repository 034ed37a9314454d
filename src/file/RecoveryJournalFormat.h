#pragma once

// The recovery journal's bytes: a header, then records, each of which can be
// checked on its own, so that a journal cut short anywhere keeps every
// record before the cut.
//
//   header   "QUILJRNL", the format version (4 bytes), CRC-32 of those 12
//   record   payload length (4 bytes), CRC-32 of the length and payload
//            (4 bytes), payload
//   payload  a type byte, then the type's fields
//
// Numbers in the header and record frame are little-endian; numbers in a
// payload are unsigned LEB128, texts their length so written and then their
// bytes, exactly. A code record is its code, shortcut and eight defaults.
//
//   Snapshot  name, author, file path, modified (0 or 1), count, records:
//             the whole list, in place of whatever came before
//   Insert    index, record: a record inserted before `index`
//   Update    index, record: the record at `index` replaced
//   Remove    index
//   Move      from, to: the record at `from` taken out and put at `to`
//   Name      name
//   Path      file path
//   Modified  0 or 1
//   Encoding  the name of the list's encoding ("UTF-8", "Windows-1252"),
//             written after each snapshot; a journal without it leaves the
//             encoding to be found from the texts

#include "CodeData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CodeList;

namespace RecoveryJournalFormat {

inline constexpr std::string_view Magic = "QUILJRNL";
inline constexpr std::uint32_t Version = 1;
inline constexpr std::size_t HeaderSize = 16;
inline constexpr std::size_t FrameSize = 8;

enum class RecordType : std::uint8_t {
    Snapshot = 1,
    Insert = 2,
    Update = 3,
    Remove = 4,
    Move = 5,
    Name = 6,
    Path = 7,
    Modified = 8,
    Encoding = 9,
};

// The header of a journal in format `version`.
std::string header(std::uint32_t version = Version);

// Appends one whole record to `out`.
void appendSnapshot(std::string &out, const CodeList &list, bool modified);
void appendInsert(std::string &out, std::size_t index, const CodeData &record);
void appendUpdate(std::string &out, std::size_t index, const CodeData &record);
void appendRemove(std::string &out, std::size_t index);
void appendMove(std::string &out, std::size_t from, std::size_t to);
void appendName(std::string &out, std::string_view name);
void appendPath(std::string &out, std::string_view path);
void appendModified(std::string &out, bool modified);
void appendEncoding(std::string &out, std::string_view encoding);

std::uint32_t readLittleEndian32(const char *bytes);

}
