// The looping play buffer: what a period renders at full volume (the bytes as written), at a
// volume and balance in hundredths of a decibel, at half the rate, and the parts it tells of.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "looping_play_buffer.h"

namespace {

using ztr::dsound::LoopingPlayBuffer;

constexpr std::size_t kPartFrames = 4;

struct Fixture {
    std::vector<std::size_t> played;
    LoopingPlayBuffer buffer{
        {2, 44100, 16}, 3, kPartFrames, [this](std::size_t part) { played.push_back(part); }};
    // Part p, frame f: left 1000 × (p + 1) + f, right its negative.
    Fixture() {
        for (std::size_t p = 0; p < 3; ++p) {
            auto* s = reinterpret_cast<std::int16_t*>(buffer.Part(p));
            for (std::size_t f = 0; f < kPartFrames; ++f) {
                s[2 * f] = static_cast<std::int16_t>(1000 * (p + 1) + f);
                s[2 * f + 1] = static_cast<std::int16_t>(-s[2 * f]);
            }
        }
    }
    std::vector<std::int16_t> Render(std::size_t frames) {
        std::vector<std::int16_t> out(2 * frames);
        buffer.Render(reinterpret_cast<std::uint8_t*>(out.data()), frames);
        return out;
    }
};

TEST(LoopingPlayBuffer, PlaysThePartsRoundAndTellsOfEachPartLeft) {
    Fixture f;
    const auto first = f.Render(6);
    EXPECT_EQ(first[0], 1000);
    EXPECT_EQ(first[1], -1000);
    EXPECT_EQ(first[2 * 5], 2001);
    EXPECT_EQ(f.played, (std::vector<std::size_t>{0}));
    const auto next = f.Render(8);  // to the end of part 2 and round into part 0
    EXPECT_EQ(next[2 * 5], 3003);
    EXPECT_EQ(next[2 * 6], 1000);
    EXPECT_EQ(f.played, (std::vector<std::size_t>{0, 1, 2}));
    f.buffer.Rewind();
    EXPECT_EQ(f.Render(1)[0], 1000);
}

TEST(LoopingPlayBuffer, VolumePanAndRateApplyFromTheNextPeriod) {
    struct Case {
        int volume, pan;
        unsigned rate;
        double left, right;  // gains
    };
    const Case cases[] = {
        {-600, 0, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
        {0, 2000, 0, 0.1, 1.0},    // right of centre: the left is attenuated
        {0, -4000, 0, 1.0, 0.01},  // left of centre: the right is
        {-10000, 0, 0, 0.0, 0.0},  // silent (10^-5 rounds to nothing)
    };
    for (const Case& c : cases) {
        Fixture f;
        f.buffer.SetVolume(c.volume);
        f.buffer.SetPan(c.pan);
        const auto out = f.Render(4);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(out[2 * i], std::lround((1000 + i) * c.left)) << c.volume << " " << c.pan;
            EXPECT_EQ(out[2 * i + 1], std::lround(-(1000.0 + i) * c.right))
                << c.volume << " " << c.pan;
        }
    }
    Fixture f;
    f.buffer.SetRate(22050);  // half speed: each frame twice
    const auto out = f.Render(8);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(out[2 * i], static_cast<std::int16_t>(1000 + i / 2)) << i;
    }
    EXPECT_EQ(f.played, (std::vector<std::size_t>{0}));  // 8 frames played part 0 alone
    f.Render(7);
    EXPECT_EQ(f.played, (std::vector<std::size_t>{0}));
    f.Render(1);
    EXPECT_EQ(f.played, (std::vector<std::size_t>{0, 1}));
}

}  // namespace
