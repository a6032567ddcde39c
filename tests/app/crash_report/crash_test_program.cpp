// Crashes on purpose after installing the crash report: crash_test_program <reporter> <how>, how
// being null-write, abort, throw or thread.
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "zontara/app/shell/crash_report.h"

namespace {

volatile int* g_pNowhere = nullptr;

__attribute__((noinline)) void WriteThroughNullPointer(int nValue) {
    const char* pszReason = "a null pointer is written through on purpose";
    *g_pNowhere = nValue + static_cast<int>(pszReason[0] == 'a');
}

__attribute__((noinline)) void AbortOnPurpose() {
    std::abort();
}

__attribute__((noinline)) void ThrowWithoutCatching() {
    throw std::runtime_error("nobody catches this");
}

__attribute__((noinline)) void CrashOnSecondThread() {
    std::thread worker([] { WriteThroughNullPointer(42); });
    worker.join();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !CrashReport::Install(argv[1], false)) {
        return 2;
    }
    const char* pszHow = argv[2];
    if (std::strcmp(pszHow, "null-write") == 0) {
        WriteThroughNullPointer(42);
    } else if (std::strcmp(pszHow, "abort") == 0) {
        AbortOnPurpose();
    } else if (std::strcmp(pszHow, "throw") == 0) {
        ThrowWithoutCatching();
    } else if (std::strcmp(pszHow, "thread") == 0) {
        CrashOnSecondThread();
    }
    return 0;
}
