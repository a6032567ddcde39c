#include "device_thread.h"

#include <pthread.h>
#include <sched.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace ztr::audio {

PeriodClock::Clock::duration PeriodOf(const OpenParams& params) {
    return std::chrono::duration_cast<PeriodClock::Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(params.periodFrames) / params.format.rate));
}

ThreadedDevice::ThreadedDevice(const OpenParams& params, PeriodCallback callback)
    : m_params(params),
      m_callback(std::move(callback)),
      m_clock(PeriodOf(params), params.ringPeriods) {}

ThreadedDevice::~ThreadedDevice() {
    // A derived device stops itself first (its Release needs its own members); this is the
    // safety net for one that did not get as far as starting.
    if (m_thread.joinable()) {
        m_stopping = true;
        m_thread.join();
    }
}

bool ThreadedDevice::Start() {
    if (m_started) {
        return true;
    }
    if (!Prepare()) {
        return false;
    }
    m_stopping = false;
    m_clock.Begin();
    m_thread = std::thread([this] { Run(); });
    m_started = true;
    return true;
}

void ThreadedDevice::Stop() {
    if (!m_started) {
        return;
    }
    m_stopping = true;
    m_clock.Interrupt();
    Interrupt();
    m_thread.join();
    m_started = false;
    Release();
}

std::string ThreadedDevice::Error() const {
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_error;
}

void ThreadedDevice::SetError(std::string text) {
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_error = std::move(text);
}

void ThreadedDevice::Run() {
    RaiseDeviceThreadPriority();
    std::vector<std::uint8_t> period(m_params.periodFrames * m_params.format.BytesPerFrame());
    const bool capture = m_params.direction == Direction::Capture;
    while (!Stopping()) {
        if (capture) {
            if (!CapturePeriod(period.data())) {
                break;
            }
            m_callback(period.data(), m_params.periodFrames);
        } else {
            m_callback(period.data(), m_params.periodFrames);
            if (!PlayPeriod(period.data())) {
                break;
            }
        }
        m_periods.fetch_add(1);
        m_clock.PeriodDone();
    }
    // The loop ended without a Stop: the device gave out, and whoever uses it must hear of it
    // rather than wait for periods that never come.
    if (!Stopping() && m_params.onFailure) {
        m_params.onFailure();
    }
}

void RaiseDeviceThreadPriority() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    const int result = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    if (result != 0) {
        static std::once_flag told;
        std::call_once(told, [result] {
            std::fprintf(stderr,
                         "Audio device threads run at normal priority: real-time scheduling is "
                         "not allowed here (%s)\n",
                         std::strerror(result));
        });
    }
}

std::string CheckParams(const OpenParams& params) {
    const PcmFormat& f = params.format;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
        return "only 8- and 16-bit samples are supported";
    }
    if (f.channels == 0 || f.channels > 32) {
        return "the number of channels must be between 1 and 32";
    }
    if (f.rate < 100 || f.rate > 384000) {
        return "the sampling rate must be between 100 and 384000 Hz";
    }
    if (params.periodFrames == 0 || params.periodFrames > f.rate * 10) {
        return "the period must be between 1 frame and 10 seconds";
    }
    if (params.ringPeriods < 2 || params.ringPeriods > 64) {
        return "the device must buffer between 2 and 64 periods";
    }
    return {};
}

}  // namespace ztr::audio
