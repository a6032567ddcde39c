// The TimeDelay's queue: values leave in the order they fall due, late ones are dropped from the
// front, and the order holds across the wrap of the millisecond clock.
#include "delay_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

IZontaraDatatype* Value(std::uintptr_t n) {
    return reinterpret_cast<IZontaraDatatype*>(n);
}

std::vector<std::uintptr_t> PopAll(CDelayQueue& queue, DWORD dwNow) {
    std::vector<std::uintptr_t> order;
    while (IZontaraDatatype* p = queue.PopDue(dwNow))
        order.push_back(reinterpret_cast<std::uintptr_t>(p));
    return order;
}

TEST(DelayQueueTest, ValuesLeaveInDueOrderAndEqualDuesInArrivalOrder) {
    struct Case {
        DWORD start;                                    // the clock's stamp of the first arrival
        std::vector<std::pair<DWORD, DWORD>> arrivals;  // offset of the arrival, delay
        std::vector<std::uintptr_t> order;              // values 1, 2, ... as they leave
    } const cases[] = {
        {1000, {{0, 100}, {10, 100}, {20, 100}}, {1, 2, 3}},
        {1000, {{0, 500}, {10, 100}, {20, 300}, {30, 70}}, {4, 2, 3, 1}},
        {1000, {{0, 100}, {50, 50}, {60, 40}}, {1, 2, 3}},
        // Across the wrap: due times on both sides of 2^32.
        {0xFFFFFF00u, {{0, 0x200}, {1, 0x80}, {2, 0x180}}, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        CDelayQueue queue;
        std::uintptr_t n = 0;
        for (auto [offset, delay] : c.arrivals)
            queue.Push(Value(++n), c.start + offset + delay);
        EXPECT_EQ(queue.PopDue(c.start), nullptr);  // nothing is due yet
        EXPECT_EQ(PopAll(queue, c.start + 0x1000), c.order);
        EXPECT_TRUE(queue.empty());
    }
}

TEST(DelayQueueTest, OnlyDueValuesLeaveAndTheWaitIsToTheFirstDue) {
    CDelayQueue queue;
    queue.Push(Value(1), 0xFFFFFFF0u + 30);  // due at 14 after the wrap
    queue.Push(Value(2), 0xFFFFFFF0u + 60);
    EXPECT_EQ(queue.UntilFirstDue(0xFFFFFFF0u), 30u);
    EXPECT_EQ(PopAll(queue, 13), std::vector<std::uintptr_t>{});
    EXPECT_EQ(PopAll(queue, 14), std::vector<std::uintptr_t>{1});
    EXPECT_EQ(queue.UntilFirstDue(14), 30u);
    EXPECT_EQ(queue.UntilFirstDue(100), 0u);  // overdue: no wait
}

TEST(DelayQueueTest, LateValuesAreDroppedAndTheRestKept) {
    CDelayQueue queue;
    for (std::uintptr_t n = 1; n <= 4; ++n)
        queue.Push(Value(n), static_cast<DWORD>(100 * n));
    std::vector<std::uintptr_t> dropped;
    auto release = [&](IZontaraDatatype* p) {
        dropped.push_back(reinterpret_cast<std::uintptr_t>(p));
    };
    queue.DropLate(350, 150, release);  // 2 is just 150 ms late: kept
    EXPECT_EQ(dropped, (std::vector<std::uintptr_t>{1}));
    queue.DropLate(351, 150, release);
    EXPECT_EQ(dropped, (std::vector<std::uintptr_t>{1, 2}));
    EXPECT_EQ(queue.size(), 2u);
    queue.Clear(release);
    EXPECT_EQ(dropped, (std::vector<std::uintptr_t>{1, 2, 3, 4}));
    EXPECT_TRUE(queue.empty());
}

}  // namespace
