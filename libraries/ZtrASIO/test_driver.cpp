#include "test_driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace ztr::asio {

namespace {

class TestDriver;
std::atomic<TestDriver*> g_withBuffers{nullptr};

class TestDriver : public AsioDriver {
public:
    explicit TestDriver(HKEY key)
        : m_inputs(static_cast<LONG>(DriverSetting(key, "inputs", 2))),
          m_outputs(static_cast<LONG>(DriverSetting(key, "outputs", 2))),
          m_bufferSize(static_cast<LONG>(DriverSetting(key, "bufferSize", 256))),
          m_inputType(
              static_cast<ASIOSampleType>(DriverSetting(key, "sampleType", ASIOSTInt32LSB))),
          m_outputType(static_cast<ASIOSampleType>(
              DriverSetting(key, "outputSampleType", static_cast<DWORD>(m_inputType)))),
          m_paced(DriverSetting(key, "paced", 1) != 0) {}

    ~TestDriver() override {
        Stop();
        DisposeBuffers();
    }

    bool Init(void* /*sysRef*/, std::string* /*errorText*/) override { return true; }

    ASIOError GetChannels(LONG* inputs, LONG* outputs) override {
        *inputs = m_inputs;
        *outputs = m_outputs;
        return ASE_OK;
    }

    ASIOError GetBufferSize(LONG* minimum, LONG* maximum, LONG* preferred,
                            LONG* granularity) override {
        *minimum = *maximum = *preferred = m_bufferSize;
        *granularity = 0;
        return ASE_OK;
    }

    ASIOError SetSampleRate(double rate) override {
        if (rate < 100.0 || rate > 200000.0) {
            return ASE_NoClock;
        }
        m_rate = rate;
        return ASE_OK;
    }

    ASIOError CreateBuffers(ASIOBufferInfo* infos, LONG channels, LONG bufferSize,
                            const ASIOCallbacks* callbacks) override {
        if (bufferSize != m_bufferSize || callbacks == nullptr) {
            return ASE_InvalidMode;
        }
        m_channels.clear();
        for (LONG c = 0; c < channels; ++c) {
            ASIOBufferInfo& info = infos[c];
            const LONG count = info.isInput != 0 ? m_inputs : m_outputs;
            if (info.channelNum < 0 || info.channelNum >= count) {
                m_channels.clear();
                return ASE_InvalidParameter;
            }
            Channel channel;
            channel.input = info.isInput != 0;
            channel.number = info.channelNum;
            const auto bytes = static_cast<std::size_t>(
                SampleSizeOf(channel.input ? m_inputType : m_outputType) * bufferSize);
            channel.halves[0].assign(bytes, 0);
            channel.halves[1].assign(bytes, 0);
            m_channels.push_back(std::move(channel));
        }
        for (LONG c = 0; c < channels; ++c) {
            infos[c].buffers[0] = m_channels[static_cast<std::size_t>(c)].halves[0].data();
            infos[c].buffers[1] = m_channels[static_cast<std::size_t>(c)].halves[1].data();
        }
        m_callbacks = *callbacks;
        m_index = 0;
        g_withBuffers = this;
        return ASE_OK;
    }

    ASIOError GetChannelInfo(ASIOChannelInfo* info) override {
        const LONG count = info->isInput != 0 ? m_inputs : m_outputs;
        if (info->channel < 0 || info->channel >= count) {
            return ASE_InvalidParameter;
        }
        info->isActive = 1;
        info->channelGroup = 0;
        info->type = info->isInput != 0 ? m_inputType : m_outputType;
        std::snprintf(info->name, sizeof info->name, "%s %d", info->isInput != 0 ? "in" : "out",
                      static_cast<int>(info->channel + 1));
        return ASE_OK;
    }

    ASIOError Start() override {
        if (!m_paced || m_thread.joinable()) {
            return ASE_OK;
        }
        m_stopping = false;
        m_thread = std::thread([this] { Pace(); });
        return ASE_OK;
    }

    ASIOError Stop() override {
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_stopping = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
        return ASE_OK;
    }

    ASIOError GetSamplePosition(ULONGLONG* samplePosition, ULONGLONG* systemTime) override {
        *samplePosition = m_position;
        *systemTime = 0;
        return ASE_OK;
    }

    ASIOError DisposeBuffers() override {
        TestDriver* self = this;
        g_withBuffers.compare_exchange_strong(self, nullptr);
        m_channels.clear();
        return ASE_OK;
    }

    void Step() {
        const int half = m_index;
        for (Channel& in : m_channels) {
            if (!in.input) {
                continue;
            }
            std::vector<BYTE>& target = in.halves[half];
            std::memset(target.data(), 0, target.size());
            for (const Channel& out : m_channels) {
                if (!out.input && out.number == in.number) {
                    const std::vector<BYTE>& source = out.halves[1 - half];
                    std::memcpy(target.data(), source.data(),
                                std::min(target.size(), source.size()));
                }
            }
        }
        m_callbacks.bufferSwitch(half, 1);
        m_position += static_cast<ULONGLONG>(m_bufferSize);
        m_index = 1 - half;
    }

    void* Half(bool input, int number, int half) {
        for (Channel& channel : m_channels) {
            if (channel.input == input && channel.number == number) {
                return channel.halves[half & 1].data();
            }
        }
        return nullptr;
    }

private:
    struct Channel {
        bool input = false;
        LONG number = 0;
        std::vector<BYTE> halves[2];
    };

    void Pace() {
        const auto period = std::chrono::duration<double>(m_bufferSize / m_rate);
        auto next = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_stopping) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            if (m_wake.wait_until(lock, next, [this] { return m_stopping; })) {
                break;
            }
            lock.unlock();
            Step();
            lock.lock();
        }
    }

    const LONG m_inputs;
    const LONG m_outputs;
    const LONG m_bufferSize;
    const ASIOSampleType m_inputType;
    const ASIOSampleType m_outputType;
    const bool m_paced;
    double m_rate = 44100.0;
    std::vector<Channel> m_channels;
    ASIOCallbacks m_callbacks{};
    int m_index = 0;
    ULONGLONG m_position = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

}  // namespace

std::unique_ptr<AsioDriver> MakeTestDriver(HKEY key) {
    return std::make_unique<TestDriver>(key);
}

bool StepTestDriver() {
    TestDriver* driver = g_withBuffers.load();
    if (driver == nullptr) {
        return false;
    }
    driver->Step();
    return true;
}

void* TestDriverHalf(bool input, int channel, int half) {
    TestDriver* driver = g_withBuffers.load();
    return driver != nullptr ? driver->Half(input, channel, half) : nullptr;
}

}  // namespace ztr::asio
