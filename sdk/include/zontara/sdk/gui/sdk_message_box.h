// The SDK's notice with an OK button (SDK start-up's "Failed to use Zontara Kernel Library:
// version mismatch"), captioned with the library's name. Without a display it goes to standard
// error and the message log. Safe from any thread.
#pragma once

#include "platform/types.h"

void ZtrSdkMessageBox(LPCSTR text);
