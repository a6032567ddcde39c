#include "platform/process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace ztr {

namespace {

// Whether a started program gets the default action of SIGXFSZ, of SIGPIPE back: this process
// ignores them, but did not find them ignored.
volatile std::sig_atomic_t g_bDefaultFileSizeSignal = 0;
volatile std::sig_atomic_t g_bDefaultPipeSignal = 0;

void Ignore(int nSignal, volatile std::sig_atomic_t& bWasDefault) {
    const auto previous = std::signal(nSignal, SIG_IGN);
    if (previous != SIG_IGN && previous != SIG_ERR)
        bWasDefault = 1;
}

}  // namespace

void IgnoreWriteSignals() {
    Ignore(SIGXFSZ, g_bDefaultFileSizeSignal);
    Ignore(SIGPIPE, g_bDefaultPipeSignal);
}

std::string FindProgramInPath(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= dirs.size()) {
        std::size_t end = dirs.find(':', begin);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = end > begin ? dirs.substr(begin, end - begin) : ".";
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return program;
}

bool StartDetachedProgram(const std::vector<std::string>& args) {
    if (args.empty() || args[0].empty())
        return false;
    // Everything the new process needs is made before fork: between fork and exec only calls
    // that are safe in a child of a threaded process run (which rules out posix_spawnp's own
    // search and allocation there).
    const std::string program = FindProgramInPath(args[0]);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // An intermediate child starts the program and leaves at once: the program is adopted and
    // reaped by the system, and this process waits only for the short-lived child. (A program
    // started directly would stay this process's child, a zombie once it ends, until reaped.)
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // The program starts with no signal held back, whatever this thread holds, and with
            // the write signals as this process found them.
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            if (g_bDefaultFileSizeSignal != 0)
                ::signal(SIGXFSZ, SIG_DFL);
            if (g_bDefaultPipeSignal != 0)
                ::signal(SIGPIPE, SIG_DFL);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ztr
