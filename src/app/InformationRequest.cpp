/*
 * Looks for a help or version option, writes the answer and returns an exit status, or returns
 * nothing if neither is present. Help wins when both are given.
 */
#include "InformationRequest.h"

#include <algorithm>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view HelpText = R"(Usage: quillet [FILE.crf]
Edit the feature-code lists of the Velmora KVR350 total station.

  FILE.crf    open this code list file at start, as File > Open does
  --help      print this help and exit
  --version   print the version and exit

Quillet also takes the standard options of Qt applications, such as
-platform and -style.
)";

bool holds(const std::vector<std::string> &arguments, std::initializer_list<std::string_view> options)
{
    // Skips the program's name; an empty vector has none, and stepping past its end would be
    // undefined.
    return std::any_of(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                       [&](const std::string &argument) {
                           return std::find(options.begin(), options.end(), argument) != options.end();
                       });
}

} // namespace

std::optional<int> answerInformationRequest(const std::vector<std::string> &arguments, std::ostream &out,
                                            std::ostream &err)
{
    if (holds(arguments, {"--help", "-h"}))
        out << HelpText;
    else if (holds(arguments, {"--version"}))
        out << "quillet " << QUILLET_VERSION << '\n';
    else
        return std::nullopt;
    // Flushed before the test, so that a failure to write out buffered text is seen in the
    // stream's state.
    out.flush();
    if (out)
        return 0;
    err << "standard output: cannot be written\n";
    return 1;
}
