// What the system's scheduler does with the calling thread, for callers that must not lower a
// thread that something outside this layer has already put on a real-time policy; and room made
// ahead for threads about to start.
#pragma once

#include <cstddef>

namespace ztr {

// True while the calling thread is time-shared (the system's default policy); false on a
// real-time policy, or when the system cannot say.
bool IsCurrentThreadTimeShared();

// Every thread of this layer that sleeps in a wait holds a descriptor of its own. The kernel grows
// a process's descriptor table one doubling at a time, and while the process has other threads
// each doubling waits for them all to pass a quiet point, which on a busy machine takes
// milliseconds. A caller about to start nThreads threads that will wait makes room for their
// descriptors here, in one step. Best effort: a table that cannot grow is left as it is.
void ReserveThreadWakes(size_t nThreads);

}  // namespace ztr
