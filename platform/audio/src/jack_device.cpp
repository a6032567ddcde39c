#include "jack_device.h"

#include <jack/jack.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <future>
#include <memory>
#include <thread>

namespace ztr::audio {

namespace {

// JACK carries floats in [-1, 1]; the layer's frames are 8- or 16-bit PCM.
float ToFloat(const std::uint8_t* sample, unsigned bits) {
    if (bits == 8) {
        return (static_cast<float>(*sample) - 128.0f) / 128.0f;
    }
    const auto value = static_cast<std::int16_t>(sample[0] | (sample[1] << 8));
    return static_cast<float>(value) / 32768.0f;
}

void FromFloat(float value, std::uint8_t* sample, unsigned bits) {
    const float scale = bits == 8 ? 128.0f : 32768.0f;
    const long top = bits == 8 ? 127 : 32767;
    const long scaled = std::clamp(std::lround(value * scale), -top - 1, top);
    if (bits == 8) {
        *sample = static_cast<std::uint8_t>(scaled + 128);
    } else {
        const auto bitsOf = static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));
        sample[0] = static_cast<std::uint8_t>(bitsOf & 0xFF);
        sample[1] = static_cast<std::uint8_t>(bitsOf >> 8);
    }
}

// The device thread and JACK's process thread share a ring of interleaved float frames: for
// playback the device thread writes periods ahead and the process thread takes what each JACK
// cycle needs (silence when the ring runs dry); for capture the other way round (a cycle with no
// room is lost). Each cycle posts the semaphore the device thread waits on.
class JackDevice : public ThreadedDevice {
public:
    JackDevice(jack_client_t* client, const OpenParams& params, PeriodCallback callback)
        : ThreadedDevice(params, std::move(callback)),
          m_client(client),
          m_channels(params.format.channels),
          m_periodFloats(static_cast<std::size_t>(params.periodFrames) * m_channels),
          m_period(m_periodFloats) {
        sem_init(&m_cycle, 0, 0);
        m_ring = jack_ringbuffer_create(m_periodFloats * params.ringPeriods * sizeof(float) + 1);
        m_cycleFrames.resize(static_cast<std::size_t>(kMostCycleFrames) * m_channels);
    }
    ~JackDevice() override {
        Stop();
        if (m_lost) {
            CloseAfterServerLoss(m_client);
        } else {
            jack_client_close(m_client);
        }
        jack_ringbuffer_free(m_ring);
        sem_destroy(&m_cycle);
    }

    // Ports "in_1".., or "out_1".., one per channel, and the call-backs; false with *error set.
    bool Register(std::string* error) {
        const bool capture = Params().direction == Direction::Capture;
        for (unsigned c = 0; c < m_channels; ++c) {
            const std::string name = (capture ? "in_" : "out_") + std::to_string(c + 1);
            jack_port_t* port = jack_port_register(m_client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                                   capture ? JackPortIsInput : JackPortIsOutput, 0);
            if (port == nullptr) {
                *error = "the JACK server refused port \"" + name + "\"";
                return false;
            }
            m_ports.push_back(port);
        }
        jack_set_process_callback(m_client, &JackDevice::OnCycle, this);
        jack_on_shutdown(m_client, &JackDevice::OnShutdown, this);
        return true;
    }

protected:
    bool Prepare() override {
        jack_ringbuffer_reset(m_ring);
        if (jack_activate(m_client) != 0) {
            SetError("the JACK server refused to run the client");
            return false;
        }
        ConnectToPhysicalPorts();
        return true;
    }
    void Release() override {
        if (!m_lost) {
            jack_deactivate(m_client);
        }
    }

    bool CapturePeriod(std::uint8_t* data) override {
        const std::size_t bytes = m_periodFloats * sizeof(float);
        if (!WaitUntil([&] { return jack_ringbuffer_read_space(m_ring) >= bytes; })) {
            return !m_lost;
        }
        jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(m_period.data()), bytes);
        const unsigned bits = Params().format.bitsPerSample;
        for (std::size_t i = 0; i < m_periodFloats; ++i) {
            FromFloat(m_period[i], data + i * (bits / 8), bits);
        }
        return true;
    }

    bool PlayPeriod(const std::uint8_t* data) override {
        const unsigned bits = Params().format.bitsPerSample;
        for (std::size_t i = 0; i < m_periodFloats; ++i) {
            m_period[i] = ToFloat(data + i * (bits / 8), bits);
        }
        const std::size_t bytes = m_periodFloats * sizeof(float);
        if (!WaitUntil([&] { return jack_ringbuffer_write_space(m_ring) >= bytes; })) {
            return !m_lost;
        }
        jack_ringbuffer_write(m_ring, reinterpret_cast<const char*>(m_period.data()), bytes);
        return true;
    }

