#include "profile_priority.h"

#include <mutex>

#include "platform/thread.h"

namespace {

std::mutex g_mutex;
int g_nMeasuring = 0;
DWORD g_dwNotedClass = NORMAL_PRIORITY_CLASS;

}  // namespace

DWORD BeginMeasuredPriorityClass() {
    std::lock_guard lock(g_mutex);
    if (g_nMeasuring++ == 0) {
        g_dwNotedClass = GetPriorityClass(GetCurrentProcess());
        // A refusal only makes the figures less steady; profiling goes on.
        SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
    }
    return g_dwNotedClass;
}

void EndMeasuredPriorityClass() {
    std::lock_guard lock(g_mutex);
    if (--g_nMeasuring == 0 && g_dwNotedClass != 0) {
        SetPriorityClass(GetCurrentProcess(), g_dwNotedClass);
    }
}
