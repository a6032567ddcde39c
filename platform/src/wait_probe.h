// Lets tests see that threads have begun to wait on an object, instead of guessing with sleeps.
#pragma once

#include "platform/types.h"

namespace ztr::kernel {

// The number of waits in progress that sleep on the object (0 for a handle that is not live).
DWORD CountWaiters(HANDLE object);

}  // namespace ztr::kernel
