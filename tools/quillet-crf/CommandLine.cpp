/*
 * Turns the command line into one call of runCheck, runExport or runImport and hands back its exit
 * status. runCommandLine declares the commands with CLI11, binds their options to local strings
 * and builds the help footers from the text constants. It screens the command name before parsing,
 * and after parsing refuses an output that is the input file before export or import starts. The
 * validators run during the parse, so the code after it can rely on a known delimiter name and a
 * single-line code list name.
 */
#include "CommandLine.h"

#include "CheckCommand.h"
#include "CsvDelimiter.h"
#include "ExitStatus.h"
#include "ExportCommand.h"
#include "ImportCommand.h"
#include "MessageText.h"
#include "StandardOutput.h"

#include <PlatformFile.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Shown both in the main help and in `check --help`, so an edit here changes both; the export and
// import texts are shared in the same way.
const std::string CheckText = R"(  check FILE.crf
      Read FILE.crf as the editor's File Open does and print two lines:
        name: NAME   the code list name
        codes: N     the number of codes read
)";

const std::string ExportText = R"(  export FILE.crf [-o OUT.csv] [--delimiter ,|;|tab]
      Print the codes of FILE.crf as CSV (RFC 4180, CR LF line ends),
      or write them to OUT.csv: a header line
        Code,Shortcut,Info1,Info2,Info3,Info4,Info5,Info6,Info7,Info8
      then one line per code. Bytes are passed through unchanged. Codes read
      before a reading error are exported too. With --delimiter ';' or tab,
      a semicolon or a tab stands between the fields in place of the comma,
      and a value holding it is quoted as one holding a comma would be.
)";

const std::string ImportText = R"(  import IN.csv -o OUT.crf [--name NAME] [--delimiter ,|;|tab]
      Write the codes of IN.csv to OUT.crf as the editor's Save does, with
      NAME (default: empty) as the code list name. IN.csv starts with a
      header line naming its columns, from Code, Shortcut, Info1 to Info8,
      in any order; a missing column gives empty values, a missing field at
      the end of a row an empty value. A UTF-8 byte-order mark is skipped;
      lines end with CR LF or LF; an empty line is a row with an empty code.
      Three dialects are read: fields separated by commas (RFC 4180), by
      semicolons (spreadsheets where the decimal separator is a comma) or by
      tabs (cells copied out of a spreadsheet), quoted alike. The delimiter
      is the one --delimiter names; else the one a first line sep=X names
      (that line is skipped, after a byte-order mark too); else the one the
      header line holds outside double quotes: the comma when it holds none,
      and when it holds several, the one that splits it into known column
      names.
      Refused, writing nothing: a header holding several delimiters of which
      none or more than one splits it into known column names, a sep= line
      naming another delimiter, an unknown or repeated column name, a row
      with more fields than the header, an empty code, a code that an
      earlier row has, a shortcut that is not empty or one or two digits, a
      value holding CR or LF, malformed quoting.
)";

// The options of the commands, each on a line of its own, so that the
// manual page made from this help lists them under OPTIONS.
const std::string CommandOptionsText = R"(
Options of the commands:
  -o, --output OUT  export: write the CSV to OUT, not to standard output;
                    import: the .crf file to write (required)
  --delimiter ,|;|tab
                    export: put this between the fields (default: ,);
                    import: read the fields as separated by this (default:
                    found, see import)
  --name NAME       import: the code list name (default: empty)
)";

// Ends all four help footers. Its leading line break leaves a blank line after the text before it.
const std::string CommonText = R"(
Output files are replaced only once every byte is written; a failure leaves
the previous file as it was.

Messages on standard error:
  FILE: Open File False!   FILE cannot be opened
  FILE.crf:LINE: MESSAGE   reading stopped at line LINE with the editor's
                           message ("File is broken!", "File data has error! ")
  IN.csv:LINE: REASON      import refused the record starting at line LINE
  Cannot save "OUT" ...    OUT could not be written, and why; a file the
                           user may not write is not replaced
  "OUT" is the input file "IN": nothing written
                           the output names the input file (through
                           another spelling of its path or a link, too)
  standard output: cannot be written
                           the output was lost (a full disk, a closed
                           standard output)

Exit status:
  0  the whole file was read and every output written
  1  reading stopped at an error, import refused its CSV, or an output
     could not be written
  2  a file cannot be opened, the output is the input file, or the
     arguments are wrong)";

// Must hold every name given to add_subcommand below: a command absent here is refused before
// CLI11 sees it. The message in refuseUnknownCommand spells the names out separately and has to be
// kept in step.
const std::vector<std::string> CommandNames = {"check", "export", "import"};

// The first argument that is not an option names the command; a name that
// is none of them is refused before anything else is looked at.
bool refuseUnknownCommand(int argc, const char *const *argv, std::ostream &err)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Options can be skipped one by one because those of the main command, such as --version,
        // take no value. If one did, its value would be taken for the command name here.
        if (argument.starts_with('-'))
            continue;
        // Only the first such argument is judged: in `check a.crf`, check is known and a.crf is
        // not looked at.
        if (std::find(CommandNames.begin(), CommandNames.end(), argument) != CommandNames.end())
            return false;
        err << "unknown command " << quotedForMessage(argument) << ": the commands are check, export and import\n"
            << "Run with --help for more information.\n";
        return true;
    }
    // Reached with no arguments or with options alone. The parse then decides: a missing command
    // is an error there, while --help and --version succeed.
    return false;
}

