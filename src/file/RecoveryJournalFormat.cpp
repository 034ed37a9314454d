/*
 * Encodes a code list, and single edits to it, as recovery journal bytes appended to a string the
 * caller owns. Each append function opens a frame with beginRecord, writes its fields through
 * putNumber and putText, and lets endRecord fill in the length and checksum. Nothing is kept
 * between calls, so the order is the caller's to keep: header, snapshot, then the edits made
 * since.
 */
#include "RecoveryJournalFormat.h"

#include "CodeList.h"
#include "Crc32.h"

namespace RecoveryJournalFormat {

namespace {

void putLittleEndian32(char *out, std::uint32_t value)
{
    // Shifting, rather than copying memory, gives the same bytes on any machine: 0x01020304
    // becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
}

void putNumber(std::string &out, std::uint64_t value)
{
    // Seven bits a byte, lowest first, the top bit meaning that more follow: 300 becomes AC 02.
    // Zero still takes one byte.
    while (value >= 0x80) {
        out.push_back(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

std::size_t numberSize(std::uint64_t value)
{
    // Has to count as putNumber writes: 127 takes one byte, 128 two.
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

std::size_t textSize(std::string_view text)
{
    return numberSize(text.size()) + text.size();
}

void putText(std::string &out, std::string_view text)
{
    putNumber(out, text.size());
    out.append(text);
}

void putRecord(std::string &out, const CodeData &record)
{
    putText(out, record.Code);
    putText(out, record.Shortcut);
    for (int k = 1; k <= CodeData::AttributeCount; ++k)
        putText(out, record.defaultValue(k));
}

// A record is framed around its payload: the frame's room is kept first,
// and filled in once the payload's length is known.
std::size_t beginRecord(std::string &out, RecordType type)
{
    // An offset, not a pointer, since `out` may move in memory as the payload grows.
    const std::size_t start = out.size();
    out.append(FrameSize, '\0');
    out.push_back(char(type));
    return start;
}

void endRecord(std::string &out, std::size_t start)
{
    // The type byte counts as payload: a Remove of index 5 has length 2 and takes ten bytes in
    // all.
    const std::size_t payload = out.size() - start - FrameSize;
    putLittleEndian32(out.data() + start, std::uint32_t(payload));
    // The length must be in place by now, because the checksum runs over it and then on over the
    // payload.
    const std::uint32_t check = crc32(std::string_view(out).substr(start + FrameSize, payload),
                                      crc32(std::string_view(out).substr(start, 4)));
    putLittleEndian32(out.data() + start + 4, check);
}

}

std::uint32_t readLittleEndian32(const char *bytes)
{
    // Without the unsigned cast below, a byte of 0x80 or more could be sign-extended over the
    // higher ones.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

std::string header(std::uint32_t version)
{
    std::string out(Magic);
    out.append(4, '\0');
    // Set before the checksum, which covers it.
    putLittleEndian32(out.data() + Magic.size(), version);
    out.append(4, '\0');
    putLittleEndian32(out.data() + Magic.size() + 4, crc32(std::string_view(out).substr(0, Magic.size() + 4)));
    return out;
}

void appendSnapshot(std::string &out, const CodeList &list, bool modified)
{
    // A large list is written in one go: its room is made once.
    std::size_t size = out.size() + FrameSize + 1 + textSize(list.name) + textSize(list.author)
        + textSize(list.filePath) + 1 + numberSize(list.count());
    for (const CodeData &record : list.records()) {
        size += textSize(record.Code) + textSize(record.Shortcut);
        for (int k = 1; k <= CodeData::AttributeCount; ++k)
            size += textSize(record.defaultValue(k));
    }
    // reserve takes the whole capacity, so `size` also counts what `out` already holds.
    out.reserve(size);
    const std::size_t start = beginRecord(out, RecordType::Snapshot);
    putText(out, list.name);
    putText(out, list.author);
    putText(out, list.filePath);
    putNumber(out, modified ? 1 : 0);
    putNumber(out, list.count());
    for (const CodeData &record : list.records())
        putRecord(out, record);
    endRecord(out, start);
}

void appendInsert(std::string &out, std::size_t index, const CodeData &record)
{
    const std::size_t start = beginRecord(out, RecordType::Insert);
    putNumber(out, index);
    putRecord(out, record);
    endRecord(out, start);
}

void appendUpdate(std::string &out, std::size_t index, const CodeData &record)
{
    const std::size_t start = beginRecord(out, RecordType::Update);
    putNumber(out, index);
    putRecord(out, record);
    endRecord(out, start);
}

void appendRemove(std::string &out, std::size_t index)
{
    const std::size_t start = beginRecord(out, RecordType::Remove);
    putNumber(out, index);
    endRecord(out, start);
}

void appendMove(std::string &out, std::size_t from, std::size_t to)
{
    // `to` is a place in the list without the moved record: 0 to 2 turns A B C into B C A.
    const std::size_t start = beginRecord(out, RecordType::Move);
    putNumber(out, from);
    putNumber(out, to);
    endRecord(out, start);
}

void appendName(std::string &out, std::string_view name)
{
    const std::size_t start = beginRecord(out, RecordType::Name);
    putText(out, name);
    endRecord(out, start);
}

void appendPath(std::string &out, std::string_view path)
{
    const std::size_t start = beginRecord(out, RecordType::Path);
    putText(out, path);
    endRecord(out, start);
}

void appendEncoding(std::string &out, std::string_view encoding)
{
    // Has to follow the snapshot it belongs to: reading a snapshot replaces the whole list, its
    // encoding included.
    const std::size_t start = beginRecord(out, RecordType::Encoding);
    putText(out, encoding);
    endRecord(out, start);
}

void appendModified(std::string &out, bool modified)
{
    const std::size_t start = beginRecord(out, RecordType::Modified);
    putNumber(out, modified ? 1 : 0);
    endRecord(out, start);
}

}
