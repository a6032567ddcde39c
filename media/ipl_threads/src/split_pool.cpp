#include "split_pool.h"

namespace ztr::ipl {
namespace {

thread_local int t_threadIndex = 0;

}  // namespace

SplitPool::SplitPool(int workers) {
    threads_.reserve(static_cast<std::size_t>(workers));
    for (int k = 1; k <= workers; ++k)
        threads_.emplace_back([this, k] { Work(k); });
}

SplitPool::~SplitPool() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

int SplitPool::ThreadIndex() {
    return t_threadIndex;
}

void SplitPool::RunTasks() {
    for (int t = next_.fetch_add(1, std::memory_order_relaxed); t < tasks_;
         t = next_.fetch_add(1, std::memory_order_relaxed))
        body_(t, t + 1, data_);
}

bool SplitPool::TryRun(int tasks, Body body, void* data) {
    const std::unique_lock loop(loop_, std::try_to_lock);
    if (!loop.owns_lock())
        return false;
    {
        const std::lock_guard lock(mutex_);
        body_ = body;
        data_ = data;
        tasks_ = tasks;
        next_.store(0, std::memory_order_relaxed);
        working_ = workers();
        ++round_;
    }
    wake_.notify_all();
    RunTasks();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return working_ == 0; });
    return true;
}

void SplitPool::Work(int index) {
    t_threadIndex = index;
    std::uint64_t served = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || round_ != served; });
        if (stop_)
            return;
        served = round_;
        lock.unlock();
        // OpenCV's loop bodies keep their own exceptions for the calling thread to rethrow.
        RunTasks();
        lock.lock();
        if (--working_ == 0)
            finished_.notify_one();
    }
}

}  // namespace ztr::ipl
