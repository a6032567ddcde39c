// The JACK driver: a client of the running JACK (or PipeWire-JACK) server, never one it starts.
// The server chosen is the one JACK_DEFAULT_SERVER names, else the default. Its ports carry
// floats; towards the host the driver shows 32-bit integer samples, double-buffered: each process
// cycle converts the inputs into one half, calls the host with it, and sends that half's outputs
// to the server, so the host sees the server's period as its buffer size. The conversions are the
// host's own 32-bit ones, so a float below full scale crosses the driver unchanged. A server that
// goes away is told to the host as a reset request carrying the reason, since no buffer switch
// will come again.
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "asio_driver.h"
#include "int32_sample_code.h"
#include "platform/module.h"

namespace ztr::asio {

namespace {

// libjack's initialisers allocate what its finalisers never free: once this plug-in has brought
// it in, it stays, as it does with the audio layer, so a plug-in loaded and unloaded leaks nothing.
[[maybe_unused]] const bool kJackKept =
    ztr::KeepLoaded(reinterpret_cast<const void*>(&jack_client_open));

class JackDriver : public AsioDriver {
public:
    explicit JackDriver(HKEY key)
        : m_inputs(static_cast<LONG>(DriverSetting(key, "inputs", 2))),
          m_outputs(static_cast<LONG>(DriverSetting(key, "outputs", 2))) {}

    ~JackDriver() override {
        if (m_client != nullptr) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }

    bool Init(void* /*sysRef*/, std::string* errorText) override {
        jack_status_t status{};
        m_client = jack_client_open("Zontara", JackNoStartServer, &status);
        if (m_client == nullptr) {
            *errorText = "No JACK server is running";
            return false;
        }
        for (LONG c = 0; c < m_inputs + m_outputs; ++c) {
            const bool input = c < m_inputs;
            const std::string name =
                (input ? "in_" : "out_") + std::to_string(input ? c + 1 : c - m_inputs + 1);
            jack_port_t* port = jack_port_register(m_client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                                   input ? JackPortIsInput : JackPortIsOutput, 0);
            if (port == nullptr) {
                *errorText = "Cannot register the JACK port " + name;
                return false;
            }
            m_ports.push_back(port);
        }
        jack_set_process_callback(m_client, &JackDriver::Process, this);
        jack_on_info_shutdown(m_client, &JackDriver::OnShutdown, this);
        return true;
    }

    ASIOError GetChannels(LONG* inputs, LONG* outputs) override {
        *inputs = m_inputs;
        *outputs = m_outputs;
        return ASE_OK;
    }

    ASIOError GetBufferSize(LONG* minimum, LONG* maximum, LONG* preferred,
                            LONG* granularity) override {
        *minimum = *maximum = *preferred = static_cast<LONG>(jack_get_buffer_size(m_client));
        *granularity = 0;
        return ASE_OK;
    }

    // The server's rate is the only one.
    ASIOError SetSampleRate(double rate) override {
        return rate == static_cast<double>(jack_get_sample_rate(m_client)) ? ASE_OK : ASE_NoClock;
    }

    ASIOError CreateBuffers(ASIOBufferInfo* infos, LONG channels, LONG bufferSize,
                            const ASIOCallbacks* callbacks) override {
        if (callbacks == nullptr ||
            bufferSize != static_cast<LONG>(jack_get_buffer_size(m_client))) {
            return ASE_InvalidMode;
        }
        m_bufferSize = bufferSize;
        m_channels.assign(static_cast<std::size_t>(channels), Channel{});
        for (LONG c = 0; c < channels; ++c) {
            Channel& channel = m_channels[static_cast<std::size_t>(c)];
            const ASIOBufferInfo& info = infos[c];
            const LONG count = info.isInput != 0 ? m_inputs : m_outputs;
            if (info.channelNum < 0 || info.channelNum >= count) {
                m_channels.clear();
                return ASE_InvalidParameter;
            }
            channel.port = m_ports[static_cast<std::size_t>(
                info.isInput != 0 ? info.channelNum : m_inputs + info.channelNum)];
            channel.input = info.isInput != 0;
            for (auto& half : channel.halves) {
                half.assign(static_cast<std::size_t>(bufferSize), 0);
            }
            infos[c].buffers[0] = channel.halves[0].data();
            infos[c].buffers[1] = channel.halves[1].data();
        }
        m_callbacks = *callbacks;
        m_message.store(callbacks->asioMessage, std::memory_order_release);
        return ASE_OK;
    }

