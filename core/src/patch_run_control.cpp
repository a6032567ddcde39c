// Starting, stopping and unlocking a locked patch, and the command states the document asks.
#include <algorithm>
#include <vector>

#include "zontara/core/block_instance.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/mm_timer_service.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_thread.h"

BOOL CPatchData::Start() {
    Report(0, "\nStarting patch...\n", MESSAGE_LEVEL_SYSTEM);
    std::vector<CScheduler*> activated;
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (pActive->IsActivated() && pActive->GetScheduler() != nullptr)
            activated.push_back(pActive->GetScheduler());
    }
    const std::vector<BOOL> started = SendToEveryScheduler(activated, SCHEDULER_ACTION_START);
    const auto nStarted = std::count(started.begin(), started.end(), TRUE);
    if (activated.empty()) {
        Report(0, "Can't start patch: all the active blocks has the AutoStart feature off.\n",
               MESSAGE_LEVEL_WARNING);
        Report(0, "Enable it or start the block manually.\n", MESSAGE_LEVEL_WARNING);
        return FALSE;
    }
    if (nStarted == 0) {
        Report(0, "Patch start FAILED!\n", MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    Report(0, "Patch started.\n", MESSAGE_LEVEL_SYSTEM);
    return TRUE;
}

void CPatchData::Stop() {
    Report(0, "\nStopping patch...\n", MESSAGE_LEVEL_SYSTEM);
    std::vector<CScheduler*> schedulers;
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (pActive->GetScheduler() != nullptr)
            schedulers.push_back(pActive->GetScheduler());
    }
    SendToEveryScheduler(schedulers, SCHEDULER_ACTION_STOP);
    SendToEveryScheduler(schedulers, SCHEDULER_ACTION_PREPARE);
    Report(0, "Patch stopped\n", MESSAGE_LEVEL_SYSTEM);
}

BOOL CPatchData::Release() {
    Report(0, "\nReleasing patch...\n", MESSAGE_LEVEL_SYSTEM);
    ReleaseSchedulers();
    m_releaseTime = std::time(nullptr);
    Report(0, "Patch released.\n", MESSAGE_LEVEL_SYSTEM);
    return TRUE;
}

void CPatchData::ReleaseSchedulers() {
    auto inPhase = [](const CBlockInstance* pBlock, int nPhase) {
        const CScheduler* pScheduler = pBlock->GetScheduler();
        return pScheduler != nullptr && pScheduler->GetPhase() == nPhase;
    };
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (inPhase(pActive, SCHEDULER_PHASE_PREPARED))
            pActive->GetScheduler()->Done();
    }
    for (CBlockInstance* pBlock : m_initOrder) {
        if (inPhase(pBlock, SCHEDULER_PHASE_RELEASING) &&
            !pBlock->GetScheduler()->DoneBlock(pBlock))
            Report(pBlock->GetCookie(), "Block->Done() FAILED!\n", MESSAGE_LEVEL_ERROR);
    }
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (inPhase(pActive, SCHEDULER_PHASE_RELEASING))
            pActive->GetScheduler()->Finish();
    }
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (inPhase(pActive, SCHEDULER_PHASE_FINISHED) && !pActive->GetScheduler()->Destroy())
            Report(pActive->GetCookie(), "CScheduler::Destroy() FAILED.\n", MESSAGE_LEVEL_ERROR);
    }
    // A scheduler still in another phase has a thread too (an initialisation stopped half-way):
    // deleting it ends that thread, outside the lock the command states wait on.
    std::vector<CScheduler*> schedulers;
    {
        std::lock_guard lock(m_runStateLock);
        for (CBlockInstance* pActive : m_activeBlocks)
            schedulers.push_back(pActive->GetScheduler());
        for (CBlockInstance* pBlock : m_blocks)
            pBlock->SetScheduler(nullptr);
        m_activeBlocks.clear();
    }
    for (CScheduler* pScheduler : schedulers)
        delete pScheduler;
    timeKillAllEventsEx(this);
}

BOOL CPatchData::CanStart() const {
    std::lock_guard lock(m_runStateLock);
    for (const CBlockInstance* pActive : m_activeBlocks) {
        const CScheduler* pScheduler = pActive->GetScheduler();
        if (pActive->IsActivated() && pScheduler != nullptr && !pScheduler->IsRunning())
            return TRUE;
    }
    return FALSE;
}

BOOL CPatchData::IsRunning() const {
    std::lock_guard lock(m_runStateLock);
    for (const CBlockInstance* pActive : m_activeBlocks) {
        const CScheduler* pScheduler = pActive->GetScheduler();
        if (pScheduler != nullptr && pScheduler->IsRunning())
            return TRUE;
    }
    return FALSE;
}

BOOL CPatchData::HasProfilingInfo() const {
    // Asked by the command states on the GUI thread, also while a lock renews the records.
    std::lock_guard lock(m_runStateLock);
    return !m_blocks.empty() && m_blocks.front()->GetProfileStats() != nullptr;
}
