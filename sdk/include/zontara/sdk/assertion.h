// The block assertion: how the SDK reports a block that breaks one of the SDK's preconditions (a
// pin or parameter ID outside the block's tables, a wrapper called before the engine connected).
//
// Debug builds (NDEBUG not defined) report the failure. Every build evaluates the condition and
// refuses the call in the same way, so a block behaves alike in debug and release builds; only the
// report differs.
#pragma once

#include "platform/types.h"

// The library's assertion box: shows the report and returns nonzero when the caller is to break
// into the debugger.
using ZtrAssertionHandler = int (*)(LPCSTR file, int line, LPCSTR message);

// Installs the assertion box of the SDK's user-interface side; NULL goes back to the default
// report on standard error. Returns the handler it replaces. One handler per library that links
// the SDK (each carries its own copy); install it from the library's start-up.
ZtrAssertionHandler ZtrSetAssertionHandler(ZtrAssertionHandler handler);

// Reports a failed precondition through the installed box, or writes it to standard error (and
// returns 0) when none is installed.
int ZtrAssertFailedLine(LPCSTR file, int line, LPCSTR message);

// The failing path of ZTR_BLOCK_CHECK: reports when `report` is set, breaks into the debugger
// when the box asks for it, and always returns false.
bool ZtrBlockCheckFailed(bool report, LPCSTR file, int line, LPCSTR message);

#ifdef NDEBUG
#define ZTR_BLOCK_CHECKS false
#else
#define ZTR_BLOCK_CHECKS true
#endif

// Evaluates to the condition. A false condition is reported in debug builds; the caller refuses
// the call in every build:  if (!ZTR_BLOCK_CHECK(ID >= 0, "...")) return;
#define ZTR_BLOCK_CHECK(condition, message) \
    (static_cast<bool>(condition) ||        \
     ZtrBlockCheckFailed(ZTR_BLOCK_CHECKS, __FILE__, __LINE__, (message)))
