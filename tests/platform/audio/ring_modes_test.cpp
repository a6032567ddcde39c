// The layer's fixed ring of buffers and its ring of parts, through a loopback pair: buffers are
// played and recorded in the order they were given and handed back once done; with none given a
// capture period is lost and a playback period is silence; a ring of parts comes round in order
// with each part holding the period recorded into it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/buffer_ring_device.h"
#include "platform/audio/part_ring_device.h"

namespace {

using namespace ztr::audio;
using namespace std::chrono_literals;

constexpr unsigned kFrames = 80;  // 10 ms at 8000 Hz, mono 16-bit

OpenParams Params(Direction direction) {
    OpenParams params;
    params.direction = direction;
    params.format = {1, 8000, 16};
    params.periodFrames = kFrames;
    return params;
}

void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
}

// Plays a ramp 1, 2, 3... on a loopback pair's playback side, period after period.
std::unique_ptr<Device> RampPlayer(const std::string& pair) {
    auto next = std::make_shared<std::int16_t>(1);
    return OpenDevice(
        pair, Params(Direction::Playback),
        [next](std::uint8_t* data, std::size_t frames) {
            auto* s = reinterpret_cast<std::int16_t*>(data);
            for (std::size_t i = 0; i < frames; ++i) {
                s[i] = (*next)++;
            }
        },
        nullptr);
}

void FillBuffer(std::uint8_t* buffer, std::int16_t value) {
    auto* s = reinterpret_cast<std::int16_t*>(buffer);
    std::fill(s, s + kFrames, value);
}

TEST(BufferRingDevice, PlaysTheGivenBuffersInOrderThenSilenceAndHandsEachBackOnce) {
    const std::string pair = "loopback:ring-play";
    std::mutex lock;
    std::vector<std::size_t> done;
    auto ring = BufferRingDevice::Open(
        pair, Params(Direction::Playback), 3,
        [&](std::size_t buffer) {
            std::lock_guard<std::mutex> guard(lock);
            done.push_back(buffer);
        },
        nullptr);
    ASSERT_NE(ring, nullptr);
    std::vector<std::int16_t> heard;
    auto capture = OpenDevice(
        pair, Params(Direction::Capture),
        [&](std::uint8_t* data, std::size_t frames) {
            const auto* s = reinterpret_cast<const std::int16_t*>(data);
            std::lock_guard<std::mutex> guard(lock);
            heard.insert(heard.end(), s, s + frames);
        },
        nullptr);
    // Given out of order: played as given.
    const std::size_t order[] = {2, 0, 1};
    for (std::size_t b : order) {
        FillBuffer(ring->Buffer(b), static_cast<std::int16_t>(100 + b));
        ASSERT_TRUE(ring->Give(b));
    }
    EXPECT_FALSE(ring->Give(0)) << "given twice";
    EXPECT_FALSE(ring->Give(3)) << "out of range";
    ASSERT_TRUE(capture->Start());
    ASSERT_TRUE(ring->Start());
    WaitFor([&] {
        std::lock_guard<std::mutex> guard(lock);
        return done.size() == 3 && heard.size() >= 6 * kFrames;
    });
    ring->Stop();
    capture->Stop();
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(done, (std::vector<std::size_t>{2, 0, 1}));
    std::vector<std::int16_t> periods;  // the value of each period heard, silence left out
    for (std::size_t at = 0; at + kFrames <= heard.size(); at += kFrames) {
        for (std::size_t i = 1; i < kFrames; ++i) {
            ASSERT_EQ(heard[at + i], heard[at]) << "a period mixes two buffers";
        }
        if (heard[at] != 0) {
            periods.push_back(heard[at]);
        }
    }
    EXPECT_EQ(periods, (std::vector<std::int16_t>{102, 100, 101}));
    EXPECT_TRUE(ring->Give(0)) << "every buffer is the client's after Stop";
}

