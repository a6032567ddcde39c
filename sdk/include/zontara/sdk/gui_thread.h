// Which thread the SDK treats as the GUI thread.
//
// A block's GUI call-back runs at once, without a trip through the scheduler, when the block asks
// for it on the GUI thread: the scheduler would otherwise hand it to the GUI thread and, for a
// synchronous call-back, wait there for itself.
//
// By default the GUI thread of a block is the thread that constructed it (the engine constructs
// blocks on its GUI thread). A host that constructs blocks elsewhere, or wants one answer for all
// blocks, sets the GUI thread's id once, before blocks ask for call-backs; it then holds for every
// block of the library. The value is kept in the SDK, so every library that links the SDK has its
// own: a host sets it in each library it drives this way.
#pragma once

#include "platform/types.h"

// threadId 0 goes back to each block's constructing thread. Safe to call from any thread.
void ZtrSetGuiThreadId(DWORD threadId);
// The id set by the host; 0 when none was set.
DWORD ZtrGetGuiThreadId();
