// The sound BinaryOp and UnaryOp blocks on the fake host: every operation on samples chosen to
// show its edge (zero divisors, equal operands, negative Value), the format refusals, the slope
// limiter across buffers, reversal and refused operation indexes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_pins.h"

namespace {

using gentest::GenericHost;
using soundtest::Channels;
using soundtest::ChannelsOf;
using soundtest::FeedSound;
using soundtest::Samples;

// One set-up for the whole program (the other files of sound_processing_test share it).
const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr float kHuge = 1.0f / 1e-6f;  // the reciprocal of a divisor below the threshold
// UnaryOp's divisor below the threshold, inverted in double precision.
constexpr auto kHugeValue = static_cast<float>(1.0 / 1e-6);

// Float equality that also holds -0 == 0 and compares NaN to NaN as equal.
void ExpectSamples(const Samples& actual, const Samples& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << what << ", sample " << i;
    }
}

struct BinaryCase {
    int operation;
    const char* label;
    Samples expected;
};

// a and b of two channels alike; b holds a zero divisor and a is zero where b is 7.
const Samples kA = {3.0f, -2.0f, 0.25f, 5.0f, 0.0f};
const Samples kB = {2.0f, 0.0f, -4.0f, 5.0f, 7.0f};

const BinaryCase kBinaryCases[] = {
    {0, "No Operation", kA},
    {1, "Add", {5.0f, -2.0f, -3.75f, 10.0f, 7.0f}},
    {2, "Mul", {6.0f, 0.0f, -1.0f, 25.0f, 0.0f}},
    {3, "Sub", {1.0f, -2.0f, 4.25f, 0.0f, -7.0f}},
    {4, "Inv Sub", {-1.0f, 2.0f, -4.25f, 0.0f, 7.0f}},
    {5, "Div", {1.5f, -2.0f * kHuge, -0.0625f, 1.0f, 0.0f}},
    {6, "Inv Div", {2.0f * (1.0f / 3.0f), 0.0f, -16.0f, 1.0f, 7.0f * kHuge}},
    {7, ">  Greater", {1, 0, 1, 0, 0}},
    {8, ">= Greater Eq.", {1, 0, 1, 1, 0}},
    {9, "<  Less", {0, 1, 0, 0, 1}},
    {10, "<= Less Eq.", {0, 1, 0, 1, 1}},
    {11, "== Equal", {0, 0, 0, 1, 0}},
    {12, "!= Not Equal", {1, 1, 1, 0, 1}},
};

class BinaryOpTest : public ::testing::Test {
protected:
    void SetUp() override { host.Connect(); }
    void TearDown() override {
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
    GenericHost host{CLSID_SoundBinaryOp};
};

TEST_F(BinaryOpTest, EveryOperationOnBothChannels) {
    for (const BinaryCase& c : kBinaryCases) {
        FeedSound(host.scheduler, 0, {kA, kA});
        FeedSound(host.scheduler, 1, {kB, kB});
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK) << c.label;
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const auto out = ChannelsOf(host.scheduler.Published(0).back().serialized, 2, 5);
        ExpectSamples(out[0], c.expected, std::string(c.label) + " channel 0");
        ExpectSamples(out[1], c.expected, std::string(c.label) + " channel 1");
        EXPECT_EQ(host.GetInt(0), c.operation);
    }
    const ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->pParam[0].iNumOptions, 13);
    EXPECT_STREQ(info->pParam[0].pOptions[6], "Inv Div");
}

