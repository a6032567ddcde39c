// OpenCV's parallel loops as the image operations want them: in the calling thread, unless the
// thread is inside a large operation's SplitScope and the workers are free.
#include <opencv2/core/parallel/parallel_backend.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "media/ipl_threads.h"
#include "split_pool.h"

namespace ztr::ipl {
namespace {

thread_local bool t_split = false;

SplitPool& Pool() {
    static SplitPool pool(std::max(1, static_cast<int>(std::thread::hardware_concurrency())) - 1);
    return pool;
}

class CallingThreadBackend final : public cv::parallel::ParallelForAPI {
public:
    void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override {
        if (tasks > 1 && Splitting() && Pool().workers() > 0 && Pool().TryRun(tasks, body, data))
            return;
        body(0, tasks, data);
    }
    // OpenCV sizes some loops by the threads it may use: one, outside a large operation.
    int getThreadNum() const override { return SplitPool::ThreadIndex(); }
    int getNumThreads() const override { return Splitting() ? Pool().workers() + 1 : 1; }
    // cv::setNumThreads(0) or (1) turns splitting off for the whole process, any other count on.
    int setNumThreads(int threads) override {
        const int before = getNumThreads();
        off_.store(threads == 0 || threads == 1, std::memory_order_relaxed);
        return before;
    }
    const char* getName() const override { return "zontara"; }

private:
    bool Splitting() const { return t_split && !off_.load(std::memory_order_relaxed); }

    std::atomic<bool> off_{false};
};

[[maybe_unused]] const bool kInstalled = [] {
    cv::parallel::setParallelForBackend(std::make_shared<CallingThreadBackend>(), false);
    return true;
}();

}  // namespace

SplitScope::SplitScope(bool large) : previous_(t_split) {
    if (large)
        t_split = true;
}

SplitScope::~SplitScope() {
    t_split = previous_;
}

int SplitWorkers() {
    return Pool().workers();
}

}  // namespace ztr::ipl
