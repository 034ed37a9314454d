/*
 * Forks and runs the built program with execv, its standard output and error tied to two pipes.
 * The constructor prepares arguments and pipes, and the child applies the options between fork and
 * execv; a step that fails there ends the child with a reserved exit status. finish reads both
 * pipes to their end, waits for the child and turns its wait status into a ProgramRun. That status
 * is kept in Process, where hasEnded, finish and the destructor look before they touch the pid
 * again.
 */
#include "ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Exit statuses of the child before it runs the program.
constexpr int CannotChangeUser = 125;
constexpr int CannotReachProgram = 126;
// finish throws for this status, while the two above only set notStarted.
constexpr int CannotStart = 127;

// In the child: gives up root, or ends with CannotChangeUser.
void becomeNobody()
{
    // Without root there is nothing to give up, and the run goes on as the present user.
    if (::geteuid() != 0)
        return;
    // The groups go before the user: after setuid the process no longer has the right to change
    // them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        ::_exit(CannotChangeUser);
}

// Called in the child; an ignored signal stays ignored across execv, and so does the limit.
void limitFileSize(std::uint64_t limit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit current{};
    ::getrlimit(RLIMIT_FSIZE, &current);
    // Only the soft limit changes. One above the hard limit makes setrlimit fail, and the child
    // ends with CannotStart.
    current.rlim_cur = static_cast<rlim_t>(limit);
    if (::setrlimit(RLIMIT_FSIZE, &current) != 0)
        ::_exit(CannotStart);
}

// Reads both pipes as data comes, so that the program cannot block on one full pipe while the
// other is being waited for.
void readAll(int outFd, int errFd, std::string &out, std::string &err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *targets[2] = {&out, &err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            // poll skips a negative descriptor and sets its revents to 0, so a finished pipe is
            // not read again.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

const std::string SharpS = "\xDF";

struct RunningProgram::Process
{
    pid_t pid = -1;
    int out = -1;
    int err = -1;
    // Empty until waitpid has collected the child, which works only once.
    std::optional<int> status;
};

RunningProgram::RunningProgram(const std::vector<std::string> &arguments, const std::filesystem::path &workFolder,
                               const ProgramOptions &options)
    : m_process(std::make_unique<Process>())
{
    std::vector<std::string> argvStrings{QUILLET_CRF_PROGRAM};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    // The pointers lead into argvStrings, which must not change from here to execv; execv needs
    // the null pointer at the end.
    for (std::string &argument : argvStrings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC closes the child's own pipe descriptors at execv; the copies that dup2 makes as 1
    // and 2 stay open.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    m_process->pid = ::fork();
    if (m_process->pid < 0)
        throw std::runtime_error("fork failed");
    if (m_process->pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = options.standardOutput
                            ? ::open(options.standardOutput->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                            : outPipe[1];
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(errPipe[1], 2) < 0
            || ::chdir(workFolder.c_str()) != 0)
            ::_exit(CannotStart);
        if (options.closedStandardOutput)
            ::close(1);
        // The user changes after the output file is opened and the working folder entered, so both
        // are done with the original rights.
        if (options.unprivileged) {
            becomeNobody();
            if (::access(argv[0], X_OK) != 0)
                ::_exit(CannotReachProgram);
        }
        if (options.fileSizeLimit)
            limitFileSize(*options.fileSizeLimit);
        ::execv(argv[0], argv.data());
        ::_exit(CannotStart);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent has closed its writing ends; with one still open, readAll would never see the end
    // of file.
    m_process->out = outPipe[0];
    m_process->err = errPipe[0];
}

RunningProgram::~RunningProgram()
{
    // Once the status is collected, the pid may belong to another process and must not be
    // signalled.
    if (m_process->pid > 0 && !m_process->status) {
        ::kill(m_process->pid, SIGKILL);
        int status = 0;
        ::waitpid(m_process->pid, &status, 0);
    }
    if (m_process->out >= 0)
        ::close(m_process->out);
    if (m_process->err >= 0)
        ::close(m_process->err);
}

bool RunningProgram::hasEnded()
{
    if (m_process->status)
        return true;
    int status = 0;
    // WNOHANG gives 0 while the child runs. A status taken here is kept for finish.
    if (::waitpid(m_process->pid, &status, WNOHANG) == m_process->pid)
        m_process->status = status;
    return m_process->status.has_value();
}

ProgramRun RunningProgram::finish()
{
    ProgramRun run;
    // Reading comes before waiting: a child blocked on a full pipe would never end.
    readAll(m_process->out, m_process->err, run.out, run.err);
    if (!m_process->status) {
        int status = 0;
        if (::waitpid(m_process->pid, &status, 0) != m_process->pid)
            throw std::runtime_error("waitpid failed");
        m_process->status = status;
    }
    const int status = *m_process->status;
    // An exit with 1 gives 1; an end by a signal such as SIGKILL gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.notStarted = run.exitStatus == CannotChangeUser || run.exitStatus == CannotReachProgram;
    if (run.exitStatus == CannotStart)
        throw std::runtime_error("quillet-crf could not be started");
    return run;
}
