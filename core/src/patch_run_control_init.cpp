// Locking a patch: the schedulers, their blocks and orders, and every block's Init and Check on its
// scheduler thread. Whatever fails is reported and everything made so far is released again, so a
// failed lock leaves the patch unlocked.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "zontara/block_info.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/graph.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/mm_timer_service.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_thread.h"
#include "zontara/core/scheduler_workers.h"

namespace {

// Every link leaving the producer's outputs, in output order and then in link order.
template <class Visit>
void ForEachConsumer(const CBlockInstance& producer, Visit visit) {
    for (int nOutput = 0; nOutput < producer.GetNumOutputs(); ++nOutput) {
        const CChannel* pChannel = producer.GetOutputChannel(nOutput);
        if (pChannel == nullptr)
            continue;
        for (CChannelConsumer* pLink : pChannel->GetConsumers()) {
            auto* pConsumer = dynamic_cast<CBlockInstance*>(pLink->GetConsumer());
            if (pConsumer != nullptr && !visit(*pLink, pConsumer))
                return;
        }
    }
}

bool IsMainLink(const CChannelConsumer& link) {
    return !link.IsParamLink() && link.GetIndex() == 0;
}

// Whether the consumer's initialisation needs the producer of the link initialised first.
bool NeedsForInitialization(const CChannelConsumer& link, const CBlockInstance& consumer) {
    if (link.IsParamLink())
        return false;
    const ZTR_INPUT_INFO* pInput = consumer.GetInputInfo(link.GetIndex());
    return link.GetIndex() < 0 ||
           (pInput != nullptr && (pInput->dwFlags & ZTRIF_REQUIRED_INITIALIZATION) != 0);
}

}  // namespace

BOOL CPatchData::FailInitialization() {
    Report(0, "Patch initialization FAILED!\n", MESSAGE_LEVEL_SYSTEM);
    return FALSE;
}

BOOL CPatchData::Initialize(BYTE bProfiling) {
    Report(0, "\nInitializing patch...\n", MESSAGE_LEVEL_SYSTEM);
    m_initOrder.clear();
    m_bProfiling = bProfiling;
    m_bExecuteFailed.store(false);
    m_initializationTime = std::time(nullptr);

    if (m_blocks.empty()) {
        Report(0, "The patch is empty.\n", MESSAGE_LEVEL_ERROR);
        return FailInitialization();
    }
    if (!CheckLinkedPins() || !CheckRequiredInputs())
        return FailInitialization();
    // Before any scheduler thread exists, a failure only has the schedulers to delete.
    if (!PlanSchedulers()) {
        FailInitialization();
        Release();
        return FALSE;
    }
    // From here on, each step has aborted and released whatever it reached when it fails.
    if (!InitializeOnSchedulers())
        return FailInitialization();
    SendToEveryScheduler(GetSchedulers(), SCHEDULER_ACTION_PREPARE);
    timeKeepAliveEx(this);
    Report(0, "Patch initialized.\n", MESSAGE_LEVEL_SYSTEM);
    return TRUE;
}

BOOL CPatchData::PlanSchedulers() {
    MakeSchedulers();
    if (m_activeBlocks.empty()) {
        Report(0, "No active blocks in the patch. Nothing to schedule!\n", MESSAGE_LEVEL_WARNING);
        return FALSE;
    }
    if (!ComputeInitializationOrder()) {
        Report(0, "Found an illegal feedback.\n", MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (!FindMainChannelScheduler(pActive, pActive->GetScheduler()))
            return FALSE;
    }
    // A passive block that no main channel reaches would get Init on no thread at all.
    if (!CheckEveryBlockScheduled())
        return FALSE;
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (!ComputeExecutionOrder(pActive)) {
            Report(0, "exec_graph.OpenLoops() FAILED!\n", MESSAGE_LEVEL_SEVERE);
            return FALSE;
        }
    }
    return TRUE;
}

void CPatchData::MakeSchedulers() {
    std::lock_guard lock(m_runStateLock);
    m_activeBlocks.clear();
    for (CBlockInstance* pBlock : m_blocks) {
        if (pBlock->IsActive()) {
            m_activeBlocks.push_back(pBlock);
            pBlock->SetScheduler(new CScheduler(&m_services));
        }
    }
}

