/*
 * Rebuilds a code list by replaying a journal's records in order. readRecoveryJournal checks the
 * header and walks the frames; a payload that passes its checksum goes to apply, which parses it
 * with a PayloadCursor and changes the list. The first record that fails ends the walk, and what
 * was applied before it is kept. The `based` flag, shared by the two, is set by a snapshot: until
 * then other records are refused, and at the end it decides whether the list can be restored.
 */
#include "RecoveryJournalReader.h"

#include "CodeList.h"
#include "Crc32.h"
#include "FileIo.h"
#include "RecoveryJournalFormat.h"

#include <optional>
#include <utility>

using namespace RecoveryJournalFormat;

namespace {

// Reads the fields of one payload; any read past its end fails the payload.
class PayloadCursor
{
public:
    // Holds a view, so the payload must outlive the cursor. Reads take bytes off the front, and a
    // failed read does not put them back.
    explicit PayloadCursor(std::string_view bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_bytes.empty(); }

    std::optional<std::uint64_t> number()
    {
        std::uint64_t value = 0;
        // At most ten bytes are read, at shifts 0 to 63, which is enough for 64 bits. AC 02 gives
        // 44 + (2 << 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_bytes.empty())
                return std::nullopt;
            const auto byte = static_cast<unsigned char>(m_bytes.front());
            m_bytes.remove_prefix(1);
            value |= std::uint64_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        // The tenth byte still announced another, so this is no 64-bit number.
        return std::nullopt;
    }

    std::optional<std::size_t> index()
    {
        const auto value = number();
        // The limit is itself a std::size_t, so the cast below loses nothing even where that type
        // has 32 bits.
        if (!value || *value > m_bytes.max_size())
            return std::nullopt;
        return std::size_t(*value);
    }

    // Into a std::string or a record's text.
    template <typename Text>
    bool text(Text &out)
    {
        const auto size = number();
        // Checked here because substr would quietly shorten a text that runs past the end instead
        // of failing.
        if (!size || *size > m_bytes.size())
            return false;
        out = m_bytes.substr(0, std::size_t(*size));
        m_bytes.remove_prefix(std::size_t(*size));
        return true;
    }

    bool flag(bool &out)
    {
        const auto value = number();
        // `out` keeps its value unless the number is 0 or 1.
        if (!value || *value > 1)
            return false;
        out = *value == 1;
        return true;
    }

    bool record(CodeData &out)
    {
        // The same order as putRecord writes. A failure leaves `out` partly filled, so callers
        // pass a record that is not yet in the list.
        if (!text(out.Code) || !text(out.Shortcut))
            return false;
        for (int k = 1; k <= CodeData::AttributeCount; ++k) {
            if (!text(out.defaultValue(k)))
                return false;
        }
        return true;
    }

    // The smallest record takes ten bytes: ten empty texts.
    std::size_t recordsLeftAtMost() const { return m_bytes.size() / 10; }

private:
    std::string_view m_bytes;
};

// Applies one record's payload to `list` (`based`: a snapshot came before).
// Returns false, changing nothing that matters, when the payload is damaged
// or does not fit the list.
bool apply(std::string_view payload, RecoveredList &list, bool &based)
{
    if (payload.empty())
        return false;
    // Any byte can be cast, as the enum has a fixed underlying type; one that names no type ends
    // at the final return false.
    const auto type = RecordType(static_cast<unsigned char>(payload.front()));
    PayloadCursor in(payload.substr(1));
    if (type == RecordType::Snapshot) {
        // Decoded on the side, so that a damaged snapshot leaves the earlier list whole. A good
        // one also clears the old encoding.
        RecoveredList fresh;
        if (!in.text(fresh.name) || !in.text(fresh.author) || !in.text(fresh.filePath) || !in.flag(fresh.modified))
            return false;
        const auto count = in.index();
        // Tested before the resize, so that a wrong count cannot ask for huge memory: 40 bytes
        // left allow at most four records.
        if (!count || *count > in.recordsLeftAtMost())
            return false;
        fresh.codes.resize(*count);
        for (CodeData &record : fresh.codes) {
            if (!in.record(record))
                return false;
        }
        if (!in.atEnd())
            return false;
        list = std::move(fresh);
        based = true;
        return true;
    }
    // An edit means nothing without a list for its index to refer to.
    if (!based)
        return false;
    std::vector<CodeData> &codes = list.codes;
    switch (type) {
    case RecordType::Insert:
    case RecordType::Update: {
        const auto index = in.index();
        CodeData record;
        // All fields are decoded, and the payload must be used up, before the list is touched.
        if (!index || !in.record(record) || !in.atEnd())
            return false;
        if (type == RecordType::Insert) {
            // An index equal to the size is allowed here and appends; an update needs an existing
            // record.
            if (*index > codes.size())
                return false;
            codes.insert(codes.begin() + std::ptrdiff_t(*index), std::move(record));
        } else {
            if (*index >= codes.size())
                return false;
            codes[*index] = std::move(record);
        }
        return true;
    }
    case RecordType::Remove: {
        const auto index = in.index();
        if (!index || *index >= codes.size() || !in.atEnd())
            return false;
        codes.erase(codes.begin() + std::ptrdiff_t(*index));
        return true;
    }
    case RecordType::Move: {
        const auto from = in.index();
        const auto to = in.index();
        // Both are checked against the size before the erase. With three records `to` is at most
        // 2, which is the end once one is taken out, so the insert stays in range.
        if (!from || !to || *from >= codes.size() || *to >= codes.size() || !in.atEnd())
            return false;
        CodeData moving = std::move(codes[*from]);
        codes.erase(codes.begin() + std::ptrdiff_t(*from));
        codes.insert(codes.begin() + std::ptrdiff_t(*to), std::move(moving));
        return true;
    }
    case RecordType::Name:
    case RecordType::Path:
    case RecordType::Encoding: {
        // Read into a local first, so that bytes left over after the text leave the list's own
        // text alone.
        std::string text;
        if (!in.text(text) || !in.atEnd())
            return false;
        (type == RecordType::Name ? list.name : type == RecordType::Path ? list.filePath : list.encoding) =
            std::move(text);
        return true;
    }
    case RecordType::Modified:
        return in.flag(list.modified) && in.atEnd();
    // Handled above; bytes that match no type also reach the return below.
    case RecordType::Snapshot:
        break;
    }
    return false;
}

// Whether the bytes after the header are no more than the start of a
// record: its frame or payload cut short.
bool firstRecordCutShort(std::string_view bytes)
{
    // Needs at least HeaderSize bytes, or the subtraction would wrap; the caller has already
    // returned for shorter input.
    const std::size_t rest = bytes.size() - HeaderSize;
    return rest < FrameSize || readLittleEndian32(bytes.data() + HeaderSize) > rest - FrameSize;
}

}

