#include "sdk_notice.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "zontara/sdk/assertion.h"
#include "zontara/sdk/notice.h"

namespace {

std::atomic<ZtrMessageHandler> g_messageHandler{nullptr};

}  // namespace

ZtrMessageHandler ZtrSetMessageHandler(ZtrMessageHandler handler) {
    return g_messageHandler.exchange(handler);
}

namespace ztr::sdk {

void ShowMessage(LPCSTR text) {
    if (const ZtrMessageHandler handler = g_messageHandler.load()) {
        handler(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text);
}

// Start-up checks report through the same box as the block checks.
int AssertFailedLine(LPCSTR file, int line, LPCSTR message) {
    return ZtrAssertFailedLine(file, line, message);
}

void BreakIntoDebugger() {
    std::raise(SIGTRAP);
}

}  // namespace ztr::sdk
