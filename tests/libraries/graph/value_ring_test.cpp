// The sample ring: what it holds after adds, overwrites, removals and capacity changes.
#include <gtest/gtest.h>

#include <vector>

#include "value_ring.h"

namespace {

// Newest first.
std::vector<double> Contents(const CValueRing& ring) {
    std::vector<double> values;
    int pos = ring.GetNewest();
    while (pos != CValueRing::kNoPosition)
        values.push_back(ring.GetPrevious(pos));
    return values;
}

TEST(ValueRing, KeepsTheNewestValuesUpToItsCapacity) {
    CValueRing ring;
    ring.SetCapacity(3);
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(Contents(ring), std::vector<double>{});
    ring.Add(1);
    ring.Add(2);
    EXPECT_EQ(Contents(ring), (std::vector<double>{2, 1}));
    ring.Add(3);
    EXPECT_TRUE(ring.IsFull());
    ring.Add(4);
    ring.Add(5);
    EXPECT_EQ(Contents(ring), (std::vector<double>{5, 4, 3}));
    EXPECT_EQ(ring.GetCount(), 3);
}

TEST(ValueRing, RemovingTheOldestAcrossTheWrapKeepsTheRest) {
    CValueRing ring;
    ring.SetCapacity(4);
    for (double v : {1, 2, 3, 4, 5, 6})
        ring.Add(v);
    ring.RemoveOldest(3);
    EXPECT_EQ(Contents(ring), std::vector<double>{6});
    ring.Add(7);
    ring.Add(8);
    EXPECT_EQ(Contents(ring), (std::vector<double>{8, 7, 6}));
    ring.RemoveOldest(3);
    EXPECT_TRUE(ring.IsEmpty());
    ring.Add(9);
    EXPECT_EQ(Contents(ring), std::vector<double>{9});
}

TEST(ValueRing, OnlyAChangedCapacityEmptiesIt) {
    CValueRing ring;
    ring.SetCapacity(2);
    ring.Add(1);
    ring.SetCapacity(2);
    EXPECT_EQ(Contents(ring), std::vector<double>{1});
    ring.SetCapacity(5);
    EXPECT_TRUE(ring.IsEmpty());
    ring.SetCapacity(0);
    ring.Add(3);
    EXPECT_TRUE(ring.IsEmpty());
}

}  // namespace
