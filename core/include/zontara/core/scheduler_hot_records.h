// A scheduler's hot records: one contiguous array with a record per block of its list, in
// execution order, holding what a pass reads of the block (its pass state, its last execution)
// and the block's pins as its LockPin would resolve them. A pass of a long chain then walks one
// array instead of a dozen heap objects per block, and the block's SDK reads its pins from the
// same record (ZtrHotPins). Built on the scheduler thread when it starts its blocks (the links do
// not change while the patch is locked); the array a block was shown last stays readable through
// the next start, so a block still reading its pins on another thread as it stops never reads
// freed memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/types.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/scheduler_pins.h"

struct SchedulerHotRecord {
    SchedulerPassState state;
    ISchedulerBlock* pInstance = nullptr;
    // The pass time of the block's last execution, in ms; 0 when it never executed since start.
    DWORD dwLastExecution = 0;
    // From this record to the next.
    DWORD dwStride = 0;
    // The inputs the block needs written before it executes (nRequired of them).
    const SchedulerRequiredInput* pRequired = nullptr;
    DWORD nRequired = 0;
    // Some required input was not yet seen written since the start: a due block looks again.
    BYTE bAwaitingInputs = 0;
    // New data reached the main input while a required input had never been written: the block
    // executes once they all have been, in a later pass.
    BYTE bHeld = 0;
    // Followed by the block's pins.
    ZtrHotPins pins;

    SchedulerHotRecord* Next() {
        return reinterpret_cast<SchedulerHotRecord*>(reinterpret_cast<std::byte*>(this) + dwStride);
    }
};

class CSchedulerHotRecords {
public:
    // The blocks' records afresh, their pins' current time at pCurrentTime.
    void Build(const std::vector<ISchedulerBlock*>& blocks, const std::atomic<DWORD>* pCurrentTime);
    size_t GetCount() const { return m_nRecords; }
    // The first record; NULL before the first Build.
    SchedulerHotRecord* First() const {
        return reinterpret_cast<SchedulerHotRecord*>(m_array.get());
    }
    // Every block as never executed, and awaiting its required inputs.
    void ResetLastExecutions();
    // Shows each block its pins, or hides them (bShow FALSE).
    void ShowPins(BOOL bShow) const;

private:
    std::unique_ptr<std::byte[]> m_array;
    // The array before, for blocks that may still read it.
    std::unique_ptr<std::byte[]> m_previousArray;
    // What the records' pRequired point into.
    std::vector<SchedulerRequiredInput> m_required;
    size_t m_nRecords = 0;
};
