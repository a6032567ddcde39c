// The JACK back-end against a JACK server of the test's own (jackd's dummy driver, a name no
// other test uses): a second of a sine played through JACK, and the same sine recorded through a
// capture client whose ports the test connects to the player's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "jack_server.h"
#include "platform/audio/audio_device.h"

extern char** environ;

namespace {

using namespace ztr::audio;
using namespace std::chrono_literals;

constexpr unsigned kRate = 48000;
constexpr unsigned kPeriod = 480;

// Sample k of a 440 Hz sine at half scale, exact in 16 bits.
std::int16_t Sine(std::size_t k) {
    return static_cast<std::int16_t>(std::lround(std::sin(2 * M_PI * 440 * k / kRate) * 16000));
}

class JackDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = "ztr-test-" + std::to_string(getpid());
        const std::string name = "--name=" + m_server;
        std::vector<std::string> args = {"jackd", "--no-realtime", name, "-d", "dummy",
                                         "-r",    "48000",         "-p", "256"};
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_jackd, "jackd", &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (rc != 0) {
            m_jackd = 0;
            GTEST_SKIP() << "jackd cannot be started here: " << std::strerror(rc);
        }
        // Ready once a client can join it; a jackd that exits cannot run here.
        // A loaded machine may take a while to bring jackd up: the bound is generous.
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            if (waitpid(m_jackd, &status, WNOHANG) == m_jackd) {
                m_jackd = 0;
                GTEST_SKIP() << "jackd exited at start (status " << status
                             << "): no JACK server can run in this environment";
            }
            jack_status_t jackStatus{};
            m_probe = jack_client_open(
                "ztr-test-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                &jackStatus, m_server.c_str());
            if (m_probe != nullptr) {
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        GTEST_SKIP() << "jackd did not answer within 30 s: no JACK server can run here";
    }

    void TearDown() override {
        if (m_probe != nullptr) {
            jack_client_close(m_probe);
        }
        if (m_jackd > 0) {
            kill(m_jackd, SIGTERM);
            waitpid(m_jackd, nullptr, 0);
        }
        jacktest::RemoveServerSemaphores(m_server);
    }

    OpenParams Params(Direction direction) const {
        OpenParams params;
        params.direction = direction;
        params.format = {2, kRate, 16};
        params.periodFrames = kPeriod;
        return params;
    }

    // Every port of the clients named `from`... to the port of the same number of `to`.
    void ConnectPorts(const char* fromPattern, const char* toPattern) {
        const char** from = jack_get_ports(m_probe, fromPattern, nullptr, JackPortIsOutput);
        const char** to = jack_get_ports(m_probe, toPattern, nullptr, JackPortIsInput);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        for (int p = 0; from[p] != nullptr && to[p] != nullptr; ++p) {
            EXPECT_EQ(jack_connect(m_probe, from[p], to[p]), 0) << from[p] << " -> " << to[p];
        }
        jack_free(from);
        jack_free(to);
    }

    std::string m_server;
    pid_t m_jackd = 0;
    jack_client_t* m_probe = nullptr;
};

TEST_F(JackDeviceTest, PlaysASecondOfASineThatAConnectedCaptureRecords) {
    std::size_t next = 0;
    std::string error;
    auto player = OpenDevice(
        "jack:" + m_server, Params(Direction::Playback),
        [&](std::uint8_t* data, std::size_t frames) {
            auto* s = reinterpret_cast<std::int16_t*>(data);
            for (std::size_t i = 0; i < frames; ++i, ++next) {
                s[2 * i] = Sine(next);
                s[2 * i + 1] = static_cast<std::int16_t>(-Sine(next));
            }
        },
        &error);
    ASSERT_NE(player, nullptr) << error;
    std::mutex lock;
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
    auto capture = OpenDevice(
        "jack:" + m_server, Params(Direction::Capture),
        [&](std::uint8_t* data, std::size_t frames) {
            const auto* s = reinterpret_cast<const std::int16_t*>(data);
            std::lock_guard<std::mutex> guard(lock);
            for (std::size_t i = 0; i < frames; ++i) {
                left.push_back(s[2 * i]);
                right.push_back(s[2 * i + 1]);
            }
        },
        &error);
    ASSERT_NE(capture, nullptr) << error;
    ASSERT_TRUE(capture->Start()) << capture->Error();
    ASSERT_TRUE(player->Start()) << player->Error();
    ConnectPorts("^zontara:out_", "^zontara-01:in_");
    for (int i = 0; i < 6000 && player->PeriodsDone() < kRate / kPeriod; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    player->Stop();
    capture->Stop();
    EXPECT_GE(player->PeriodsDone(), kRate / kPeriod) << "less than a second played";
    EXPECT_EQ(player->Error(), "");
    EXPECT_EQ(capture->Error(), "");

    // Some stretch of 0.1 s recorded is the sine played, sample for sample, on both channels (a
    // loaded machine may break the stream into several stretches, never change a sample).
    std::lock_guard<std::mutex> guard(lock);
    // Where in the sine three recorded samples first stand, looked up rather than searched: a
    // recording broken into many stretches on a loaded machine must not make the check quadratic.
    const auto key = [](std::int16_t a, std::int16_t b, std::int16_t c) {
        return (std::uint64_t{static_cast<std::uint16_t>(a)} << 32) |
               (std::uint64_t{static_cast<std::uint16_t>(b)} << 16) | static_cast<std::uint16_t>(c);
    };
    std::unordered_map<std::uint64_t, std::size_t> firstOf;
    for (std::size_t k = next; k-- > 0;) {
        firstOf[key(Sine(k), Sine(k + 1), Sine(k + 2))] = k;
    }
    const auto startOfSine = [&](std::size_t at) {
        const auto found = firstOf.find(key(left[at], left[at + 1], left[at + 2]));
        return found == firstOf.end() ? next : found->second;
    };
    std::size_t longest = 0;
    for (std::size_t at = 0; at + 3 < left.size();) {
        const std::size_t k = left[at] == 0 ? next : startOfSine(at);
        if (k == next) {
            ++at;
            continue;
        }
        std::size_t run = 0;
        while (at + run < left.size() && left[at + run] == Sine(k + run) &&
               right[at + run] == -Sine(k + run)) {
            ++run;
        }
        longest = std::max(longest, run);
        at += std::max<std::size_t>(run, 1);
    }
    EXPECT_GE(longest, kRate / 10) << "the sine never reached the capture client whole";
}

TEST_F(JackDeviceTest, RefusesAnotherRateThanTheServers) {
    OpenParams params = Params(Direction::Playback);
    params.format.rate = 44100;
    std::string error;
    EXPECT_EQ(OpenDevice(
                  "jack:" + m_server, params, [](std::uint8_t*, std::size_t) {}, &error),
              nullptr);
    EXPECT_EQ(error, "the JACK server \"" + m_server + "\" runs at 48000 Hz");
    EXPECT_EQ(OpenDevice(
                  "jack:ztr-no-such-server", params, [](std::uint8_t*, std::size_t) {}, &error),
              nullptr);
    EXPECT_EQ(error, "no JACK server \"ztr-no-such-server\" answers");
}

// The setting puts the JACK server in the list after the layer's own devices, in place of ALSA's
// PCMs.
TEST(AudioBackEndSetting, ListsTheJackServerInsteadOfAlsaWhenChosen) {
    const auto names = [] {
        std::vector<std::string> list;
        for (const auto& device : EnumerateDevices()) {
            list.push_back(device.name);
        }
        return list;
    };
    ASSERT_EQ(setenv(kBackEndSetting, "jack", 1), 0);
    EXPECT_TRUE(JackIsChosen());
    EXPECT_EQ(names(), (std::vector<std::string>{"null", "loopback", "jack"}));
    ASSERT_EQ(setenv(kBackEndSetting, "alsa", 1), 0);
    EXPECT_FALSE(JackIsChosen());
    for (const std::string& name : names()) {
        EXPECT_NE(name, "jack");
    }
    unsetenv(kBackEndSetting);
}

}  // namespace

TEST_F(JackDeviceTest, AServerThatGoesAwayEndsTheDeviceAndSaysSoOnce) {
    for (Direction direction : {Direction::Capture, Direction::Playback}) {
        SCOPED_TRACE(direction == Direction::Capture ? "capture" : "playback");
        if (m_jackd == 0) {
            SetUp();
            if (IsSkipped())
                return;
        }
        std::atomic<int> failures{0};
        OpenParams params = Params(direction);
        params.onFailure = [&failures] { failures.fetch_add(1); };
        std::string error;
        auto device = OpenDevice(
            "jack:" + m_server, params, [](std::uint8_t*, std::size_t) {}, &error);
        ASSERT_NE(device, nullptr) << error;
        ASSERT_TRUE(device->Start()) << device->Error();
        jack_client_close(m_probe);
        m_probe = nullptr;
        kill(m_jackd, SIGTERM);
        waitpid(m_jackd, nullptr, 0);
        m_jackd = 0;
        for (int i = 0; i < 6000 && failures.load() == 0; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        device->Stop();
        EXPECT_EQ(failures.load(), 1);
        EXPECT_EQ(device->Error(), "the JACK server has gone away");
    }
}
