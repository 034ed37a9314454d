#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Runs of the built quillet-crf, with one implementation per system
// (ProgramRunPosix.cpp, ProgramRunWindows.cpp).

// Letters beyond ASCII ("\u00df") as a program argument carries them: the
// bytes given on Linux (here ISO 8859-1), UTF-8 on Windows, whose command
// line is UTF-16.
extern const std::string SharpS;

// How the built quillet-crf is to be run. Only Linux can run it as another
// user, with a file size limit or without a standard output; elsewhere such a run is not started.
struct ProgramOptions
{
    // Run as the unprivileged user "nobody" (65534) when the test runs as
    // root, whom file permissions do not stop.
    bool unprivileged = false;
    // Largest file the program may write (RLIMIT_FSIZE), with the signal
    // SIGXFSZ ignored: a write past it fails with EFBIG, as on a full disk.
    std::optional<std::uint64_t> fileSizeLimit;
    // A file opened (before the change to the working folder) for standard
    // output in place of the pipe; what the program writes there is then not
    // collected.
    std::optional<std::filesystem::path> standardOutput;
    // Start the program with its standard output closed (Linux only).
    bool closedStandardOutput = false;
};

// What one run gave.
struct ProgramRun
{
    int exitStatus = -1;  // -1: the program did not exit normally
    std::string out;
    std::string err;
    // The program could not be started as the options ask (the user cannot
    // be changed here, or cannot reach the program): nothing was run.
    bool notStarted = false;
};

// One run of the built quillet-crf in a working folder, standard input
// empty, standard output and error collected through pipes.
class RunningProgram
{
public:
    RunningProgram(const std::vector<std::string> &arguments, const std::filesystem::path &workFolder,
                   const ProgramOptions &options = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // Whether the program has ended (without collecting it).
    bool hasEnded();
    // Waits for the program's end and collects what it wrote.
    ProgramRun finish();

private:
    struct Process;
    std::unique_ptr<Process> m_process;
};

inline ProgramRun runQuilletCrf(const std::vector<std::string> &arguments, const std::filesystem::path &workFolder,
                                const ProgramOptions &options = {})
{
    return RunningProgram(arguments, workFolder, options).finish();
}
