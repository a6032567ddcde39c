#include "platform/thread_scheduling.h"

#include <sched.h>

namespace ztr {

bool IsCurrentThreadTimeShared() {
    return sched_getscheduler(0) == SCHED_OTHER;
}

}  // namespace ztr
