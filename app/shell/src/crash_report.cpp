#include "zontara/app/shell/crash_report.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

extern char** environ;

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr std::size_t kPathSize = 4096;
// The registers handed to the reporter: RAX RBX RCX RDX RSI RDI R8..R15 RIP RSP RBP EFLAGS and
// the segment word (CS, GS, FS, SS).
constexpr std::size_t kRegisterCount = 21;

char g_reportPath[kPathSize];
char g_reporterPath[kPathSize];
bool g_bShowDialog = false;
bool g_bInstalled = false;
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
std::atomic<int> g_crashing{0};
// What an uncaught exception was, set by the terminate handler before it aborts.
char g_exceptionText[512];
std::atomic<bool> g_bUncaughtException{false};

// Argument buffers, filled in the handler (no allocation there).
char g_argNumbers[6][24];
char g_argRegisters[kRegisterCount * 17 + 1];

void FormatHex(unsigned long long value, char* pBuffer, int nDigits) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = nDigits - 1; i >= 0; --i) {
        pBuffer[i] = kDigits[value & 0xF];
        value >>= 4;
    }
    pBuffer[nDigits] = '\0';
}

void FormatDecimal(long long value, char* pBuffer) {
    char digits[24];
    int n = 0;
    const bool bNegative = value < 0;
    unsigned long long u = bNegative ? 0ull - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    int i = 0;
    if (bNegative) {
        pBuffer[i++] = '-';
    }
    while (n > 0) {
        pBuffer[i++] = digits[--n];
    }
    pBuffer[i] = '\0';
}

void FormatRegisters(const ucontext_t* pContext) {
    unsigned long long values[kRegisterCount] = {};
    if (pContext != nullptr) {
        const greg_t* g = pContext->uc_mcontext.gregs;
        const int order[] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI,   REG_RDI, REG_R8,
                             REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13,   REG_R14, REG_R15,
                             REG_RIP, REG_RSP, REG_RBP, REG_EFL, REG_CSGSFS};
        for (std::size_t i = 0; i < sizeof order / sizeof order[0]; ++i) {
            values[i] = static_cast<unsigned long long>(g[order[i]]);
        }
    }
    for (std::size_t i = 0; i < kRegisterCount; ++i) {
        FormatHex(values[i], g_argRegisters + i * 17, 16);
        g_argRegisters[i * 17 + 16] = i + 1 < kRegisterCount ? ',' : '\0';
    }
}

void RunReporter(int nSignal, const siginfo_t* pInfo, const ucontext_t* pContext) {
    FormatDecimal(getpid(), g_argNumbers[0]);
    FormatDecimal(syscall(SYS_gettid), g_argNumbers[1]);
    FormatDecimal(nSignal, g_argNumbers[2]);
    FormatDecimal(pInfo != nullptr ? pInfo->si_code : 0, g_argNumbers[3]);
    FormatHex(pInfo != nullptr ? reinterpret_cast<unsigned long long>(pInfo->si_addr) : 0,
              g_argNumbers[4], 16);
    g_argNumbers[5][0] = g_bShowDialog ? '1' : '0';
    g_argNumbers[5][1] = '\0';
    FormatRegisters(pContext);
    char* argv[] = {g_reporterPath,  g_reportPath,
                    g_argNumbers[0], g_argNumbers[1],
                    g_argNumbers[2], g_argNumbers[3],
                    g_argNumbers[4], g_argNumbers[5],
                    g_argRegisters,  g_bUncaughtException.load() ? g_exceptionText : nullptr,
                    nullptr};
    const pid_t child = fork();
    if (child == 0) {
        execve(g_reporterPath, argv, environ);
        _exit(127);
    }
    if (child < 0) {
        return;
    }
    // Systems that limit tracing to ancestors let the reporter read this process.
    prctl(PR_SET_PTRACER, static_cast<unsigned long>(child), 0, 0, 0);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

void OnFatalSignal(int nSignal, siginfo_t* pInfo, void* pContext) {
    // One report per process: a second thread that crashes meanwhile waits for the end.
    if (g_crashing.exchange(1) != 0) {
        while (true) {
            pause();
        }
    }
    const int saved = errno;
    RunReporter(nSignal, pInfo, static_cast<const ucontext_t*>(pContext));
    errno = saved;
    // The handler found before gets the signal next; without one the default action ends the
    // process with the signal's status.
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == nSignal) {
            sigaction(nSignal, &g_previous[i], nullptr);
        }
    }
    raise(nSignal);
}

