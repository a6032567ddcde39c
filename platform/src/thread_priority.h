// Priority bookkeeping that the thread life cycle calls into.
#pragma once

#include "thread_object.h"

namespace ztr::kernel {

// A new thread starts with the scheduling its creator had (the system copies it).
void InheritPriority(ThreadObject& child, const ThreadObject& parent);
// On the new thread before it runs: normal priority in the process's class, as on Windows.
void ApplyStartPriority(ThreadObject& self);
// On the ending thread: no priority change may reach its system thread id any more.
void RetirePriority(ThreadObject& self);

}  // namespace ztr::kernel