// Carries over the name, author, path and records. `modified` and `encoding` are not passed on, so
// a caller that needs them takes them from here.
CodeList RecoveredList::toCodeList() const
{
    CodeList list;
    list.name = name;
    list.author = author;
    list.filePath = filePath;
    list.reserve(codes.size());
    for (const CodeData &record : codes)
        list.appendRecord(record);
    return list;
}

RecoveryJournalReading readRecoveryJournal(std::string_view bytes)
{
    RecoveryJournalReading reading;
    // A journal cut while its header was written holds nothing yet.
    if (bytes.size() < HeaderSize) {
        // Any beginning of this version's header counts, even no bytes at all; other short input
        // stays Unreadable.
        if (header().substr(0, bytes.size()) == bytes)
            reading.status = RecoveryJournalReading::Status::Empty;
        return reading;
    }
    if (bytes.substr(0, Magic.size()) != Magic)
        return reading;
    // Checked before the version is looked at, so that a damaged version number is not reported as
    // another format.
    if (crc32(bytes.substr(0, Magic.size() + 4)) != readLittleEndian32(bytes.data() + Magic.size() + 4))
        return reading;
    reading.version = readLittleEndian32(bytes.data() + Magic.size());
    if (reading.version != Version) {
        reading.status = RecoveryJournalReading::Status::OtherVersion;
        return reading;
    }

    bool based = false;
    std::size_t position = HeaderSize;
    reading.readableBytes = position;
    // `position` never passes the end, so the subtraction cannot wrap. Fewer than eight bytes left
    // cannot hold a frame.
    while (bytes.size() - position >= FrameSize) {
        const std::uint32_t length = readLittleEndian32(bytes.data() + position);
        const std::uint32_t check = readLittleEndian32(bytes.data() + position + 4);
        // Subtracting from the size, rather than adding to `length`, keeps a huge length from
        // overflowing the test.
        if (length > bytes.size() - position - FrameSize)
            break;
        const std::string_view payload = bytes.substr(position + FrameSize, length);
        if (crc32(payload, crc32(bytes.substr(position, 4))) != check)
            break;
        if (!apply(payload, reading.list, based))
            break;
        // Moves on only after apply succeeds, so readableBytes is the end of the last record
        // applied: 16 + 8 + 2 = 26 after a first payload of two bytes would be counted this way.
        position += FrameSize + length;
        reading.readableBytes = position;
        ++reading.records;
    }
    reading.droppedTail = reading.readableBytes < bytes.size();
    // A dropped tail does not matter here: one applied snapshot is enough. A first record that is
    // complete but damaged leaves the status Unreadable.
    if (based) {
        reading.status = RecoveryJournalReading::Status::Restorable;
    } else if (reading.records == 0 && firstRecordCutShort(bytes)) {
        // Cut while its first record was written: as a cut record costs
        // only that record, the journal holds nothing.
        reading.status = RecoveryJournalReading::Status::Empty;
    }
    return reading;
}

RecoveryJournalReading readRecoveryJournalFile(const std::string &path)
{
    const std::optional<std::string> bytes = readFileBytes(path);
    // The default reading is Unreadable. Contents that were read but are empty go on, and come out
    // as Empty.
    if (!bytes)
        return {};
    return readRecoveryJournal(*bytes);
}
