// Leaving the user's session through logind on the system bus.
#pragma once

#include <string>

#include "platform/types.h"

namespace ztr::app {

// 0 log off, 1 shut down, 2 reboot; + 4 force (no question to the user on the way). false with
// the bus's reason in *pError when logind refused or could not be reached.
bool LeaveSessionThroughLogind(UINT nFlags, std::string* pError);

}  // namespace ztr::app
