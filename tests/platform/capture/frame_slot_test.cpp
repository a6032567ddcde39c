// The hand-off between a device thread and a reader: a frame read is always one whole frame, and
// one offered while the reader holds the slot is dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/capture/frame_slot.h"

namespace {

using ztr::capture::FrameSlot;

TEST(FrameSlot, NeverShowsPartsOfTwoFrames) {
    constexpr std::size_t kBytes = 64 * 1024;
    FrameSlot slot;
    slot.Reset(kBytes);
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    // The device runs until the reader has looked at enough frames (or offered a great many).
    std::thread device([&] {
        std::vector<std::uint8_t> frame(kBytes);
        for (std::uint64_t n = 1; seen < 200 && n <= 200000; ++n) {
            frame.assign(kBytes, static_cast<std::uint8_t>(n));
            slot.Offer(frame, n);
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        FrameSlot::View view(slot);
        const auto& frame = view.Frame();
        if (!view.Fresh()) {
            continue;
        }
        ++seen;
        if (std::any_of(frame.begin(), frame.end(),
                        [&](std::uint8_t v) { return v != frame[0]; })) {
            ++torn;
        }
        if (frame[0] != static_cast<std::uint8_t>(view.Sequence())) {
            ++torn;
        }
        view.Consume();
    }
    device.join();
    EXPECT_EQ(torn, 0);
    EXPECT_GT(seen, 0);
}

TEST(FrameSlot, DropsAFrameOfferedWhileTheReaderHoldsItOrOfAnotherSize) {
    FrameSlot slot;
    slot.Reset(4);
    std::vector<std::uint8_t> frame(4, 7);
    {
        FrameSlot::View view(slot);
        std::thread device([&] { EXPECT_FALSE(slot.Offer(frame, 1)); });
        device.join();
        EXPECT_FALSE(view.Fresh());
    }
    std::vector<std::uint8_t> wrong(5, 7);
    EXPECT_FALSE(slot.Offer(wrong, 2));
    EXPECT_TRUE(slot.Offer(frame, 3));
    FrameSlot::View view(slot);
    EXPECT_TRUE(view.Fresh());
    EXPECT_EQ(view.Frame(), std::vector<std::uint8_t>(4, 7));
    EXPECT_EQ(view.Sequence(), 3U);
}

}  // namespace
