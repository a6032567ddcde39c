#include "zontara/sdk/gui_thread.h"

#include <atomic>

namespace {

std::atomic<DWORD> g_guiThreadId{0};

}  // namespace

void ZtrSetGuiThreadId(DWORD threadId) {
    g_guiThreadId.store(threadId);
}

DWORD ZtrGetGuiThreadId() {
    return g_guiThreadId.load();
}
