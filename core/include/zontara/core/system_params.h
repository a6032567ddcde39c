// The four parameters every block has besides its own, implemented by the engine and never passed
// to the block: after a block's iNumParams declared parameters come, in this order, its minimum
// interval ("MaxDataRate", passive blocks) or its thread priority ("Priority", active blocks), its
// activation command ("Deactivate" while activated, "Activate" while not), its "Label" and its
// "Show in list" switch.
#pragma once

#include "platform/types.h"
#include "zontara/param.h"

inline constexpr int kNumSystemParams = 4;

// Offsets of the system parameters from iNumParams.
inline constexpr int kSystemParamRate = 0;  // MaxDataRate or Priority
inline constexpr int kSystemParamActivation = 1;
inline constexpr int kSystemParamLabel = 2;
inline constexpr int kSystemParamShowInList = 3;

// The priority index of an active block: 0..6, from idle to time-critical.
inline constexpr int kNumPriorityIndexes = 7;
inline constexpr int kDefaultPriorityIndex = 3;  // normal

// The record of a system parameter (offset 0..3), or NULL for another offset. The records are
// static: their texts live for the whole program.
const ZTR_PARAM_INFO* GetSystemParamInfo(int nOffset, BOOL bActiveBlock, BOOL bActivated);

// Priority index -> thread priority; any other index gives THREAD_PRIORITY_BELOW_NORMAL (-1).
int PriorityIndexToThreadPriority(int nIndex);
// Thread priority -> priority index; any other priority gives -1.
int ThreadPriorityToPriorityIndex(int nPriority);
