// The whole program as a script drives it: `zontara` started by remote-control activation (as a
// client's CoCreateInstance starts it, on a private session bus), a patch opened in it and locked
// through the patch's own Lock, which returns when the program has initialised the patch. A lock
// is timed from the program's own message log, which it writes to the standard error it inherits
// from here: from "Initializing patch..." to "Patch initialized."; the whole remote call, as a
// client waits for it, is the counter call_ms. Rows:
// - the first lock of 300 PeriodicBang blocks (each an active block with a scheduler thread of its
//   own) in a program just started: each repetition starts a program of its own; also in a program
//   run hidden on the patch (`zontara -Hidden -AutoStart`, no window, no remote control);
// - the later locks of the same patch in one program (each after an unlock);
// - the anonymous resident memory (RssAnon) of the program per block of a locked and started chain
//   of 100 and of 1000 BinaryOp blocks, less that of the chain's source alone in another program
//   (compare bench_running_patch's bytes_per_block, the engine's own heap per block).
// The figures are for people: the machine's load moves them.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/com.h"
#include "remote_session.h"
#include "temp_folder.h"
#include "zontara/core/manager_remote_control.h"

extern char** environ;

namespace {

using namespace remotetest;

constexpr int kLockBlocks = 300;

std::string g_folder;

using Clock = std::chrono::steady_clock;

// The programs' message log: every line they write to standard error comes through a pipe read
// here, and the times of the lock's first and last lines are kept. Lines of the log proper
// ("(System) ...") are dropped; anything else goes on to the bench's own standard error.
class LogWatch {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_forward = dup(STDERR_FILENO);
        if (m_forward < 0 || dup2(fds[1], STDERR_FILENO) < 0)
            return false;
        close(fds[1]);
        std::thread([this, fd = fds[0]] { Read(fd); }).detach();
        return true;
    }

    int InitializedCount() {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_initialized.size());
    }
    // The seconds of lock number n (from 0) as its log shows them, once its last line has come
    // (5 s at most); negative when it never came.
    double LockSeconds(int n) {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(5), [&] {
                return static_cast<int>(m_initialized.size()) > n &&
                       static_cast<int>(m_initializing.size()) > n;
            }))
            return -1.0;
        return std::chrono::duration<double>(m_initialized[n] - m_initializing[n]).count();
    }
    // Forgets the locks seen so far (a new program's count starts again).
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_initializing.clear();
        m_initialized.clear();
    }

private:
    void Read(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            const Clock::time_point now = Clock::now();
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n')) {
                Take(pending.substr(0, end), now);
                pending.erase(0, end + 1);
            }
        }
    }
    void Take(const std::string& line, Clock::time_point now) {
        {
            std::lock_guard lock(m_mutex);
            if (line.find("Initializing patch...") != std::string::npos)
                m_initializing.push_back(now);
            else if (line.find("Patch initialized.") != std::string::npos)
                m_initialized.push_back(now);
        }
        m_changed.notify_all();
        if (line.rfind("(System)", 0) != 0 && !line.empty()) {
            const std::string text = line + "\n";
            static_cast<void>(write(m_forward, text.data(), text.size()));
        }
    }

    int m_forward = -1;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Clock::time_point> m_initializing;
    std::vector<Clock::time_point> m_initialized;
};

LogWatch g_log;

std::string PatchPath(const std::string& kind, int nBlocks) {
    return g_folder + "/" + kind + "-" + std::to_string(nBlocks) + ".ztr";
}

bool WritePatch(const std::string& kind, int nBlocks, std::string* pError) {
    int status = 0;
    const std::string output =
        RunCommand(Quoted(ZTR_BENCH_PATCH_PATH) + " " + kind + " " + std::to_string(nBlocks) + " " +
                       Quoted(PatchPath(kind, nBlocks)) + " 2>&1",
                   &status);
    if (status != 0)
        *pError = "ztr-bench-patch " + kind + ": " + output;
    return status == 0;
}