TEST_F(BinaryOpTest, RefusesSourcesOfDifferentFormats) {
    struct Case {
        DWORD channels, rate, samples;
        const char* message;
    };
    const Case cases[] = {
        {1, 44100, 1764, "The two sources must have the same number of channels!\n"},
        {2, 48000, 1764, "The two sources must have the same sampling frequency!\n"},
        {2, 44100, 882, "The two sources must have the same buffer size!\n"},
    };
    for (const Case& c : cases) {
        host.manager.ClearMessages();
        host.scheduler.SetInput(0, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, 1764, 44100));
        host.scheduler.SetInput(1, CLSID_DTSoundBuffer,
                                soundtest::SoundInitData(c.channels, c.samples, c.rate));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

// Both blocks refuse an index outside their table and keep the operation they had.
TEST(SoundOperationParams, RefuseUnavailableOperations) {
    struct Case {
        CLSID clsid;
        int count;
    };
    for (const Case& c : {Case{CLSID_SoundBinaryOp, 13}, Case{CLSID_SoundUnaryOp, 19}}) {
        GenericHost host{c.clsid};
        host.Connect();
        ASSERT_EQ(host.SetInt(0, c.count - 1), S_OK);
        for (int bad : {c.count, -1}) {
            host.manager.ClearMessages();
            EXPECT_EQ(host.SetInt(0, bad), E_FAIL);
            EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                      std::vector<std::string>{"Unavailable operation\n"});
            EXPECT_EQ(host.GetInt(0), c.count - 1);
        }
        EXPECT_EQ(host.SetInt(7, 0), E_FAIL);
    }
}

class UnaryOpTest : public ::testing::Test {
protected:
    void Begin(int operation, double value, DWORD rate = 44100) {
        host.Connect();
        ASSERT_EQ(host.SetInt(0, operation), S_OK);
        ASSERT_EQ(host.SetDouble(1, value), S_OK);
        this->rate = rate;
    }
    // One pass over `samples` (one channel, then its negation on a second channel).
    Samples Run(const Samples& samples) {
        if (!initialised) {
            FeedSound(host.scheduler, 0, {samples}, rate);
            EXPECT_EQ(host.Init(), S_OK);
            initialised = true;
        } else {
            soundtest::Refill(host.scheduler, 0, {samples});
        }
        EXPECT_EQ(host.Execute(), S_OK);
        return ChannelsOf(host.scheduler.Published(0).back().serialized, 1,
                          static_cast<DWORD>(samples.size()))[0];
    }
    void TearDown() override {
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
    GenericHost host{CLSID_SoundUnaryOp};
    DWORD rate = 44100;
    bool initialised = false;
};

struct UnaryCase {
    int operation;
    double value;
    const char* label;
    Samples expected;
};

const Samples kX = {0.75f, -0.75f, 0.25f, 0.0f, -2.0f};

const UnaryCase kUnaryCases[] = {
    {0, 9.0, "No Operation", kX},
    {1, 0.5, "Add", {1.25f, -0.25f, 0.75f, 0.5f, -1.5f}},
    {2, -2.0, "Mul", {-1.5f, 1.5f, -0.5f, -0.0f, 4.0f}},
    {3, -0.5, "Range with a negative Value", {0.5f, -0.5f, 0.25f, 0.0f, -0.5f}},
    {5, 0.25, "Sub", {0.5f, -1.0f, 0.0f, -0.25f, -2.25f}},
    {6, 0.25, "Inv Sub", {-0.5f, 1.0f, 0.0f, 0.25f, 2.25f}},
    {7, 0.5, "Range Inf.", {0.75f, -0.5f, 0.25f, 0.0f, -0.5f}},
    {8, -0.5, "Range Sup.", {0.5f, -0.75f, 0.25f, 0.0f, -2.0f}},
    {9, 5.0, "Abs ignores Value", {0.75f, 0.75f, 0.25f, 0.0f, 2.0f}},
    {10, 0.5, "Div", {1.5f, -1.5f, 0.5f, 0.0f, -4.0f}},
    {10,
     0.0,
     "Div by zero",
     {0.75f * kHugeValue, -0.75f * kHugeValue, 0.25f * kHugeValue, 0.0f, -2.0f * kHugeValue}},
    {10,
     -1e-9,
     "Div by a tiny negative Value",
     {-0.75f * kHugeValue, 0.75f * kHugeValue, -0.25f * kHugeValue, -0.0f, 2.0f * kHugeValue}},
    {11,
     3.0,
     "Inv Div",
     {3.0f * (1.0f / 0.75f), 3.0f * (1.0f / -0.75f), 12.0f, 3.0f * kHuge, -1.5f}},
    {12, 0.25, ">  Greater", {1, 0, 0, 0, 0}},
    {13, 0.25, ">= Greater Eq.", {1, 0, 1, 0, 0}},
    {14, 0.25, "<  Less", {0, 1, 0, 1, 1}},
    {15, 0.25, "<= Less Eq.", {0, 1, 1, 1, 1}},
    {16, 0.25, "== Equal", {0, 0, 1, 0, 0}},
    {17, 0.25, "!= Not Equal", {1, 1, 0, 1, 1}},
    {18, 0.0, "Reverse, the middle sample in place", {-2.0f, 0.0f, 0.25f, -0.75f, 0.75f}},
};

TEST(UnaryOpTable, EveryOperation) {
    for (const UnaryCase& c : kUnaryCases) {
        GenericHost host{CLSID_SoundUnaryOp};
        host.Connect();
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK) << c.label;
        ASSERT_EQ(host.SetDouble(1, c.value), S_OK);
        FeedSound(host.scheduler, 0, {kX, kX});
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const auto out = ChannelsOf(host.scheduler.Published(0).back().serialized, 2, 5);
        ExpectSamples(out[0], c.expected, std::string(c.label) + " channel 0");
        ExpectSamples(out[1], c.expected, std::string(c.label) + " channel 1");
        host.Done();
    }
}