private:
    static constexpr jack_nframes_t kMostCycleFrames = 8192;

    // False when the device stops or the server went away first.
    template <class Ready>
    bool WaitUntil(Ready ready) {
        while (!ready()) {
            if (Stopping() || m_lost) {
                if (m_lost) {
                    SetError("the JACK server has gone away");
                }
                return false;
            }
            timespec until{};
            clock_gettime(CLOCK_REALTIME, &until);
            until.tv_nsec += 20'000'000;
            if (until.tv_nsec >= 1'000'000'000) {
                until.tv_nsec -= 1'000'000'000;
                ++until.tv_sec;
            }
            sem_timedwait(&m_cycle, &until);
        }
        return true;
    }

    // Playback reaches the speakers, capture the inputs, where the server has them; a server
    // without physical ports (or one whose ports are taken) still runs the client.
    void ConnectToPhysicalPorts() {
        const bool capture = Params().direction == Direction::Capture;
        const char** physical =
            jack_get_ports(m_client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                           JackPortIsPhysical | (capture ? JackPortIsOutput : JackPortIsInput));
        if (physical == nullptr) {
            return;
        }
        for (std::size_t c = 0; c < m_ports.size() && physical[c] != nullptr; ++c) {
            const char* own = jack_port_name(m_ports[c]);
            if (capture) {
                jack_connect(m_client, physical[c], own);
            } else {
                jack_connect(m_client, own, physical[c]);
            }
        }
        jack_free(physical);
    }

    static int OnCycle(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<JackDevice*>(arg);
        for (jack_nframes_t done = 0; done < frames;) {
            const jack_nframes_t n = std::min(frames - done, kMostCycleFrames);
            self->Cycle(frames, done, n);
            done += n;
        }
        sem_post(&self->m_cycle);
        return 0;
    }

    // Frames offset to offset + frames of a cycle of `total` frames.
    void Cycle(jack_nframes_t total, jack_nframes_t offset, jack_nframes_t frames) {
        const std::size_t floats = static_cast<std::size_t>(frames) * m_channels;
        const std::size_t bytes = floats * sizeof(float);
        char* scratch = reinterpret_cast<char*>(m_cycleFrames.data());
        if (Params().direction == Direction::Capture) {
            for (unsigned c = 0; c < m_channels; ++c) {
                const auto* in =
                    static_cast<const float*>(jack_port_get_buffer(m_ports[c], total)) + offset;
                for (jack_nframes_t i = 0; i < frames; ++i) {
                    m_cycleFrames[i * m_channels + c] = in[i];
                }
            }
            if (jack_ringbuffer_write_space(m_ring) >= bytes) {
                jack_ringbuffer_write(m_ring, scratch, bytes);
            }
            return;
        }
        const std::size_t got = jack_ringbuffer_read(m_ring, scratch, bytes) / sizeof(float);
        std::fill(m_cycleFrames.begin() + static_cast<std::ptrdiff_t>(got),
                  m_cycleFrames.begin() + static_cast<std::ptrdiff_t>(floats), 0.0f);
        for (unsigned c = 0; c < m_channels; ++c) {
            auto* out = static_cast<float*>(jack_port_get_buffer(m_ports[c], total)) + offset;
            for (jack_nframes_t i = 0; i < frames; ++i) {
                out[i] = m_cycleFrames[i * m_channels + c];
            }
        }
    }

    // The device may be destroyed as soon as it sees m_lost: that is the last thing touched.
    static void OnShutdown(void* arg) {
        auto* self = static_cast<JackDevice*>(arg);
        sem_post(&self->m_cycle);
        self->m_lost = true;
    }

    // Once the server has gone away, libjack's client close can wait for ever on a lock that its
    // ended notification thread held. It runs on a thread of its own; one that has not ended
    // after a few seconds is left behind with its client rather than hang the program.
    static void CloseAfterServerLoss(jack_client_t* client) {
        auto closed = std::make_shared<std::promise<void>>();
        std::future<void> done = closed->get_future();
        std::thread([client, closed] {
            jack_client_close(client);
            closed->set_value();
        }).detach();
        done.wait_for(std::chrono::seconds(3));
    }

    jack_client_t* m_client;
    unsigned m_channels;
    std::size_t m_periodFloats;
    std::vector<float> m_period;       // device thread
    std::vector<float> m_cycleFrames;  // process thread
    std::vector<jack_port_t*> m_ports;
    jack_ringbuffer_t* m_ring = nullptr;
    sem_t m_cycle{};
    std::atomic<bool> m_lost{false};
};

}  // namespace

std::unique_ptr<Device> OpenJackDevice(const std::string& server, const OpenParams& params,
                                       PeriodCallback callback, std::string* error) {
    const std::string shown = server.empty() ? "default" : server;
    jack_status_t status{};
    jack_options_t options = JackNoStartServer;
    if (!server.empty()) {
        options = static_cast<jack_options_t>(options | JackServerName);
    }
    jack_client_t* client = server.empty()
                                ? jack_client_open("zontara", options, &status)
                                : jack_client_open("zontara", options, &status, server.c_str());
    if (client == nullptr) {
        *error = "no JACK server \"" + shown + "\" answers";
        return nullptr;
    }
    const jack_nframes_t rate = jack_get_sample_rate(client);
    if (rate != params.format.rate) {
        *error = "the JACK server \"" + shown + "\" runs at " + std::to_string(rate) + " Hz";
        jack_client_close(client);
        return nullptr;
    }
    auto device = std::make_unique<JackDevice>(client, params, std::move(callback));
    if (!device->Register(error)) {
        return nullptr;
    }
    return device;
}

void AppendJackDevices(std::vector<DeviceInfo>& devices) {
    devices.push_back({"jack", "JACK server (its physical ports)", true, true});
}

}  // namespace ztr::audio