// One program with one patch open in it.
class Program {
public:
    explicit Program(const std::string& patchPath) {
        g_log.Clear();
        if (FAILED(CoCreateInstance(CLSID_ZontaraRemoteSystem, nullptr, CLSCTX_LOCAL_SERVER,
                                    IID_IDispatch, reinterpret_cast<void**>(&m_pSystem))))
            return;
        const char* pAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const std::vector<std::string> names = ServerNames(pAddress != nullptr ? pAddress : "");
        if (names.size() == 1) {
            const std::string reply = RunCommand(
                "gdbus call --session --dest org.freedesktop.DBus --object-path "
                "/org/freedesktop/DBus --method org.freedesktop.DBus.GetConnectionUnixProcessID " +
                names.front() + " 2>&1");
            const std::size_t at = reply.find("uint32 ");
            if (at != std::string::npos)
                m_pid = std::stol(reply.substr(at + 7));
        }
        if (IDispatch* pPatches = Object(m_pSystem, "Patches")) {
            m_pPatch = Object(pPatches, "Add", {Value(patchPath.c_str())});
            pPatches->Release();
        }
    }
    ~Program() {
        if (m_pPatch != nullptr)
            m_pPatch->Release();
        if (m_pSystem != nullptr)
            m_pSystem->Release();
        // The program quits when its last client lets go; the next one must not find it.
        const char* pAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        WaitUntilServerGone(pAddress != nullptr ? pAddress : "");
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool IsOpen() const { return m_pPatch != nullptr && m_pid > 0; }
    bool Do(const char* command) { return SUCCEEDED(Method(m_pPatch, command)); }
    // Locks the patch: the lock's seconds from the program's log, and the remote call's in
    // *pCall; a negative number when it failed.
    double TimedLock(double* pCall) {
        const int n = g_log.InitializedCount();
        const auto start = Clock::now();
        const bool bDone = Do("Lock");
        *pCall = std::chrono::duration<double>(Clock::now() - start).count();
        return bDone ? g_log.LockSeconds(n) : -1.0;
    }
    // RssAnon of the program, in bytes; 0 when it cannot be read.
    double AnonymousResident() const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("RssAnon:", 0) == 0)
                return std::atof(line.c_str() + 8) * 1024.0;
        }
        return 0.0;
    }

private:
    IDispatch* m_pSystem = nullptr;
    IDispatch* m_pPatch = nullptr;
    long m_pid = -1;
};

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

// Every row is repeated, with the repetitions' least and greatest beside their mean and median.
void Repeated(benchmark::internal::Benchmark* pRow, int nIterations) {
    pRow->Unit(benchmark::kMillisecond)
        ->Iterations(nIterations)
        ->Repetitions(5)
        ->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max);
}
void OncePerRepetition(benchmark::internal::Benchmark* pRow) {
    Repeated(pRow, 1);
}
void TimedOncePerRepetition(benchmark::internal::Benchmark* pRow) {
    Repeated(pRow->UseManualTime(), 1);
}
void TimedTenTimesPerRepetition(benchmark::internal::Benchmark* pRow) {
    Repeated(pRow->UseManualTime(), 10);
}

// One timed lock of the program's patch and an untimed unlock; false (the row skipped) when
// either failed. The remote call's milliseconds are added to *pCallMs.
bool TimeOneLock(benchmark::State& state, Program& program, double* pCallMs) {
    double dCall = 0.0;
    const double dSeconds = program.TimedLock(&dCall);
    if (dSeconds < 0.0 || !program.Do("Unlock")) {
        state.SkipWithError("the patch could not be locked and unlocked");
        return false;
    }
    state.SetIterationTime(dSeconds);
    *pCallMs += dCall * 1e3;
    return true;
}

