// Where a block's lost output is told: the engine's outcome interface of each block connected to
// a scheduler that offers one, kept beside the block so that the block's own layout stays as
// every library was built with it.
#pragma once

#include "platform/types.h"
#include "platform/unknown.h"

class CZtrBlock;

namespace ztr::sdk {

// At ConnectToScheduler: asks pScheduler for its outcome interface (an engine without one is
// remembered as such).
void RememberSchedulerOutcome(const CZtrBlock* pBlock, IUnknown* pScheduler, DWORD_PTR dwCookie);
// At DisconnectFromScheduler.
void ForgetSchedulerOutcome(const CZtrBlock* pBlock);
// Tells the block's scheduler that the block lost output; nothing without one.
void NoteOutputLost(const CZtrBlock* pBlock);

}  // namespace ztr::sdk