BOOL CPatchData::InitializeOnSchedulers() {
    // A scheduler without a thread, or whose blocks did not all connect, cannot initialise them:
    // the lock is given up rather than run blocks that cannot reach their scheduler.
    const BOOL bCreated = CreateSchedulers();
    std::vector<CScheduler*> created;
    for (CBlockInstance* pActive : m_activeBlocks) {
        if (pActive->GetScheduler()->GetPhase() != SCHEDULER_PHASE_MADE)
            created.push_back(pActive->GetScheduler());
    }
    if (!bCreated) {
        SendToEveryScheduler(created, SCHEDULER_ACTION_INIT);
        AbortInitialization();
        return FALSE;
    }
    // Each thread takes "INIT" with its first batch of Inits, "CHECK" with its batch of Checks.
    for (CScheduler* pScheduler : created)
        pScheduler->DeferAction(SCHEDULER_ACTION_INIT);
    if (!RunInWaves(SCHEDULER_ACTION_INIT_BLOCKS, InitializationWaves(), "Block->Init() FAILED!\n"))
        return FALSE;
    for (CScheduler* pScheduler : GetSchedulers())
        pScheduler->DeferAction(SCHEDULER_ACTION_CHECK);
    // Every block is initialised: the checks need no order between schedulers.
    if (!RunInWaves(SCHEDULER_ACTION_CHECK_BLOCKS, {m_initOrder}, "Block->Check() FAILED!\n"))
        return FALSE;
    for (CBlockInstance* pBlock : m_initOrder) {
        if (!SeparateInPlaceInputs(pBlock)) {
            AbortInitialization();
            Report(pBlock->GetCookie(), "Inplace conditions not matched.\n", MESSAGE_LEVEL_ERROR);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPatchData::CheckLinkedPins() {
    // A block that lowered its own pin count keeps the links of the pins that went until the editor
    // removes them; binding such a link would reach past the block's tables.
    for (CBlockInstance* pProducer : m_blocks) {
        const CBlockInstance* pStale = nullptr;
        ForEachConsumer(*pProducer, [&](const CChannelConsumer& link, CBlockInstance* pConsumer) {
            const int nIndex = static_cast<int>(link.GetIndex());
            const bool bFits = link.IsParamLink() ? pConsumer->GetParamInfo(nIndex) != nullptr
                                                  : pConsumer->GetInputConnection(nIndex) == &link;
            if (!bFits)
                pStale = pConsumer;
            return bFits;
        });
        if (pStale != nullptr) {
            Report(pStale->GetCookie(), "A link ends at a pin the block no longer has.\n",
                   MESSAGE_LEVEL_ERROR);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPatchData::CheckRequiredInputs() {
    for (CBlockInstance* pBlock : m_blocks) {
        for (const auto& [dwFlag, pszText] :
             {std::pair{ZTRIF_REQUIRED_INITIALIZATION,
                        "An input needed for the inizialization is not connected.\n"},
              std::pair{ZTRIF_REQUIRED_EXECUTION,
                        "An input needed for the execution is not connected.\n"}}) {
            for (int nInput = 0; nInput < pBlock->GetNumInputs(); ++nInput) {
                if (pBlock->GetInputConnection(nInput) == nullptr &&
                    (pBlock->GetInputInfo(nInput)->dwFlags & dwFlag) != 0) {
                    Report(pBlock->GetCookie(), pszText, MESSAGE_LEVEL_ERROR);
                    return FALSE;
                }
            }
        }
    }
    return TRUE;
}

BOOL CPatchData::ComputeInitializationOrder() {
    const int nBlocks = static_cast<int>(m_blocks.size());
    std::map<const CBlockInstance*, int> indices;
    CGraph graph(nBlocks);
    for (int i = 0; i < nBlocks; ++i) {
        indices[m_blocks[i]] = i;
        graph.AddNode(i);
    }
    for (int i = 0; i < nBlocks; ++i) {
        ForEachConsumer(*m_blocks[i], [&](const CChannelConsumer& link, CBlockInstance* pConsumer) {
            if (NeedsForInitialization(link, *pConsumer)) {
                const auto it = indices.find(pConsumer);
                if (it != indices.end())
                    graph.AddEdge(i, it->second, FALSE);
            }
            return true;
        });
    }
    if (!graph.OpenLoops())
        return FALSE;
    graph.ComputeOrder();
    for (int nIndex : graph.GetOrder())
        m_initOrder.push_back(m_blocks[nIndex]);
    return TRUE;
}

BOOL CPatchData::FindMainChannelScheduler(CBlockInstance* pProducer, CScheduler* pScheduler) {
    BOOL bResult = TRUE;
    BOOL bStop = FALSE;
    ForEachConsumer(*pProducer, [&](const CChannelConsumer& link, CBlockInstance* pConsumer) {
        if (!IsMainLink(link) || pConsumer->IsActive())
            return true;
        if (pConsumer->GetScheduler() == pScheduler) {
            Report(0, "Found a loop on main channel!\n", MESSAGE_LEVEL_ERROR);
            bStop = TRUE;
            return false;
        }
        if (pConsumer->GetScheduler() != nullptr) {
            Report(0,
                   "Block has more than one input on the main channel? This should not happen!\n",
                   MESSAGE_LEVEL_ERROR);
            bStop = TRUE;
            return false;
        }
        pConsumer->SetScheduler(pScheduler);
        // After a failure further down, the rest of this level still gets the scheduler.
        if (bResult && !FindMainChannelScheduler(pConsumer, pScheduler))
            bResult = FALSE;
        return true;
    });
    return bStop ? FALSE : bResult;
}

BOOL CPatchData::CheckEveryBlockScheduled() {
    for (CBlockInstance* pBlock : m_blocks) {
        if (pBlock->GetScheduler() == nullptr) {
            Report(pBlock->GetCookie(),
                   "No active block drives this block through its main input.\n",
                   MESSAGE_LEVEL_ERROR);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPatchData::ComputeExecutionOrder(CBlockInstance* pActive) {
    CScheduler* pScheduler = pActive->GetScheduler();
    const int nBlocks = static_cast<int>(m_blocks.size());
    std::map<const CBlockInstance*, int> indices;
    CGraph graph(nBlocks);
    for (int i = 0; i < nBlocks; ++i) {
        if (m_blocks[i]->GetScheduler() == pScheduler) {
            indices[m_blocks[i]] = i;
            graph.AddNode(i);
        }
    }
    // Producers in block-list order, so that the edges (and so the cuts and the ties of the
    // order) do not depend on where the instances live in memory.
    for (int i = 0; i < nBlocks; ++i) {
        if (m_blocks[i]->GetScheduler() != pScheduler)
            continue;
        ForEachConsumer(*m_blocks[i], [&](const CChannelConsumer& link, CBlockInstance* pConsumer) {
            const auto it = indices.find(pConsumer);
            if (it != indices.end() && !pConsumer->IsActive())
                graph.AddEdge(i, it->second, IsMainLink(link) ? FALSE : TRUE);
            return true;
        });
    }
    if (!graph.OpenLoops())
        return FALSE;
    graph.ComputeOrder();
    // Nothing leads into the active block, so it heads the order; it is put first explicitly so
    // that the scheduler's head is its active block whatever the graph's ties give.
    pScheduler->AddBlock(pActive);
    for (int nIndex : graph.GetOrder()) {
        if (m_blocks[nIndex] != pActive)
            pScheduler->AddBlock(m_blocks[nIndex]);
    }
    return TRUE;
}

BOOL CPatchData::CreateSchedulers() {
    // Every thread is started and asked to connect its blocks before any is waited for. Starting
    // a thread does not wait for it to run, so one caller starts them all: starting threads from
    // several at once only makes them contend in the kernel. Threads kept from an earlier lock
    // are woken together once all are handed their schedulers.
    std::vector<BOOL> begun(m_activeBlocks.size(), FALSE);
    {
        // Beginning renews the blocks' profiling records, which the command states read.
        std::lock_guard lock(m_runStateLock);
        CSchedulerWorkers::CStartBatch batch(CSchedulerWorkers::Process(), m_activeBlocks.size());
        const auto pCount = std::make_shared<CAcknowledgementCount>();
        for (size_t i = 0; i < m_activeBlocks.size(); ++i)
            begun[i] = m_activeBlocks[i]->GetScheduler()->BeginCreate(m_bProfiling, &batch, pCount);
    }
    BOOL bResult = TRUE;
    for (size_t i = 0; i < m_activeBlocks.size(); ++i) {
        CBlockInstance* pActive = m_activeBlocks[i];
        if (!begun[i] || !pActive->GetScheduler()->EndAction()) {
            Report(pActive->GetCookie(), "CScheduler::Create() FAILED.\n", MESSAGE_LEVEL_ERROR);
            bResult = FALSE;
        }
    }
    return bResult;
}

std::vector<CScheduler*> CPatchData::GetSchedulers() const {
    std::vector<CScheduler*> schedulers;
    for (CBlockInstance* pActive : m_activeBlocks)
        schedulers.push_back(pActive->GetScheduler());
    return schedulers;
}

std::vector<std::vector<CBlockInstance*>> CPatchData::InitializationWaves() const {
    // The blocks each block needs initialised before its own initialisation: the edges of the
    // initialisation order.
    std::map<const CBlockInstance*, std::vector<const CBlockInstance*>> needs;
    for (const CBlockInstance* pProducer : m_blocks) {
        ForEachConsumer(*pProducer, [&](const CChannelConsumer& link, CBlockInstance* pConsumer) {
            if (NeedsForInitialization(link, *pConsumer))
                needs[pConsumer].push_back(pProducer);
            return true;
        });
    }
    std::vector<std::vector<CBlockInstance*>> waves(1);
    std::set<const CBlockInstance*> inWave;
    for (CBlockInstance* pBlock : m_initOrder) {
        const auto it = needs.find(pBlock);
        const bool bWaits =
            it != needs.end() &&
            std::any_of(it->second.begin(), it->second.end(), [&](const CBlockInstance* pNeeded) {
                return inWave.count(pNeeded) != 0 &&
                       pNeeded->GetScheduler() != pBlock->GetScheduler();
            });
        if (bWaits) {
            waves.emplace_back();
            inWave.clear();
        }
        waves.back().push_back(pBlock);
        inWave.insert(pBlock);
    }
    return waves;
}

BOOL CPatchData::RunInWaves(DWORD dwAction, const std::vector<std::vector<CBlockInstance*>>& waves,
                            const char* pszFailure) {
    std::map<const CBlockInstance*, size_t> position;
    for (size_t i = 0; i < m_initOrder.size(); ++i)
        position[m_initOrder[i]] = i;
    for (const std::vector<CBlockInstance*>& wave : waves) {
        // The schedulers in the order their first block comes, each with its blocks in order.
        std::vector<CScheduler*> schedulers;
        std::map<CScheduler*, std::vector<ISchedulerBlock*>> batches;
        for (CBlockInstance* pBlock : wave) {
            std::vector<ISchedulerBlock*>& batch = batches[pBlock->GetScheduler()];
            if (batch.empty())
                schedulers.push_back(pBlock->GetScheduler());
            batch.push_back(pBlock);
        }
        std::vector<BOOL> begun;
        std::vector<CScheduler*> staged;
        for (CScheduler* pScheduler : schedulers) {
            begun.push_back(pScheduler->StageBatch(dwAction, batches[pScheduler]));
            if (begun.back())
                staged.push_back(pScheduler);
        }
        const auto pCount = std::make_shared<CAcknowledgementCount>();
        for (CScheduler* pScheduler : staged)
            pScheduler->CountAcknowledgementIn(pCount);
        SignalStagedActions(staged);
        CBlockInstance* pFirstFailed = nullptr;
        for (size_t i = 0; i < schedulers.size(); ++i) {
            if (begun[i] && schedulers[i]->EndAction())
                continue;
            const std::vector<ISchedulerBlock*>& batch = batches[schedulers[i]];
            const size_t nDone = begun[i] ? schedulers[i]->GetBatchDone() : 0;
            auto* pFailed = static_cast<CBlockInstance*>(batch[std::min(nDone, batch.size() - 1)]);
            if (pFirstFailed == nullptr || position[pFailed] < position[pFirstFailed])
                pFirstFailed = pFailed;
        }
        if (pFirstFailed != nullptr) {
            Report(pFirstFailed->GetCookie(), pszFailure, MESSAGE_LEVEL_ERROR);
            AbortInitialization();
            return FALSE;
        }
    }
    return TRUE;
}

void CPatchData::AbortInitialization() {
    for (CBlockInstance* pActive : m_activeBlocks) {
        CScheduler* pScheduler = pActive->GetScheduler();
        if (pScheduler->GetPhase() != SCHEDULER_PHASE_MADE)
            pScheduler->AbortInitialization();
    }
    Release();
}