// The folder a report is written in: one that no other user can enter, since a report holds the
// program's memory and a shared folder would let another user plant a link where it is written.
// The user's runtime folder when it is such a folder, else a folder of the user's own under the
// temporary folder, which the reporter makes and checks when it writes.
std::string ReportFolder() {
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (pszRuntime != nullptr && pszRuntime[0] == '/' && ::lstat(pszRuntime, &status) == 0 &&
        S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
        std::string strFolder = pszRuntime;
        while (strFolder.size() > 1 && strFolder.back() == '/') {
            strFolder.pop_back();
        }
        return strFolder;
    }
    const char* pszTemp = std::getenv("TMPDIR");
    std::string strTemp = pszTemp != nullptr && pszTemp[0] != '\0' ? pszTemp : "/tmp";
    if (strTemp.back() != '/') {
        strTemp += '/';
    }
    return strTemp + CrashReport::kPrivateFolderPrefix + std::to_string(::geteuid());
}

void OnTerminate() {
    std::string strText = "Unhandled C++ exception";
    if (std::exception_ptr pException = std::current_exception()) {
        int nStatus = 0;
        const std::type_info* pType = abi::__cxa_current_exception_type();
        char* pszName =
            pType ? abi::__cxa_demangle(pType->name(), nullptr, nullptr, &nStatus) : nullptr;
        strText += ": ";
        strText += pszName ? pszName : (pType ? pType->name() : "?");
        std::free(pszName);
        try {
            std::rethrow_exception(pException);
        } catch (const std::exception& error) {
            strText += ": ";
            strText += error.what();
        } catch (...) {
        }
    }
    std::strncpy(g_exceptionText, strText.c_str(), sizeof g_exceptionText - 1);
    g_bUncaughtException = true;
    std::abort();
}

}  // namespace

void CrashReport::PrepareThread() {
    static constexpr std::size_t kStackSize = 64 * 1024;
    // The stack serves the thread for as long as it lives; it is kept here, where a second call
    // finds it and the leak checker sees that it is still in use.
    static thread_local void* t_pAlternateStack = nullptr;
    if (t_pAlternateStack != nullptr) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = std::malloc(kStackSize);
    stack.ss_size = kStackSize;
    if (stack.ss_sp != nullptr && sigaltstack(&stack, nullptr) == 0) {
        t_pAlternateStack = stack.ss_sp;
    } else {
        std::free(stack.ss_sp);
    }
}

const char* CrashReport::GetReportPath() {
    if (g_reportPath[0] == '\0') {
        const std::string strPath = ReportFolder() + "/" + CrashReport::kReportFileName;
        if (strPath.size() < kPathSize) {
            std::memcpy(g_reportPath, strPath.c_str(), strPath.size() + 1);
        }
    }
    return g_reportPath;
}

bool CrashReport::Install(const char* pszReporter, bool bShowDialog) {
    if (pszReporter == nullptr || std::strlen(pszReporter) >= kPathSize ||
        GetReportPath()[0] == '\0') {
        return false;
    }
    std::strcpy(g_reporterPath, pszReporter);
    g_bShowDialog = bShowDialog;
    PrepareThread();
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &action, g_bInstalled ? nullptr : &g_previous[i]);
    }
    if (!g_bInstalled) {
        g_previousTerminate = std::set_terminate(OnTerminate);
        // A normal end puts back what was there before.
        static bool bExitActionRegistered = false;
        if (!bExitActionRegistered) {
            bExitActionRegistered = std::atexit(Uninstall) == 0;
        }
    }
    g_bInstalled = true;
    return true;
}

bool CrashReport::InstallBesideProgram(bool bShowDialog) {
    char path[kPathSize] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return false;
    }
    std::string strReporter(path, static_cast<std::size_t>(n));
    strReporter = strReporter.substr(0, strReporter.rfind('/') + 1) + kReporterName;
    return Install(strReporter.c_str(), bShowDialog);
}

void CrashReport::Uninstall() {
    if (!g_bInstalled) {
        return;
    }
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    std::set_terminate(g_previousTerminate);
    g_bInstalled = false;
}