    ASIOError GetChannelInfo(ASIOChannelInfo* info) override {
        const LONG count = info->isInput != 0 ? m_inputs : m_outputs;
        if (info->channel < 0 || info->channel >= count) {
            return ASE_InvalidParameter;
        }
        info->isActive = 1;
        info->channelGroup = 0;
        info->type = ASIOSTInt32LSB;
        std::snprintf(info->name, sizeof info->name, "%s",
                      jack_port_short_name(m_ports[static_cast<std::size_t>(
                          info->isInput != 0 ? info->channel : m_inputs + info->channel)]));
        return ASE_OK;
    }

    ASIOError Start() override {
        if (m_channels.empty() || jack_activate(m_client) != 0) {
            return ASE_HWMalfunction;
        }
        m_running = true;
        ConnectToPhysicalPorts();
        return ASE_OK;
    }

    ASIOError Stop() override {
        m_running = false;
        return jack_deactivate(m_client) == 0 ? ASE_OK : ASE_HWMalfunction;
    }

    ASIOError GetSamplePosition(ULONGLONG* samplePosition, ULONGLONG* systemTime) override {
        *samplePosition = m_position.load();
        *systemTime = static_cast<ULONGLONG>(jack_get_time());
        return ASE_OK;
    }

    ASIOError DisposeBuffers() override {
        m_message.store(nullptr, std::memory_order_release);
        if (m_running) {
            Stop();
        }
        m_channels.clear();
        return ASE_OK;
    }

private:
    struct Channel {
        jack_port_t* port = nullptr;
        bool input = false;
        std::vector<std::int32_t> halves[2];
    };

    static int Process(jack_nframes_t frames, void* self) {
        static_cast<JackDriver*>(self)->Cycle(frames);
        return 0;
    }

    // On a thread of libjack, once the server has closed the client's connection: the process
    // call-back is never called again.
    static void OnShutdown(jack_status_t /*code*/, const char* /*reason*/, void* self) {
        auto* driver = static_cast<JackDriver*>(self);
        if (auto* message = driver->m_message.load(std::memory_order_acquire)) {
            message(kAsioResetRequest, 0, const_cast<char*>(kServerGone), nullptr);
        }
    }

    // On the server's thread.
    void Cycle(jack_nframes_t frames) {
        const auto count =
            static_cast<std::size_t>(std::min<LONG>(static_cast<LONG>(frames), m_bufferSize));
        for (Channel& channel : m_channels) {
            if (channel.input) {
                const auto* source =
                    static_cast<const float*>(jack_port_get_buffer(channel.port, frames));
                m_conversions.fromFloat(source, channel.halves[m_index].data(), count);
            }
        }
        m_callbacks.bufferSwitch(m_index, 1);
        for (Channel& channel : m_channels) {
            if (!channel.input) {
                auto* target = static_cast<float*>(jack_port_get_buffer(channel.port, frames));
                m_conversions.toFloat(channel.halves[m_index].data(), target, count);
                std::fill(target + count, target + frames, 0.0f);
            }
        }
        m_position += frames;
        m_index = 1 - m_index;
    }

    // So that a user hears the outputs and the inputs hear the capture ports at once; connections
    // the server refuses are left to the user's patchbay.
    void ConnectToPhysicalPorts() {
        for (const bool input : {true, false}) {
            const char** physical =
                jack_get_ports(m_client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                               JackPortIsPhysical | (input ? JackPortIsOutput : JackPortIsInput));
            if (physical == nullptr) {
                continue;
            }
            const LONG count = input ? m_inputs : m_outputs;
            for (LONG c = 0; c < count && physical[c] != nullptr; ++c) {
                const char* own =
                    jack_port_name(m_ports[static_cast<std::size_t>(input ? c : m_inputs + c)]);
                if (input) {
                    jack_connect(m_client, physical[c], own);
                } else {
                    jack_connect(m_client, own, physical[c]);
                }
            }
            jack_free(physical);
        }
    }

    static constexpr const char* kServerGone = "the JACK server has gone away";

    const LONG m_inputs;
    const LONG m_outputs;
    const Int32SampleCode& m_conversions = FastestInt32SampleCode();
    jack_client_t* m_client = nullptr;
    std::vector<jack_port_t*> m_ports;
    std::vector<Channel> m_channels;
    ASIOCallbacks m_callbacks{};
    // The host's message call-back while buffers exist: the shutdown call-back may come at any
    // time on libjack's thread.
    std::atomic<LONG (*)(LONG, LONG, void*, double*)> m_message{nullptr};
    LONG m_bufferSize = 0;
    int m_index = 0;
    std::atomic<ULONGLONG> m_position{0};
    bool m_running = false;
};

}  // namespace

std::unique_ptr<AsioDriver> MakeJackDriver(HKEY key) {
    return std::make_unique<JackDriver>(key);
}

}  // namespace ztr::asio
