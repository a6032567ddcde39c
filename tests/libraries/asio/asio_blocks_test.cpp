// ASIOInput and ASIOOutput on the fake host over the paced test driver: the buffer size kept in
// step between samples and milliseconds, one driver and one rate per process, and what the output
// block plays coming back through the driver's loopback into the input block's buffers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "asio_clsids.h"
#include "asio_test_support.h"
#include "sound_test_support.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using namespace std::chrono_literals;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kDriver, kUnits, kBufferSize, kFrequency };

class AsioBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        asiotest::ListTestDriver("Loop", {{"sampleType", 17}, {"bufferSize", 256}});
        loop = asiotest::DriverItem("Loop");
        ASSERT_GE(loop, 0);
    }
    void TearDown() override { asiotest::Unlist("Loop"); }

    void ConnectInput(GenericHost& host, int frequency, int samples = 1024) {
        host.Connect();
        ASSERT_EQ(host.SetInt(kDriver, loop), S_OK);
        ASSERT_EQ(host.SetInt(kFrequency, frequency), S_OK);
        ASSERT_EQ(host.SetInt(kBufferSize, samples), S_OK);
    }

    int loop = -1;
};

TEST_F(AsioBlocksTest, BufferSizeFollowsItsUnitAndTheFrequency) {
    GenericHost host{CLSID_ASIOInput};
    EXPECT_EQ(host.GetInt(kBufferSize), 1024);
    ASSERT_EQ(host.SetInt(kUnits, 1), S_OK);
    EXPECT_EQ(host.GetInt(kBufferSize), 23) << "1024 samples at 44100 Hz";
    ASSERT_EQ(host.SetInt(kFrequency, 48000), S_OK);
    ASSERT_EQ(host.SetInt(kBufferSize, 10), S_OK);
    ASSERT_EQ(host.SetInt(kUnits, 0), S_OK);
    EXPECT_EQ(host.GetInt(kBufferSize), 480);

    GenericHost other{CLSID_ASIOInput};
    ASSERT_EQ(other.SetInt(kFrequency, 22050), S_OK);
    ASSERT_EQ(other.SetInt(kUnits, 1), S_OK);
    EXPECT_EQ(other.GetInt(kBufferSize), 46);
}

// The first block to initialise opens the driver at its rate; a block of another rate is refused,
// whether it captures or plays. Once every block is done the driver opens afresh at a new rate.
TEST_F(AsioBlocksTest, OneRatePerProcessUntilTheLastBlockIsDone) {
    GenericHost first{CLSID_ASIOInput};
    GenericHost second{CLSID_ASIOInput};
    GenericHost output{CLSID_ASIOOutput};
    ConnectInput(first, 44100);
    ConnectInput(second, 48000);
    asiotest::ConnectOutput(output, loop, 256, 48000);
    ASSERT_EQ(first.Init(), S_OK) << asiotest::Printed(first);
    EXPECT_EQ(second.Init(), E_FAIL);
    EXPECT_EQ(asiotest::Printed(second),
              "ASIO has already been initialized with a different sampling frequency\n");
    EXPECT_EQ(output.Init(), E_FAIL);
    EXPECT_EQ(asiotest::Printed(output),
              "ASIO has already been initialized with a different sampling frequency\n");
    EXPECT_EQ(first.scheduler.OutputInitData(0), soundtest::SoundInitData(2, 1024, 44100));
    first.Done();
    second.Done();
    output.Done();
    ASSERT_EQ(output.Init(), S_OK) << asiotest::Printed(output);
    output.Done();
}

TEST_F(AsioBlocksTest, AnUnlistedDriverIsReportedAsASevereError) {
    GenericHost host{CLSID_ASIOInput};
    host.Connect();
    ASSERT_EQ(host.SetInt(kDriver, 40), S_OK);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(asiotest::Printed(host), "Cannot load ASIO driver ''\n");
    host.Done();
}

// The driver loops its 24-bit outputs back one half-buffer later; the input block cuts 1024-sample
// buffers from four half-buffers each, so every 256-sample quarter is silence (nothing queued at
// that switch) or one whole played buffer, to the 24-bit step.
TEST_F(AsioBlocksTest, WhatTheOutputPlaysTheInputCapturesThroughTheLoopback) {
    GenericHost input{CLSID_ASIOInput};
    GenericHost output{CLSID_ASIOOutput};
    ConnectInput(input, 44100);
    IDTSoundBuffer* played = asiotest::ConnectOutput(output, loop, 256, 44100);
    auto expected = [](DWORD c, DWORD i) { return (c == 0 ? 0.5f : -0.25f) * i / 256.0f; };
    for (DWORD c = 0; c < 2; ++c) {
        float* samples = nullptr;
        ASSERT_EQ(played->GetBuffer(c, &samples), S_OK);
        for (DWORD i = 0; i < 256; ++i) {
            samples[i] = expected(c, i);
        }
    }
    ASSERT_EQ(output.Init(), S_OK) << asiotest::Printed(output);
    ASSERT_EQ(input.Init(), S_OK) << asiotest::Printed(input);
    ASSERT_EQ(output.Start(), S_OK);
    ASSERT_EQ(input.Start(), S_OK);
    const auto end = std::chrono::steady_clock::now() + 400ms;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(output.Execute(), S_OK);
        ASSERT_EQ(input.Execute(), S_OK);
        std::this_thread::sleep_for(5ms);
    }
    input.Stop();
    output.Stop();
    input.Done();
    output.Done();

    const auto captured = input.scheduler.Published(0);
    ASSERT_GE(captured.size(), 5u) << "400 ms hold about 17 buffers of 1024 samples";
    int quartersPlayed = 0;
    for (const auto& buffer : captured) {
        for (DWORD c = 0; c < 2; ++c) {
            const auto samples = soundtest::ChannelOf(buffer.serialized, 1024, c);
            for (DWORD quarter = 0; quarter < 4; ++quarter) {
                const float* q = samples.data() + 256 * quarter;
                if (q[1] == 0.0f) {
                    continue;
                }
                quartersPlayed += c == 0 ? 1 : 0;
                for (DWORD i = 0; i < 256; ++i) {
                    ASSERT_NEAR(q[i], expected(c, i), 1.0 / 8388607.0) << c << " " << i;
                }
            }
        }
    }
    EXPECT_GE(quartersPlayed, 10);
}

}  // namespace
