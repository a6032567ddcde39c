// OpenCV's loops run in the calling thread outside a large operation, and every stripe of a split
// loop runs once, whichever threads run them.
#include <gtest/gtest.h>

#include <opencv2/core/utility.hpp>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "media/ipl_threads.h"

namespace {

constexpr int kStripes = 64;

struct Record {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<std::atomic<int>> runs = std::vector<std::atomic<int>>(kStripes);
};

// A loop OpenCV would give its pool of workers: many stripes, each long enough to be shared out.
void Loop(Record& record) {
    cv::parallel_for_(
        cv::Range(0, kStripes),
        [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i)
                record.runs[static_cast<std::size_t>(i)].fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const std::lock_guard lock(record.mutex);
            record.threads.insert(std::this_thread::get_id());
        },
        kStripes);
}

void ExpectEachStripeOnce(const Record& record) {
    for (int i = 0; i < kStripes; ++i)
        EXPECT_EQ(record.runs[static_cast<std::size_t>(i)].load(), 1) << "stripe " << i;
}

TEST(SplitScope, LoopsOutsideALargeOperationStayInTheCallingThread) {
    for (const bool small : {false, true}) {
        Record record;
        if (small) {
            const ztr::ipl::SplitScope scope(false);
            Loop(record);
        } else {
            Loop(record);
        }
        ExpectEachStripeOnce(record);
        EXPECT_EQ(record.threads, std::set<std::thread::id>{std::this_thread::get_id()});
        EXPECT_EQ(cv::getNumThreads(), 1);
    }
}

TEST(SplitScope, ALargeOperationRunsEveryStripeOnceAndNestsAroundSmallOnes) {
    Record record;
    {
        const ztr::ipl::SplitScope large(true);
        {
            // An inner operation of its own size keeps the outer one's split.
            const ztr::ipl::SplitScope inner(false);
            EXPECT_EQ(cv::getNumThreads(), ztr::ipl::SplitWorkers() + 1);
        }
        Loop(record);
    }
    ExpectEachStripeOnce(record);
    EXPECT_LE(record.threads.size(), static_cast<std::size_t>(ztr::ipl::SplitWorkers() + 1));
    EXPECT_EQ(cv::getNumThreads(), 1);
}

// Loops split from several threads at once: one holds the workers, the others run their own.
TEST(SplitScope, LargeOperationsOnSeveralThreadsEachRunEveryStripeOnce) {
    std::vector<Record> records(4);
    std::vector<std::thread> threads;
    for (Record& record : records)
        threads.emplace_back([&record] {
            const ztr::ipl::SplitScope large(true);
            Loop(record);
        });
    for (std::thread& t : threads)
        t.join();
    for (const Record& record : records)
        ExpectEachStripeOnce(record);
}

}  // namespace
