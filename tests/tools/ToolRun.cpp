/*
 * Forks and executes the program with its output streams redirected to files, waits for it to end,
 * then reads the files back. With files instead of pipes, large output cannot block the child
 * while the parent waits.
 */
#include "ToolRun.h"

#include "TempFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

ToolRun runTool(const std::vector<std::string> &arguments, const std::filesystem::path &workFolder,
                const char *standardOutput)
{
    const TempFolder captures;
    const std::string outPath = standardOutput ? standardOutput : (captures / "stdout").string();
    const std::string errPath = (captures / "stderr").string();

    std::vector<std::string> argvStrings{QUILLET_CRF_PROGRAM};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    // These pointers refer into argvStrings, which must not grow from here on.
    std::vector<char *> argv;
    for (std::string &argument : argvStrings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The files are opened before chdir, so a relative standardOutput resolves against the
        // caller's folder. A setup failure reaches the caller as exit status 127.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0
            || chdir(workFolder.c_str()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }

    int status = 0;
    if (waitpid(child, &status, 0) != child)
        throw std::runtime_error("waitpid failed");

    ToolRun run;
    // An exit code of 3 gives 3; death by a signal gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!standardOutput)
        run.out = captures.read("stdout");
    run.err = captures.read("stderr");
    return run;
}
