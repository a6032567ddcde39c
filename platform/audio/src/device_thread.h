// What every back-end's device shares: the parameters, the call-back, the thread that runs one
// period at a time and the start/stop bookkeeping. A back-end supplies the period step.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "period_clock.h"
#include "platform/audio/audio_device.h"

namespace ztr::audio {

class ThreadedDevice : public Device {
public:
    ThreadedDevice(const OpenParams& params, PeriodCallback callback);
    ~ThreadedDevice() override;

    bool Start() override;
    void Stop() override;
    bool IsStarted() const override { return m_started; }
    const OpenParams& Params() const override { return m_params; }
    std::uint64_t PeriodsDone() const override { return m_periods.load(); }
    std::string Error() const override;

protected:
    // On the caller's thread before the device thread starts / after it ended.
    virtual bool Prepare() { return true; }
    virtual void Release() {}
    // On the caller's thread when Stop begins: a back-end that waits on its own ends the wait.
    virtual void Interrupt() {}
    // One period on the device thread: for capture fill `data` then the call-back runs; for
    // playback the call-back has filled it. False ends the thread (SetError says why).
    virtual bool CapturePeriod(std::uint8_t* data) = 0;
    virtual bool PlayPeriod(const std::uint8_t* data) = 0;
    bool Stopping() const { return m_stopping.load(std::memory_order_relaxed); }
    void SetError(std::string text);

private:
    void Run();

    OpenParams m_params;
    PeriodCallback m_callback;
    // Whatever the back-end, no device delivers faster than real time beyond what it buffers.
    PeriodClock m_clock;
    std::thread m_thread;
    bool m_started = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::uint64_t> m_periods{0};
    mutable std::mutex m_errorLock;
    std::string m_error;
};

// How long one period of `params` lasts.
PeriodClock::Clock::duration PeriodOf(const OpenParams& params);

// Real-time scheduling for the calling device thread where the system allows it; when it does
// not, the thread goes on at normal priority and the process says so once.
void RaiseDeviceThreadPriority();

// Checks a format and period every back-end can hold; the text of the refusal, or empty.
std::string CheckParams(const OpenParams& params);

}  // namespace ztr::audio
