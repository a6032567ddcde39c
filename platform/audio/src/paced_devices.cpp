#include "paced_devices.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace ztr::audio {

namespace {

// What a loopback pair's playback side has played and its capture side not yet taken. Bounded,
// so that a pair whose capture side is not running does not grow without end: the oldest bytes
// go first.
class LoopbackPair {
public:
    void Put(const std::uint8_t* data, std::size_t size) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bytes.insert(m_bytes.end(), data, data + size);
        if (m_bytes.size() > kMostBytes) {
            m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                 m_bytes.size() - kMostBytes));
        }
    }
    // Whole bytes taken; the rest of data is left for the caller to fill with silence.
    std::size_t Take(std::uint8_t* data, std::size_t size) {
        std::lock_guard<std::mutex> lock(m_lock);
        const std::size_t n = std::min(size, m_bytes.size());
        std::copy_n(m_bytes.begin(), n, data);
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
    std::size_t Pending() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_bytes.size();
    }

private:
    static constexpr std::size_t kMostBytes = 16u << 20;
    std::mutex m_lock;
    std::deque<std::uint8_t> m_bytes;
};

LoopbackPair& PairNamed(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<LoopbackPair>> pairs;
    std::lock_guard<std::mutex> guard(lock);
    auto& pair = pairs[name];
    if (!pair) {
        pair = std::make_unique<LoopbackPair>();
    }
    return *pair;
}

void FillSilence(std::uint8_t* data, std::size_t size, unsigned bitsPerSample) {
    std::memset(data, bitsPerSample == 8 ? 0x80 : 0, size);
}

class PacedDevice : public ThreadedDevice {
public:
    PacedDevice(LoopbackPair* pair, const OpenParams& params, PeriodCallback callback)
        : ThreadedDevice(params, std::move(callback)),
          m_pair(pair),
          m_periodBytes(params.periodFrames * params.format.BytesPerFrame()),
          m_pace(PeriodOf(params), 0, PeriodClock::Pace::SteppedInTests) {}
    ~PacedDevice() override { Stop(); }

protected:
    bool Prepare() override {
        m_pace.Begin();
        return true;
    }
    void Interrupt() override { m_pace.Interrupt(); }
    // A capture period is complete when its last frame has arrived: one period after it began.
    bool CapturePeriod(std::uint8_t* data) override {
        WaitForPeriod();
        const std::size_t got = m_pair != nullptr ? m_pair->Take(data, m_periodBytes) : 0;
        FillSilence(data + got, m_periodBytes - got, Params().format.bitsPerSample);
        return true;
    }
    bool PlayPeriod(const std::uint8_t* data) override {
        if (m_pair != nullptr) {
            m_pair->Put(data, m_periodBytes);
        }
        WaitForPeriod();
        return true;
    }

private:
    // Absolute deadlines, so that the pace does not drift with the call-back's own time.
    void WaitForPeriod() { m_pace.PeriodDone(); }

    LoopbackPair* m_pair;
    std::size_t m_periodBytes;
    PeriodClock m_pace;
};

}  // namespace

std::unique_ptr<Device> OpenPacedDevice(const std::string& pair, const OpenParams& params,
                                        PeriodCallback callback) {
    LoopbackPair* loop = pair.empty() ? nullptr : &PairNamed(pair);
    return std::make_unique<PacedDevice>(loop, params, std::move(callback));
}

std::size_t LoopbackPendingBytes(const std::string& pair) {
    return PairNamed(pair).Pending();
}

}  // namespace ztr::audio
