// What the system's scheduler does with the calling thread, for callers that must not lower a
// thread that something outside this layer has already put on a real-time policy.
#pragma once

namespace ztr {

// True while the calling thread is time-shared (the system's default policy); false on a
// real-time policy, or when the system cannot say.
bool IsCurrentThreadTimeShared();

}  // namespace ztr
