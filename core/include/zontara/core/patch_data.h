// The run-time side of one patch: its block instances in the editor's order, connected to the
// manager, and the checks the editor asks while the patch is edited. Made by the patch view with
// the application's manager and kept for the patch's life.
#pragma once

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"
#include "zontara/core/scheduler_services.h"

class CBlockInstance;
class CBlockType;
class CEngineBlockView;
class CManager;
class CScheduler;
class ISchedulerBlock;

// Kinds of CheckLinkCompatibility.
inline constexpr int LINK_TO_INPUT = 0;
inline constexpr int LINK_TO_PARAM = 1;

class CPatchData : public CObject {
public:
    // pManager (not owned) reports and is every block's manager; NULL reports nothing and makes
    // every AddBlock fail.
    explicit CPatchData(CManager* pManager);
    // Disconnects and destroys every listed instance; the first failure is reported and stops.
    ~CPatchData() override;
    CPatchData(const CPatchData&) = delete;
    CPatchData& operator=(const CPatchData&) = delete;

    // A new instance of the type under this patch, named, connected to the manager with the block
    // view as its cookie, and appended to the block list; NULL (reported) when it cannot be made or
    // connected. GUI thread.
    CBlockInstance* AddBlock(CBlockType* pBlockType, CEngineBlockView* pBlockView,
                             const std::string& strName, BOOL bMakeLabel);
    // Disconnects the instance from the manager, takes it off the list and destroys it; FALSE,
    // reported and keeping it, when it was not connected or the block refuses. GUI thread.
    BOOL RemoveBlock(CBlockInstance* pInstance);

    // In the editor's order.
    const std::vector<CBlockInstance*>& GetBlocks() const { return m_blocks; }
    CManager* GetManager() const { return m_pManager; }

    // Whether the producer's output may be linked into the consumer's input (LINK_TO_INPUT, or any
    // kind other than LINK_TO_PARAM) or parameter (LINK_TO_PARAM).
    BOOL CheckLinkCompatibility(CBlockInstance* pProducer, int nOutput, CBlockInstance* pConsumer,
                                int nIndex, int nKind) const;

    // A report through the manager (cookie 0: no block).
    void Report(DWORD_PTR dwCookie, const char* pszText, int nLevel) const;

private:
    // The instance leaves the manager; FALSE, reported, when it was not connected or the block
    // refuses.
    BOOL Disconnect(CBlockInstance* pInstance);

    std::vector<CBlockInstance*> m_blocks;
    CManager* m_pManager;

    // ---- Run control: lock (Initialize), Start, Stop, unlock (Release). Called on the patch's
    // run-control thread, one at a time; each waits until every scheduler thread has carried out
    // its action. The block list must not change while the patch is locked.
public:
    // Builds the schedulers (one per active block, each passive block joined to the scheduler of
    // the active block that feeds its main input), orders them, and runs every block's Init and
    // Check on its scheduler thread. FALSE, reported, with everything made released again.
    BOOL Initialize(BYTE bProfiling);
    // Starts the scheduler of every active block whose activation flag is set; TRUE when one did.
    BOOL Start();
    // Stops and prepares every scheduler: the patch stays locked.
    void Stop();
    // Ends every scheduler thread, whatever point the initialisation reached; the blocks' Done
    // runs for each block whose Init was called. TRUE.
    BOOL Release();

    // Command states; any thread, at any time (the schedulers' running flags lag their threads).
    BOOL CanStart() const;
    BOOL IsRunning() const;
    BOOL HasProfilingInfo() const;
    // Whether a block's Execute failed (and stopped its scheduler) since the last lock; any thread.
    bool HasExecuteFailed() const { return m_bExecuteFailed.load(); }
    void NoteExecuteFailure() { m_bExecuteFailed.store(true); }

    // Gives every passive block reached from the producer through main inputs the scheduler;
    // FALSE, reported, on a main-channel loop or a block already on another scheduler.
    BOOL FindMainChannelScheduler(CBlockInstance* pProducer, CScheduler* pScheduler);

    // Run-control thread. The whole patch in initialisation order (from the last lock), and the
    // active blocks while locked.
    const std::vector<CBlockInstance*>& GetInitializationOrder() const { return m_initOrder; }
    const std::vector<CBlockInstance*>& GetActiveBlocks() const { return m_activeBlocks; }
    BYTE GetProfiling() const { return m_bProfiling; }
    std::time_t GetInitializationTime() const { return m_initializationTime; }
    std::time_t GetReleaseTime() const { return m_releaseTime; }

private:
    // "Patch initialization FAILED!", FALSE.
    BOOL FailInitialization();
    // Initialisation before any thread: one scheduler per active block, the initialisation
    // order, every passive block joined to its scheduler and each scheduler's execution order.
    // FALSE after the failure's report.
    BOOL PlanSchedulers();
    void MakeSchedulers();
    // Initialisation on the scheduler threads: their creation, every block's Init and Check, and
    // the in-place check. FALSE after the failure's report, the abort and the release.
    BOOL InitializeOnSchedulers();
    // Every scheduler that has a thread leaves its initialisation, then the patch is released.
    void AbortInitialization();
    BOOL CheckLinkedPins();
    BOOL CheckRequiredInputs();
    BOOL CheckEveryBlockScheduled();
    BOOL ComputeInitializationOrder();
    BOOL ComputeExecutionOrder(CBlockInstance* pActive);
    // Starts every scheduler's thread and connects its blocks, all at once; each failure is
    // reported for its active block.
    BOOL CreateSchedulers();
    // The active blocks' schedulers, in block-list order.
    std::vector<CScheduler*> GetSchedulers() const;
    // The initialisation order cut into waves: a wave ends before a block that needs, for its
    // initialisation, a block of another scheduler in the same wave.
    std::vector<std::vector<CBlockInstance*>> InitializationWaves() const;
    // Init (or Check) of the blocks wave after wave: in each, every scheduler runs its blocks of
    // the wave in their order as one action, side by side with the others. The first failure in
    // the initialisation order is reported for its block with the text, and stops.
    BOOL RunInWaves(DWORD dwAction, const std::vector<std::vector<CBlockInstance*>>& waves,
                    const char* pszFailure);
    // The release's steps between its two texts.
    void ReleaseSchedulers();

    std::vector<CBlockInstance*> m_initOrder;
    std::vector<CBlockInstance*> m_activeBlocks;
    // The GUI thread asks the command states at any time, also while the run-control thread makes
    // or deletes the schedulers: the active-block list, their scheduler pointers and the blocks'
    // profiling records change under this lock, and the command states read them under it.
    mutable std::mutex m_runStateLock;
    BYTE m_bProfiling = 0;
    std::atomic<bool> m_bExecuteFailed{false};
    std::time_t m_initializationTime = 0;
    std::time_t m_releaseTime = 0;
    // The schedulers' reports and timers: this patch's, so that its release withdraws only them.
    CEngineSchedulerServices m_services{m_pManager, this};
};
