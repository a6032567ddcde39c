// The one wait behind WaitForSingleObject, WaitForMultipleObjects, MsgWaitForMultipleObjects and
// GetMessage.
#pragma once

#include "message_queue.h"
#include "platform/types.h"

namespace ztr::kernel {

// Waits for the objects (any or all) and, when `filter` is given, for a message in the calling
// thread's queue that it accepts (result WAIT_OBJECT_0 + count). Win32 results and last errors.
DWORD WaitFor(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
              const QueueFilter* filter);

}  // namespace ztr::kernel
