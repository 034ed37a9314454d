#include "CrfWriter.h"

#include "CodeList.h"
#include "HugePages.h"

#include <string_view>

namespace {

constexpr std::string_view Header =
    "HEADER\r\n"
    "\tVERSION 1.20\r\n"
    "\tSYSTEM\t\"KVR350\"\r\n"
    "END HEADER\r\n"
    "DEFINITIONS\r\n"
    "\tCODELIST\r\n"
    "\t\tNAME\t\"";

constexpr std::string_view AfterName =
    "\"\r\n"
    "\t\tTEMPLATE_ID\t1000\r\n"
    "\t\tCODES(Code, Name, OBJTYPE, Shortcut)\r\n";

constexpr std::string_view BetweenSections =
    "\t\tEND CODES\r\n"
    "\t\tATTRIBUTES(Attribute, Code, Default, DATATYPE, MANDATORY, HIDDEN)\r\n";

constexpr std::string_view Footer =
    "\t\tEND ATTRIBUTES\r\n"
    "\tEND CODELIST\r\n"
    "END DEFINITIONS\r\n";

// A code line: TAB TAB "code", TAB "", TAB POINT, TAB shortcut; CR LF
constexpr std::string_view CodeLineStart = "\t\t\"";
constexpr std::string_view CodeLineMiddle = "\",\t\"\",\tPOINT,\t";
constexpr std::string_view CodeLineEnd = ";\r\n";

// An attribute line: TAB TAB "Info<k>", TAB "code", TAB "default", TAB TEXT, TAB NO, TAB NO; CR LF
constexpr std::string_view AttributeLineStart = "\t\t\"Info";
constexpr std::string_view QuoteCommaTabQuote = "\",\t\"";
constexpr std::string_view AttributeLineEnd = "\",\tTEXT,\tNO,\tNO;\r\n";

constexpr std::size_t AttributeLineFixedSize =
    AttributeLineStart.size() + 1 + 2 * QuoteCommaTabQuote.size() + AttributeLineEnd.size();

} // namespace

std::size_t crfBytesPerCode()
{
    return CodeLineStart.size() + CodeLineMiddle.size() + CodeLineEnd.size()
        + CodeData::AttributeCount * AttributeLineFixedSize;
}

namespace {

std::size_t fileSize(const CodeList &list)
{
    std::size_t size = Header.size() + list.name.size() + AfterName.size() + BetweenSections.size()
        + Footer.size();
    for (const CodeData &record : list.records()) {
        size += crfBytesPerCode() + record.Code.size() + record.Shortcut.size()
            + CodeData::AttributeCount * record.Code.size();
        for (int k = 1; k <= CodeData::AttributeCount; ++k)
            size += record.defaultValue(k).size();
    }
    return size;
}

void appendCodeLine(std::string &out, const CodeData &record)
{
    out += CodeLineStart;
    out += record.Code;
    out += CodeLineMiddle;
    out += record.Shortcut;
    out += CodeLineEnd;
}

void appendAttributeLines(std::string &out, const CodeData &record)
{
    for (int k = 1; k <= CodeData::AttributeCount; ++k) {
        out += AttributeLineStart;
        out += static_cast<char>('0' + k);
        out += QuoteCommaTabQuote;
        out += record.Code;
        out += QuoteCommaTabQuote;
        out += record.defaultValue(k);
        out += AttributeLineEnd;
    }
}

} // namespace

std::string writeCrf(const CodeList &list)
{
    std::string out;
    out.reserve(fileSize(list));
    adviseHugePages(out.data(), out.capacity());
    out += Header;
    out += list.name;
    out += AfterName;
    for (const CodeData &record : list.records())
        appendCodeLine(out, record);
    out += BetweenSections;
    // Attribute lines reach the first record of their code when read back,
    // so a repeated code carries the values of its first record; lines with
    // the later record's own values would overwrite them.
    for (const CodeData &record : list.records())
        appendAttributeLines(out, list.recordAt(list.findFirst(record.Code)));
    out += Footer;
    return out;
}
