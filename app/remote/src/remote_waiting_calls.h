// The threads on which the calls that wait for the main window run, as the RPC threads of a COM
// server do: several at once, so that one client's wait never holds up another's call.
#pragma once

#include <functional>

namespace ztr::remote {

// Runs fn on a waiting thread: an idle one, or a new one while there are fewer than the most;
// beyond that fn waits for one to come free.
void RunWaitingCall(std::function<void()> fn);

}  // namespace ztr::remote
