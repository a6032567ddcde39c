#include "zontara/sdk/assertion.h"

#include <atomic>
#include <cstdio>

#include "sdk_notice.h"

namespace {

// Installed once by the library's user-interface side, read by every failing check on any thread.
std::atomic<ZtrAssertionHandler> g_handler{nullptr};

}  // namespace

ZtrAssertionHandler ZtrSetAssertionHandler(ZtrAssertionHandler handler) {
    return g_handler.exchange(handler);
}

int ZtrAssertFailedLine(LPCSTR file, int line, LPCSTR message) {
    if (const ZtrAssertionHandler handler = g_handler.load()) {
        return handler(file, line, message);
    }
    std::fprintf(stderr, "Block Assertion Failed! %s(%d):\n%s\n", file, line, message);
    return 0;
}

bool ZtrBlockCheckFailed(bool report, LPCSTR file, int line, LPCSTR message) {
    if (report && ZtrAssertFailedLine(file, line, message) != 0) {
        ztr::sdk::BreakIntoDebugger();
    }
    return false;
}
