#include "zontara/core/scheduler_hot_records.h"

#include <cstddef>
#include <new>
#include <utility>

namespace {

// The block's SDK finds its pins right after the header, which ends the record.
static_assert(offsetof(SchedulerHotRecord, pins) + sizeof(ZtrHotPins) == sizeof(SchedulerHotRecord),
              "the pins follow the record");
static_assert(sizeof(SchedulerHotRecord) % alignof(SchedulerHotRecord) == 0 &&
                  sizeof(ZtrHotPin) % alignof(SchedulerHotRecord) == 0,
              "every record is aligned");
static_assert(alignof(SchedulerHotRecord) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "a new array aligns the records");

DWORD RecordBytes(const ISchedulerBlock* pInstance) {
    const DWORD nPins = pInstance->GetHotInputCount() + pInstance->GetHotOutputCount();
    return static_cast<DWORD>(sizeof(SchedulerHotRecord) + nPins * sizeof(ZtrHotPin));
}

}  // namespace

void CSchedulerHotRecords::Build(const std::vector<ISchedulerBlock*>& blocks,
                                 const std::atomic<DWORD>* pCurrentTime) {
    size_t nBytes = 0;
    for (const ISchedulerBlock* pInstance : blocks)
        nBytes += RecordBytes(pInstance);
    std::unique_ptr<std::byte[]> pArray(new std::byte[nBytes > 0 ? nBytes : 1]);
    std::byte* pNext = pArray.get();
    // Only the scheduler thread reads the required inputs, in its passes: they may go at once.
    m_required.clear();
    std::vector<size_t> firstRequired;
    firstRequired.reserve(blocks.size() + 1);
    for (const ISchedulerBlock* pInstance : blocks) {
        firstRequired.push_back(m_required.size());
        pInstance->DescribeRequiredInputs(m_required);
    }
    firstRequired.push_back(m_required.size());
    size_t nBlock = 0;
    for (ISchedulerBlock* pInstance : blocks) {
        auto* pRecord = new (pNext) SchedulerHotRecord;
        pInstance->DescribeForPass(pRecord->state);
        pRecord->pInstance = pInstance;
        pRecord->dwStride = RecordBytes(pInstance);
        pRecord->pins.nInputs = pInstance->GetHotInputCount();
        pRecord->pins.nOutputs = pInstance->GetHotOutputCount();
        pRecord->pins.pCurrentTime = pCurrentTime;
        auto* pPins = reinterpret_cast<ZtrHotPin*>(&pRecord->pins + 1);
        for (DWORD i = 0; i < pRecord->pins.nInputs + pRecord->pins.nOutputs; ++i)
            new (pPins + i) ZtrHotPin;
        pInstance->DescribeHotPins(pPins);
        pRecord->nRequired = static_cast<DWORD>(firstRequired[nBlock + 1] - firstRequired[nBlock]);
        pRecord->pRequired = pRecord->nRequired != 0 ? &m_required[firstRequired[nBlock]] : nullptr;
        pRecord->bAwaitingInputs = pRecord->nRequired != 0 ? 1 : 0;
        ++nBlock;
        pNext += pRecord->dwStride;
    }
    // Every block is told at a stop that its pins are hidden and is stopped before the next
    // start, so none still reads an array older than the one it was shown last: that one stays,
    // the one before it goes.
    m_previousArray = std::exchange(m_array, std::move(pArray));
    m_nRecords = blocks.size();
}

void CSchedulerHotRecords::ResetLastExecutions() {
    SchedulerHotRecord* pRecord = First();
    for (size_t i = 0; i < m_nRecords; ++i, pRecord = pRecord->Next()) {
        pRecord->dwLastExecution = 0;
        pRecord->bAwaitingInputs = pRecord->nRequired != 0 ? 1 : 0;
        pRecord->bHeld = 0;
    }
}

void CSchedulerHotRecords::ShowPins(BOOL bShow) const {
    SchedulerHotRecord* pRecord = First();
    for (size_t i = 0; i < m_nRecords; ++i, pRecord = pRecord->Next())
        pRecord->pInstance->ShowHotPins(bShow ? &pRecord->pins : nullptr);
}