TEST_F(UnaryOpTest, ReverseOfOneAndOfFourSamples) {
    Begin(18, 0.0);
    ExpectSamples(Run({1.0f, 2.0f, 3.0f, 4.0f}), {4.0f, 3.0f, 2.0f, 1.0f}, "four");
    GenericHost one{CLSID_SoundUnaryOp};
    one.Connect();
    ASSERT_EQ(one.SetInt(0, 18), S_OK);
    FeedSound(one.scheduler, 0, {{0.5f}});
    ASSERT_EQ(one.Init(), S_OK);
    ASSERT_EQ(one.Execute(), S_OK);
    EXPECT_EQ(ChannelsOf(one.scheduler.Published(0).back().serialized, 1, 1)[0][0], 0.5f);
    one.Done();
}

// Value 44100 at 44100 Hz: one unit per sample, from the memory (0 after Init) on, carried from
// buffer to buffer; a constant input equal to the last output passes unchanged.
TEST_F(UnaryOpTest, RateLimiterMovesAtMostValuePerSecond) {
    Begin(4, 44100.0);
    ExpectSamples(Run({5.0f, 5.0f, 5.0f, 2.5f}), {1.0f, 2.0f, 3.0f, 2.5f}, "first buffer");
    ExpectSamples(Run({2.5f, -3.0f, -3.0f, -3.0f}), {2.5f, 1.5f, 0.5f, -0.5f}, "second buffer");
    // A change of operation resets the memory.
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    ASSERT_EQ(host.SetInt(0, 4), S_OK);
    ExpectSamples(Run({-3.0f, -3.0f, 0.5f, 0.5f}), {-1.0f, -2.0f, -1.0f, 0.0f}, "after reset");
}

TEST_F(UnaryOpTest, RateLimiterWithValueZeroHoldsTheMemory) {
    Begin(4, 0.0);
    ExpectSamples(Run({0.5f, -0.5f, 1.0f}), {0.0f, 0.0f, 0.0f}, "held");
}

// Value follows at once while running, narrowed to the float the block computes with.
TEST_F(UnaryOpTest, ValueChangesWhileRunning) {
    Begin(4, 44100.0);
    ExpectSamples(Run({4.0f, 4.0f}), {1.0f, 2.0f}, "one per sample");
    ASSERT_EQ(host.SetDouble(1, 2 * 44100.0), S_OK);
    ExpectSamples(Run({4.0f, 4.0f}), {4.0f, 4.0f}, "two per sample");
    ASSERT_EQ(host.SetDouble(1, 0.1), S_OK);
    ZTR_PARAM_VALUE v{};
    ASSERT_EQ(host.block()->GetParam(1, &v), S_OK);
    EXPECT_EQ(v.value.d, static_cast<double>(0.1f));
}

}  // namespace
