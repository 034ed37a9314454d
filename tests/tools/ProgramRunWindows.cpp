/*
 * Starts the built program with CreateProcessW from one quoted UTF-16 command line, its standard
 * handles tied to NUL, to pipes or to a file. The constructor tries the start several times and
 * then closes its own copies of the handles meant for the program. finish reads both pipes at the
 * same time, waits for the process and takes its exit code. Options that cannot be met here skip
 * the start and set notStarted, which hasEnded and finish check before they use the process
 * handle.
 */
#include "ProgramRun.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include <windows.h>

namespace {

// Wine, on a busy machine, now and then fails to start a process that starts
// the next moment; a few tries, each reported, tell that apart from a
// program that cannot be started.
constexpr int StartAttempts = 5;

// Converts in two calls, the first for the length and the second for the text. Bytes that are not
// UTF-8 throw instead of being replaced.
std::wstring wide(const std::string &utf8)
{
    // MultiByteToWideChar reports a length of 0 as an error, so an empty text is answered here.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        throw std::invalid_argument("not UTF-8, so no Windows argument: " + utf8);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, text.data(), length);
    return text;
}

// One argument of a command line as CommandLineToArgvW and the C runtime
// split it again: quoted when it is empty or holds a blank, a tab or a
// quote; a quote escaped by a backslash; backslashes doubled before a quote.
void appendArgument(std::wstring &line, const std::wstring &argument)
{
    if (!line.empty())
        line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    // Backslashes are held back until the next character shows whether they must be doubled.
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash and a quote become three backslashes and a quote: two stand for the
        // backslash, the third escapes the quote. Before other characters the backslashes stay as
        // they are.
        if (c == L'"')
            line.append(2 * backslashes + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// Both ends of a pipe; the writing end is handed to the program.
struct Pipe
{
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// Both ends are created inheritable; the reading end is then taken out, so that the program gets
// only the writing end.
Pipe makePipe()
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe pipe;
    if (!::CreatePipe(&pipe.read, &pipe.write, &inherited, 0))
        throw std::runtime_error("CreatePipe failed");
    ::SetHandleInformation(pipe.read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

// Takes null and the INVALID_HANDLE_VALUE of a failed CreateFileW as well, and sets the handle to
// null, so that a second call does nothing.
void closeHandle(HANDLE &handle)
{
    if (handle && handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
    handle = nullptr;
}

void readAll(HANDLE from, std::string &into)
{
    char buffer[65536];
    DWORD count = 0;
    // ReadFile fails once all writing ends are closed and the pipe is empty, which ends the loop.
    while (::ReadFile(from, buffer, sizeof buffer, &count, nullptr) && count > 0)
        into.append(buffer, count);
}

} // namespace

const std::string SharpS = "\xC3\x9F";

struct RunningProgram::Process
{
    // hProcess stays null when nothing was started; the destructor relies on that.
    PROCESS_INFORMATION info{};
    HANDLE out = nullptr;
    HANDLE err = nullptr;
    bool notStarted = false;
};

RunningProgram::RunningProgram(const std::vector<std::string> &arguments, const std::filesystem::path &workFolder,
                               const ProgramOptions &options)
    : m_process(std::make_unique<Process>())
{
    // A file for standard output is not among these, as it can be given as a handle below.
    if (options.unprivileged || options.fileSizeLimit || options.closedStandardOutput) {
        m_process->notStarted = true;
        return;
    }
    const std::wstring program = wide(QUILLET_CRF_PROGRAM);
    std::wstring line;
    appendArgument(line, program);
    for (const std::string &argument : arguments)
        appendArgument(line, wide(argument));

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // The handle must be inheritable to reach the program; reading NUL gives the end of file at
    // once.
    HANDLE in = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                              nullptr);
    Pipe out = makePipe();
    Pipe err = makePipe();
    HANDLE standardOutput = out.write;
    if (options.standardOutput) {
        // Opened by the test process, so a relative path counts from its current folder, not from
        // workFolder. CREATE_ALWAYS empties an existing file.
        standardOutput = ::CreateFileW(options.standardOutput->c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = standardOutput;
    startup.hStdError = err.write;
    const bool handlesMade = in != INVALID_HANDLE_VALUE && standardOutput != INVALID_HANDLE_VALUE;
    DWORD error = handlesMade ? ERROR_SUCCESS : ::GetLastError();
    bool started = false;
    for (int attempt = 1; handlesMade && !started && attempt <= StartAttempts; ++attempt) {
        std::wstring commandLine = line; // CreateProcessW may write into it
        // The TRUE lets the program inherit the handles, without which those in startup would be
        // of no use to it.
        started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                   nullptr, workFolder.c_str(), &startup, &m_process->info);
        if (!started) {
            error = ::GetLastError();
            std::fprintf(stderr, "quillet-crf not started (Windows error %lu), try %d of %d\n",
                         static_cast<unsigned long>(error), attempt, StartAttempts);
            // The waits are 200, 400, 600 and 800 ms, two seconds in all; none follows the last
            // try.
            if (attempt < StartAttempts)
                std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
        }
    }
    // The program has its own copies by now. A writing end left open here would keep readAll from
    // ever ending.
    closeHandle(in);
    if (standardOutput != out.write)
        closeHandle(standardOutput);
    closeHandle(out.write);
    closeHandle(err.write);
    m_process->out = out.read;
    m_process->err = err.read;
    if (!started)
        throw std::runtime_error("quillet-crf could not be started: Windows error " + std::to_string(error));
}

RunningProgram::~RunningProgram()
{
    if (m_process->info.hProcess) {
        // A program still running is ended, and then waited for, as TerminateProcess returns
        // before the process is gone.
        if (::WaitForSingleObject(m_process->info.hProcess, 0) != WAIT_OBJECT_0) {
            ::TerminateProcess(m_process->info.hProcess, 1);
            ::WaitForSingleObject(m_process->info.hProcess, INFINITE);
        }
        closeHandle(m_process->info.hProcess);
        closeHandle(m_process->info.hThread);
    }
    closeHandle(m_process->out);
    closeHandle(m_process->err);
}

bool RunningProgram::hasEnded()
{
    // A wait of 0 ms only asks for the state. The handle stays signalled after the end, so this
    // can be asked again and again.
    return m_process->notStarted || ::WaitForSingleObject(m_process->info.hProcess, 0) == WAIT_OBJECT_0;
}

ProgramRun RunningProgram::finish()
{
    ProgramRun run;
    if (m_process->notStarted) {
        run.notStarted = true;
        return run;
    }
    // Standard error is read in a thread of its own, so that neither pipe can fill up and block
    // the program. The thread writes to run.err, which may be used only after the join.
    std::thread errorReader(readAll, m_process->err, std::ref(run.err));
    readAll(m_process->out, run.out);
    errorReader.join();
    ::WaitForSingleObject(m_process->info.hProcess, INFINITE);
    // The code is final only after the wait; a running process would report STILL_ACTIVE (259).
    DWORD code = 0;
    ::GetExitCodeProcess(m_process->info.hProcess, &code);
    // An exception (0xC0000005 and the like) is no exit.
    run.exitStatus = code >= 0xC0000000u ? -1 : static_cast<int>(code);
    return run;
}
