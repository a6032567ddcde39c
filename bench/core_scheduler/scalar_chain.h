// A locked patch whose data really flows: one active block publishes a real scalar and a chain of
// N passive blocks each adds 0 to its input and publishes the sum, every block on the SDK's block
// base class, every link a channel of the engine, every scalar an object of the installed math
// datatype library. The benchmarks either run the passes themselves on their own thread (the
// scheduler's thread then waits for a wake that never comes) or let the engine poll the active
// block, as in a running patch.
#pragma once

#include <atomic>
#include <vector>

#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"
#include "zontara/datatypes/math.h"

namespace scalarchain {

// What the active block notes at each of its executions while a benchmark listens: the
// scheduler thread's CPU time, in ns. Written by that thread only, read once the patch stopped.
struct SourceLog {
    std::vector<long long> threadCpuNs;
    std::atomic<int> nExecutions{0};
};

// What the passive blocks of a chain are: the adders above, or the math library's BinaryOp (a
// block of the older SDK) adding its input to itself, both of its inputs linked to the block
// before it.
enum class ChainLink { AddZero, BinaryOp };

// The source and nPassive adders, linked in a line, locked and started. dwPollingMs 0: the
// benchmark runs the passes (ExecutePass on its own thread); otherwise the engine polls the
// source every dwPollingMs ms, and the source notes its executions in pLog (may be NULL).
class ScalarChain {
public:
    explicit ScalarChain(int nPassive, DWORD dwPollingMs = 0, SourceLog* pLog = nullptr,
                         ChainLink link = ChainLink::AddZero);
    ~ScalarChain();
    ScalarChain(const ScalarChain&) = delete;
    ScalarChain& operator=(const ScalarChain&) = delete;

    bool Ready() const { return m_bReady; }
    CScheduler& Scheduler() const { return *m_pScheduler; }
    const std::vector<CBlockInstance*>& Blocks() const { return m_blocks; }
    // Stops the patch (the destructor releases it).
    void Stop();
    // The scalar each block publishes.
    IDTScalar* Output(size_t i) const;
    double LastValue() const;

private:
    CBlockType m_source;
    CBlockType m_adder;
    CBlockType m_binaryOp;
    CPatchData m_patch;
    std::vector<CBlockInstance*> m_blocks;
    CScheduler* m_pScheduler = nullptr;
    bool m_bReady = false;
    bool m_bRunning = false;
};

// The registry, the datatypes and the blocks are there.
bool EnvironmentReady();

}  // namespace scalarchain
