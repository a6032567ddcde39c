// ASIOOutput through the JACK driver against a JACK server of the test's own (the dummy back-end,
// named after the test process): a JACK client of the test records the block's output ports, and
// what it hears is the block's buffers, sample for sample, in the order they were written.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "asio_clsids.h"
#include "asio_test_support.h"
#include "zontara/datatypes/sound.h"

extern char** environ;

namespace {

using gentest::GenericHost;
using namespace std::chrono_literals;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr DWORD kPeriod = 256;
constexpr DWORD kRate = 44100;

// Buffer k, channel c, sample i: a value no other sample has, exact in a float and in 32 bits.
float Value(int k, DWORD c, DWORD i) {
    return static_cast<float>((k * 2 + static_cast<int>(c)) * kPeriod + i + 1) / (1 << 20);
}

// The server, started for the test with a name of its own, and a recording client on it.
class JackServer {
public:
    JackServer() : m_name("ztr-asio-" + std::to_string(getpid())) {
        setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
        setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        const std::string rate = std::to_string(kRate);
        const std::string period = std::to_string(kPeriod);
        std::vector<const char*> argv = {"jackd", "-n",           m_name.c_str(), "-r",
                                         "-d",    "dummy",        "-r",           rate.c_str(),
                                         "-p",    period.c_str(), nullptr};
        if (posix_spawnp(&m_pid, "jackd", nullptr, nullptr, const_cast<char**>(argv.data()),
                         environ) != 0) {
            m_pid = -1;
            return;
        }
        for (int attempt = 0; attempt < 50 && m_recorder == nullptr; ++attempt) {
            std::this_thread::sleep_for(100ms);
            m_recorder = jack_client_open("recorder", JackNoStartServer, nullptr);
        }
    }
    ~JackServer() {
        if (m_recorder != nullptr) {
            jack_deactivate(m_recorder);
            jack_client_close(m_recorder);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    jack_client_t* recorder() const { return m_recorder; }

private:
    std::string m_name;
    pid_t m_pid = -1;
    jack_client_t* m_recorder = nullptr;
};

// Records its two input ports, one period after the other.
struct Recording {
    std::mutex lock;
    std::vector<float> channels[2];
    jack_port_t* ports[2] = {};

    static int Process(jack_nframes_t frames, void* self) {
        auto* r = static_cast<Recording*>(self);
        std::lock_guard<std::mutex> guard(r->lock);
        for (int c = 0; c < 2; ++c) {
            const auto* in = static_cast<const float*>(jack_port_get_buffer(r->ports[c], frames));
            r->channels[c].insert(r->channels[c].end(), in, in + frames);
        }
        return 0;
    }
};

TEST(AsioJackTest, TheOutputBlockPlaysItsBuffersThroughTheJackServer) {
    JackServer server;
    if (server.recorder() == nullptr) {
        GTEST_SKIP() << "jackd -d dummy could not be started here, so there is no JACK server to "
                        "play to";
    }
    Recording recording;
    for (int c = 0; c < 2; ++c) {
        recording.ports[c] = jack_port_register(server.recorder(), c == 0 ? "in_1" : "in_2",
                                                JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        ASSERT_NE(recording.ports[c], nullptr);
    }
    jack_set_process_callback(server.recorder(), &Recording::Process, &recording);
    ASSERT_EQ(jack_activate(server.recorder()), 0);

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

    // Each recorded period is silence or one whole written buffer on both channels; the buffers
    // come in the order written (a burst may drop waiting ones, never reorder them).
    std::lock_guard<std::mutex> guard(recording.lock);
    std::vector<int> heard;
    for (std::size_t start = 0; start + kPeriod <= recording.channels[0].size(); start += kPeriod) {
        const float first = recording.channels[0][start];
        if (first == 0.0f) {
            continue;
        }
        const int k = static_cast<int>(first * (1 << 20) - 1) / static_cast<int>(2 * kPeriod);
        for (DWORD c = 0; c < 2; ++c) {
            for (DWORD i = 0; i < kPeriod; ++i) {
                ASSERT_EQ(recording.channels[c][start + i], Value(k, c, i))
                    << "buffer " << k << " channel " << c << " sample " << i;
            }
        }
        heard.push_back(k);
    }
    EXPECT_GE(heard.size(), kBuffers / 2u);
    for (std::size_t n = 1; n < heard.size(); ++n) {
        EXPECT_GT(heard[n], heard[n - 1]);
    }
}

}  // namespace
