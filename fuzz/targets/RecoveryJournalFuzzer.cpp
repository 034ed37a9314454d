// libFuzzer target: the recovery journal reader on any bytes. Besides never
// failing, it keeps what a journal promises: the readable part alone reads
// as the same list with nothing dropped, and a restorable list written as a
// fresh journal reads back the same.
#include "RecoveryJournalFormat.h"
#include "RecoveryJournalReader.h"

#include "CodeList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "recovery journal property broken: %s\n", what);
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const RecoveryJournalReading reading = readRecoveryJournal(bytes);
    if (reading.status != RecoveryJournalReading::Status::Restorable)
        return 0;
    if (reading.readableBytes > size || reading.droppedTail != (reading.readableBytes < size))
        broken("the readable part does not fit the input");

    const RecoveryJournalReading prefix = readRecoveryJournal(bytes.substr(0, reading.readableBytes));
    if (prefix.status != reading.status || prefix.list != reading.list || prefix.droppedTail
        || prefix.records != reading.records)
        broken("the readable part alone reads differently");

    std::string fresh = RecoveryJournalFormat::header();
    RecoveryJournalFormat::appendSnapshot(fresh, reading.list.toCodeList(), reading.list.modified);
    const RecoveryJournalReading again = readRecoveryJournal(fresh);
    if (again.status != RecoveryJournalReading::Status::Restorable || again.list != reading.list
        || again.droppedTail)
        broken("the list written anew reads differently");
    return 0;
}