void BM_FirstLock300ActiveBlocks(benchmark::State& state) {
    double dCallMs = 0.0;
    for (auto _ : state) {
        Program program(PatchPath("bangs", kLockBlocks));
        if (!program.IsOpen()) {
            state.SkipWithError("the program could not open the patch");
            return;
        }
        if (!TimeOneLock(state, program, &dCallMs))
            return;
    }
    state.counters["call_ms"] = benchmark::Counter(dCallMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstLock300ActiveBlocks)->Apply(TimedOncePerRepetition);

void BM_FirstLock300ActiveBlocksHidden(benchmark::State& state) {
    const std::string patch = PatchPath("bangs", kLockBlocks);
    for (auto _ : state) {
        g_log.Clear();
        std::string program = ZTR_ZONTARA_PATH;
        std::string hidden = "-Hidden";
        std::string autoStart = "-AutoStart";
        std::string path = patch;
        char* argv[] = {program.data(), hidden.data(), autoStart.data(), path.data(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the program could not be started");
            return;
        }
        const double dSeconds = g_log.LockSeconds(0);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (dSeconds < 0.0) {
            state.SkipWithError("the patch was not locked");
            return;
        }
        state.SetIterationTime(dSeconds);
    }
}
BENCHMARK(BM_FirstLock300ActiveBlocksHidden)->Apply(TimedOncePerRepetition);

void BM_LaterLock300ActiveBlocks(benchmark::State& state) {
    Program program(PatchPath("bangs", kLockBlocks));
    if (!program.IsOpen() || !program.Do("Lock") || !program.Do("Unlock")) {
        state.SkipWithError("the program could not open, lock and unlock the patch");
        return;
    }
    double dCallMs = 0.0;
    for (auto _ : state) {
        if (!TimeOneLock(state, program, &dCallMs))
            return;
    }
    state.counters["call_ms"] = benchmark::Counter(dCallMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaterLock300ActiveBlocks)->Apply(TimedTenTimesPerRepetition);

// RssAnon of a program with the chain of nBlocks locked and started, once it has run a moment.
double RunningChainResident(int nBlocks) {
    Program program(PatchPath("chain", nBlocks));
    if (!program.IsOpen() || !program.Do("Lock") || !program.Do("Start"))
        return -1.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double dBytes = program.AnonymousResident();
    program.Do("Stop");
    program.Do("Unlock");
    return dBytes;
}

void BM_ResidentPerBlock(benchmark::State& state) {
    const int nBlocks = static_cast<int>(state.range(0));
    double dPerBlock = 0.0;
    for (auto _ : state) {
        const double dSource = RunningChainResident(0);
        const double dChain = RunningChainResident(nBlocks);
        if (dSource <= 0.0 || dChain <= 0.0) {
            state.SkipWithError("the chain could not be run");
            return;
        }
        dPerBlock = (dChain - dSource) / nBlocks;
    }
    state.counters["anon_bytes_per_block"] = dPerBlock;
}
BENCHMARK(BM_ResidentPerBlock)->Arg(100)->Arg(1000)->Apply(OncePerRepetition);

}  // namespace

int main(int argc, char** argv) {
    // A registry and a folder of the run's own, removed when it ends.
    g_folder = tempfolder::OwnTempFolder("ztr-bench-whole-program").string();
    if (std::getenv("ZONTARA_REGISTRY") == nullptr)
        setenv("ZONTARA_REGISTRY", g_folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PrivateBus bus;
    std::string error;
    if (!g_log.Start()) {
        std::perror("bench_whole_program_lock: the log pipe");
        return 1;
    }
    int status = 0;
    const std::string registered = RunCommand(
        std::string(ZTR_REGSVR_PATH) + " -s " + Quoted(ZTR_MATH_LIBRARY_PATH) + " 2>&1", &status);
    if (status != 0)
        error = "ztr-regsvr ZtrMath: " + registered;
    if (!bus.IsRunning() || !error.empty() || !RegisterServer(&error) ||
        !WritePatch("bangs", kLockBlocks, &error) || !WritePatch("chain", 0, &error) ||
        !WritePatch("chain", 100, &error) || !WritePatch("chain", 1000, &error) ||
        FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        std::fprintf(stderr, "bench_whole_program_lock: set-up failed: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
    return 0;
}
