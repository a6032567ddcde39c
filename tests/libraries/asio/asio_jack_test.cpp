// ASIOOutput through the JACK driver against a JACK server of the test's own (the dummy back-end,
// named after the test process): a JACK client of the test records the block's output ports, and
// what it hears is the block's buffers, sample for sample, in the order they were written. A
// server that goes away mid-run is reported once, and the input block produces nothing more.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "asio_clsids.h"
#include "asio_test_support.h"
#include "jack_server.h"
#include "platform/sync.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using namespace std::chrono_literals;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr DWORD kPeriod = 256;
constexpr DWORD kRate = 44100;
enum { kInputDriver, kInputUnits, kInputBufferSize, kInputFrequency };

// Buffer k, channel c, sample i: a value no other sample has, exact in a float and in 32 bits.
float Value(int k, DWORD c, DWORD i) {
    return static_cast<float>((k * 2 + static_cast<int>(c)) * kPeriod + i + 1) / (1 << 20);
}

TEST(AsioJackTest, TheOutputBlockPlaysItsBuffersThroughTheJackServer) {
    jacktest::JackServer server(kRate, kPeriod);
    if (server.recorder() == nullptr) {
        GTEST_SKIP() << "jackd -d dummy could not be started here, so there is no JACK server to "
                        "play to";
    }
    jacktest::Recording recording;
    ASSERT_TRUE(recording.Begin(server.recorder(), 2));

    const int jack = asiotest::DriverItem("JACK");
    ASSERT_GE(jack, 0) << "registration lists the JACK driver";
    GenericHost output{CLSID_ASIOOutput};
    IDTSoundBuffer* input = asiotest::ConnectOutput(output, jack, kPeriod, kRate);
    ASSERT_EQ(output.Init(), S_OK) << asiotest::Printed(output);
    ASSERT_EQ(output.Start(), S_OK);
    ASSERT_EQ(jack_connect(server.recorder(), "Zontara:out_1", "recorder:in_1"), 0);
    ASSERT_EQ(jack_connect(server.recorder(), "Zontara:out_2", "recorder:in_2"), 0);
    constexpr int kBuffers = 60;
    for (int k = 0; k < kBuffers; ++k) {
        for (DWORD c = 0; c < 2; ++c) {
            float* samples = nullptr;
            ASSERT_EQ(input->GetBuffer(c, &samples), S_OK);
            for (DWORD i = 0; i < kPeriod; ++i) {
                samples[i] = Value(k, c, i);
            }
        }
        ASSERT_EQ(output.Execute(), S_OK);
        std::this_thread::sleep_for(5ms);  // a period is 5.8 ms
    }
    std::this_thread::sleep_for(50ms);
    output.Stop();
    output.Done();
    jack_deactivate(server.recorder());

    // Every sample heard is silence or the sample of a written buffer at its own place and
    // channel. A period is one whole buffer on both channels, except where the server let the
    // recording read the block's port while the block's late client was still writing it (the
    // server's own handling of a late client under load): that period mixes two buffers and is
    // left aside, as is one it repeats. The whole buffers come in the order written (a burst may
    // drop waiting ones, never reorder them), and at least half of them are heard.
    const auto recorded = recording.Take();
    std::vector<int> heard;
    for (std::size_t start = 0; start + kPeriod <= recorded[0].size(); start += kPeriod) {
        std::vector<int> buffers;
        for (DWORD c = 0; c < 2; ++c) {
            for (DWORD i = 0; i < kPeriod; ++i) {
                const float x = recorded[c][start + i];
                if (x == 0.0f) {
                    buffers.push_back(-1);
                    continue;
                }
                const long code = std::lround(x * (1 << 20)) - 1 - static_cast<long>(i);
                const long k = code / (2 * static_cast<long>(kPeriod));
                ASSERT_TRUE(k >= 0 && k < kBuffers && x == Value(static_cast<int>(k), c, i))
                    << "channel " << c << " sample " << i << " is no written sample: " << x;
                buffers.push_back(static_cast<int>(k));
            }
        }
        if (std::all_of(buffers.begin(), buffers.end(),
                        [&](int k) { return k == buffers.front() && k >= 0; })) {
            heard.push_back(buffers.front());
        }
    }
    for (std::size_t n = 1; n < heard.size(); ++n) {
        EXPECT_GE(heard[n], heard[n - 1]);
    }
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    EXPECT_GE(heard.size(), kBuffers / 2u);
}

// Both blocks on one driver; the engine runs the input block at each wake of its event and the
// output block behind it. Once the server is gone one message says so, for both blocks; the input
// delivers nothing after it, and a new start on the lost driver is refused with the same text.
TEST(AsioJackTest, AServerThatGoesAwayMidRunIsReportedOnceAndTheInputStops) {
    jacktest::JackServer server(kRate, kPeriod);
    if (server.recorder() == nullptr) {
        GTEST_SKIP() << "jackd -d dummy could not be started here";
    }
    const int jack = asiotest::DriverItem("JACK");
    ASSERT_GE(jack, 0);
    GenericHost input{CLSID_ASIOInput};
    input.Connect();
    ASSERT_EQ(input.SetInt(kInputDriver, jack), S_OK);
    ASSERT_EQ(input.SetInt(kInputFrequency, static_cast<int>(kRate)), S_OK);
    ASSERT_EQ(input.SetInt(kInputBufferSize, static_cast<int>(kPeriod)), S_OK);
    GenericHost output{CLSID_ASIOOutput};
    asiotest::ConnectOutput(output, jack, kPeriod, kRate);
    ASSERT_EQ(input.Init(), S_OK) << asiotest::Printed(input);
    ASSERT_EQ(output.Init(), S_OK) << asiotest::Printed(output);
    HANDLE wake = input.scheduler.WakeEvent();
    ASSERT_NE(wake, nullptr);
    ASSERT_EQ(input.Start(), S_OK);
    ASSERT_EQ(output.Start(), S_OK);
    const auto passUntil = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (WaitForSingleObject(wake, 50) == WAIT_OBJECT_0) {
                EXPECT_EQ(input.Execute(), S_OK);
                EXPECT_EQ(output.Execute(), S_OK);
            }
        }
        return done();
    };
    ASSERT_TRUE(passUntil([&] { return input.scheduler.Published(0).size() >= 5; }))
        << "the input block captures from the server";

    server.Terminate();
    const std::string lost = "The ASIO driver 'JACK' stopped: the JACK server has gone away\n";
    const auto printed = [&] { return asiotest::Printed(input) + asiotest::Printed(output); };
    ASSERT_TRUE(passUntil([&] { return printed().find(lost) != std::string::npos; })) << printed();
    const std::size_t produced = input.scheduler.Published(0).size();
    for (int pass = 0; pass < 20; ++pass) {
        EXPECT_EQ(input.Execute(), S_OK);
        EXPECT_EQ(output.Execute(), S_OK);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(input.scheduler.Published(0).size(), produced);
    EXPECT_EQ(printed(), lost);

    ASSERT_EQ(input.Stop(), S_OK);
    ASSERT_EQ(output.Stop(), S_OK);
    EXPECT_EQ(input.Start(), E_FAIL);
    const std::string refused = asiotest::Printed(input);
    EXPECT_EQ(refused.substr(refused.size() - std::min(refused.size(), lost.size())), lost);
    EXPECT_EQ(printed(), lost + lost);
    input.Stop();
    input.Done();
    output.Done();
}

}  // namespace