// Writing over the file being read would lose it: the output is refused
// when it names the input file, however its path is spelled.
bool refuseOutputOverInput(const std::string &input, const std::string &output, std::ostream &err)
{
    if (!PlatformFile::sameFile(input, output))
        return false;
    err << quotedForMessage(output) << " is the input file " << quotedForMessage(input) << ": nothing written\n";
    return true;
}

// A code list name goes on one line of the .crf file.
const CLI::Validator SingleLine(
    [](std::string &value) -> std::string {
        // CLI11 takes an empty result as acceptance and any other text as the error message.
        return value.find_first_of("\r\n") == std::string::npos ? "" : "must not hold CR or LF";
    },
    "");

// --delimiter: the byte that separates the fields.
const std::map<std::string, char> DelimiterNames = {
    {",", CsvDelimiter::Comma},
    {";", CsvDelimiter::Semicolon},
    {"tab", CsvDelimiter::Tab},
};

const CLI::Validator DelimiterName(
    [](std::string &value) -> std::string {
        // Refusing other names during the parse is what keeps DelimiterNames.at in runCommandLine
        // from throwing. The default "," is a key of the map as well.
        return DelimiterNames.contains(value) ? "" : "must be , or ; or tab";
    },
    "");

// The option writes through `delimiter` during the parse, so the string must outlive it. The
// returned option lets the caller tell a --delimiter that was given from the default.
CLI::Option *addDelimiterOption(CLI::App &command, std::string &delimiter, const std::string &description)
{
    return command.add_option("--delimiter", delimiter, description)
        ->check(DelimiterName)
        ->type_name(",|;|tab");
}

} // namespace

int runCommandLine(int argc, const char *const *argv, std::ostream &out, std::ostream &err)
{
    CLI::App app{"Check, export and import Quillet code list files (.crf).", "quillet-crf"};
    app.set_version_flag("--version", std::string("quillet-crf ") + QUILLET_VERSION, "Print the version and exit");
    // Exactly one command must be given; the final return of this function relies on it.
    app.require_subcommand(1);

    // The commands share these strings: check and export both fill crfPath, export and import both
    // fill outputPath and delimiter. A run parses a single command, so the bindings do not
    // compete.
    std::string crfPath;
    std::string csvPath;
    std::string outputPath;
    std::string name;
    std::string delimiter = ",";

    CLI::App *check = app.add_subcommand("check", "Read a .crf file and print its name and number of codes");
    check->add_option("FILE.crf", crfPath, "The code list file")->required();

    CLI::App *exportCommand = app.add_subcommand("export", "Export the codes of a .crf file as CSV");
    exportCommand->add_option("FILE.crf", crfPath, "The code list file")->required();
    // Kept to ask later whether -o was given: export may go without it, while import requires it.
    CLI::Option *exportOutput =
        exportCommand->add_option("-o,--output", outputPath, "Write the CSV to this file, not to standard output");
    addDelimiterOption(*exportCommand, delimiter, "Put this between the fields (default: ,)");

    CLI::App *importCommand = app.add_subcommand("import", "Make a .crf file from CSV");
    importCommand->add_option("IN.csv", csvPath, "The CSV file")->required();
    importCommand->add_option("-o,--output", outputPath, "The .crf file to write")->required();
    importCommand->add_option("--name", name, "The code list name (default: empty)")->check(SingleLine);
    CLI::Option *importDelimiter =
        addDelimiterOption(*importCommand, delimiter, "Read the fields as separated by this (default: found)");

    app.footer("Commands:\n" + CheckText + ExportText + ImportText
               + "  Run 'quillet-crf COMMAND --help' for the options of one command.\n" + CommandOptionsText
               + CommonText);
    check->footer(CheckText + CommonText);
    exportCommand->footer(ExportText + CommonText);
    importCommand->footer(ImportText + CommonText);

    // Comes before the parse so that a mistyped command gets this message and not one from CLI11.
    // It also goes before help: `--help foo` is refused for foo.
    if (refuseUnknownCommand(argc, argv, err))
        return ExitStatus::Unusable;
    // CLI11 throws for wrong arguments and for --help and --version alike. app.exit prints the
    // matching text and returns zero for the latter two; its other codes are not passed on but
    // become ExitStatus::Unusable.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        // --help and --version end here too, their text written to `out`.
        if (app.exit(e, out, err) != 0)
            return ExitStatus::Unusable;
        return finishStandardOutput(out, err, ExitStatus::Clean);
    }

    // A command tests true when it was parsed, and an option when it was given. check writes no
    // file, so it leaves before the comparison of paths.
    if (*check)
        return runCheck(crfPath, out, err);
    // Export without -o has no output path to compare, so it must not reach refuseOutputOverInput.
    const bool writesFile = *importCommand || (*exportCommand && *exportOutput);
    if (writesFile && refuseOutputOverInput(*importCommand ? csvPath : crfPath, outputPath, err))
        return ExitStatus::Unusable;
    // Here nullopt stands for standard output, and the comma is used when no --delimiter was
    // given.
    if (*exportCommand)
        return runExport(crfPath, *exportOutput ? std::optional(outputPath) : std::nullopt,
                         DelimiterNames.at(delimiter), out, err);
    // Only import is left at this point. Its delimiter is nullopt unless --delimiter was given,
    // since passing the default comma would look like a comma the user asked for.
    return runImport(csvPath, outputPath, name,
                     *importDelimiter ? std::optional(DelimiterNames.at(delimiter)) : std::nullopt, err);
}
