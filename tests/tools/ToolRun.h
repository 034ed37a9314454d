#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What one run of the built quillet-crf program gave.
struct ToolRun
{
    int exitStatus = -1;  // -1: the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the built quillet-crf with `arguments` in the folder `workFolder`,
// standard input empty, and collects its exit status, standard output and
// standard error. The captured streams go to files outside `workFolder`;
// `standardOutput`, when given, is opened for standard output instead (its
// content is then not collected).
ToolRun runTool(const std::vector<std::string> &arguments, const std::filesystem::path &workFolder,
                const char *standardOutput = nullptr);
