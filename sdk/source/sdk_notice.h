// How the SDK shows its notices: a message box with an OK button, and the block assertion box of
// debug builds. Both go through the handlers the library's user-interface side installs
// (zontara/sdk/notice.h, zontara/sdk/assertion.h) and fall back to standard error.
#pragma once

#include "platform/types.h"

namespace ztr::sdk {

// Shows text in a message box with an OK button.
void ShowMessage(LPCSTR text);
// Reports a failed SDK precondition; nonzero asks the caller to break into the debugger.
int AssertFailedLine(LPCSTR file, int line, LPCSTR message);
void BreakIntoDebugger();

}  // namespace ztr::sdk

#ifdef NDEBUG
#define ZTR_SDK_CHECKS 0
#else
#define ZTR_SDK_CHECKS 1
#endif

// A precondition of the SDK, checked in debug builds only. A failure is reported and the caller
// goes on (after breaking into the debugger when the report asks for it).
#define ZTR_SDK_CHECK(condition, message)                                       \
    do {                                                                        \
        if (ZTR_SDK_CHECKS && !(condition) &&                                   \
            ::ztr::sdk::AssertFailedLine(__FILE__, __LINE__, (message)) != 0) { \
            ::ztr::sdk::BreakIntoDebugger();                                    \
        }                                                                       \
    } while (false)
