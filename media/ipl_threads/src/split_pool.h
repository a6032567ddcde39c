// A fixed set of worker threads that run the tasks of one loop at a time together with the thread
// that asks. Idle workers sleep on a condition variable: a loop wakes them and they sleep again
// once its tasks are taken, so that nothing spins between loops.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace ztr::ipl {

class SplitPool {
public:
    using Body = void (*)(int start, int end, void* data);

    explicit SplitPool(int workers);
    ~SplitPool();
    SplitPool(const SplitPool&) = delete;
    SplitPool& operator=(const SplitPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }

    // Runs body(t, t + 1, data) for every task t below `tasks`, on the workers and the calling
    // thread, and returns once all have run. False, with nothing run, while another thread's loop
    // holds the workers.
    bool TryRun(int tasks, Body body, void* data);

    // 1 and up on a worker of a pool, 0 on any other thread.
    static int ThreadIndex();

private:
    void Work(int index);
    void RunTasks();

    std::mutex loop_;  // held by the thread whose loop the workers serve
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    Body body_ = nullptr;
    void* data_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};
    int working_ = 0;
    std::uint64_t round_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace ztr::ipl