// The client gives each filled buffer back from the done call-back until it has what it wants:
// what is recorded is the ramp without a gap; once it stops giving, the device's periods are lost
// and no buffer comes back.
TEST(BufferRingDevice, RecordsIntoTheGivenBuffersAndLosesPeriodsWithNoneGiven) {
    const std::string pair = "loopback:ring-record";
    constexpr std::size_t kWanted = 12;
    std::mutex lock;
    std::vector<std::int16_t> recorded;
    std::size_t doneAfterLastGive = 0;
    BufferRingDevice* ringOf = nullptr;
    auto ring = BufferRingDevice::Open(
        pair, Params(Direction::Capture), 2,
        [&](std::size_t buffer) {
            const auto* s = reinterpret_cast<const std::int16_t*>(ringOf->Buffer(buffer));
            std::lock_guard<std::mutex> guard(lock);
            if (recorded.size() >= kWanted * kFrames) {
                ++doneAfterLastGive;
                return;
            }
            if (s[0] != 0) {  // silence: a period the player had not played yet
                recorded.insert(recorded.end(), s, s + kFrames);
            }
            if (recorded.size() < kWanted * kFrames) {
                ringOf->Give(buffer);
            }
        },
        nullptr);
    ASSERT_NE(ring, nullptr);
    ringOf = ring.get();
    ASSERT_TRUE(ring->Give(0));
    ASSERT_TRUE(ring->Give(1));
    auto player = RampPlayer(pair);
    ASSERT_TRUE(ring->Start());
    ASSERT_TRUE(player->Start());
    WaitFor([&] {
        std::lock_guard<std::mutex> guard(lock);
        return doneAfterLastGive > 0;
    });
    std::this_thread::sleep_for(50ms);  // periods with no buffer given
    player->Stop();
    ring->Stop();
    std::lock_guard<std::mutex> guard(lock);
    // Only the second buffer of the pair, still given when the client stopped, came back after.
    EXPECT_EQ(doneAfterLastGive, 1u);
    ASSERT_EQ(recorded.size(), kWanted * kFrames);
    for (std::size_t i = 1; i < recorded.size(); ++i) {
        ASSERT_EQ(recorded[i], recorded[i - 1] + 1) << i;
    }
}

struct PartLog {
    std::mutex lock;
    std::deque<std::size_t> filled;
    std::size_t Pop() {
        for (int i = 0; i < 400; ++i) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (!filled.empty()) {
                    const std::size_t part = filled.front();
                    filled.pop_front();
                    return part;
                }
            }
            std::this_thread::sleep_for(1ms);
        }
        return static_cast<std::size_t>(-1);
    }
};

TEST(PartRingDevice, ComesRoundThePartsInOrderEachHoldingItsPeriod) {
    const std::string pair = "loopback:parts";
    PartLog log;
    std::string error;
    auto ring = PartRingDevice::Open(
        pair, Params(Direction::Capture), 8,
        [&](std::size_t part) {
            std::lock_guard<std::mutex> guard(log.lock);
            log.filled.push_back(part);
        },
        &error);
    ASSERT_NE(ring, nullptr) << error;
    EXPECT_EQ(ring->PartBytes(), kFrames * 2);
    auto player = RampPlayer(pair);
    for (int run = 0; run < 2; ++run) {  // a second start begins again at part 0
        SCOPED_TRACE(run);
        ASSERT_TRUE(ring->Start());
        ASSERT_TRUE(player->Start());
        std::vector<std::int16_t> heard;
        std::size_t expected = 0;
        for (int k = 0; k < 20; ++k) {
            const std::size_t part = log.Pop();
            ASSERT_EQ(part, expected);
            expected = (expected + 1) % ring->Parts();
            const auto* s = reinterpret_cast<const std::int16_t*>(ring->Part(part));
            if (s[0] != 0) {  // silence: before the player's first period
                heard.insert(heard.end(), s, s + kFrames);
            }
        }
        player->Stop();
        ring->Stop();
        log.filled.clear();
        // What the player left in the pair at the last stop comes first: its ramp goes on.
        ASSERT_GE(heard.size(), 10 * kFrames);
        for (std::size_t i = 1; i < heard.size(); ++i) {
            ASSERT_EQ(heard[i], heard[i - 1] + 1) << i;
        }
    }
}

TEST(PartRingDevice, RefusesPlaybackAndASinglePart) {
    std::string error;
    EXPECT_EQ(PartRingDevice::Open(
                  "loopback", Params(Direction::Playback), 4, [](std::size_t) {}, &error),
              nullptr);
    EXPECT_EQ(error, "a ring of parts only captures");
    EXPECT_EQ(PartRingDevice::Open(
                  "loopback", Params(Direction::Capture), 1, [](std::size_t) {}, &error),
              nullptr);
    EXPECT_EQ(error, "a ring needs at least 2 parts and a call-back");
}

}  // namespace
