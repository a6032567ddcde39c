// CASIODriverWrapper: the one driver host of the process. A thread of its own loads the chosen
// driver, creates its buffers and then waits to be told to quit; the driver calls back on its own
// thread, where the wrapper converts the captured half-buffer to float channels for the capture
// call-back and plays its queue of output buffers (the wrapper is that queue's pool).
//
// The blocks reach it only through AcquireDriverWrapper and ReleaseDriverWrapper, which attach and
// detach under one process-wide lock so that two blocks never create two wrappers.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "asio_types.h"
#include "sound_buffer_pool.h"

// Runs on the driver's thread: (user data, input channels, samples, float channel pointers). A
// call with no samples (and no channels) says the driver has stopped for good.
using AsioCaptureCallback = void (*)(void* userData, long channels, long samples, float** data);

class CASIODriverWrapper : public CSoundBufferPool {
public:
    CASIODriverWrapper();
    ~CASIODriverWrapper() override;

    void SetSampleRate(int rate) { m_requestedRate = rate; }
    int GetSampleRate() const { return static_cast<int>(m_requestedRate); }
    void SetDriverIndex(int index) { m_driverIndex = index; }
    static long GetNumInputs();
    static long GetNumOutputs();
    static long GetBufferSize();
    static void SetCaptureCallback(AsioCaptureCallback callback, void* userData);
    void Start();
    void Stop();
    // Queues a copy of buffer for playing; when M - 2 buffers already wait (M the pool's
    // maximum), they are dropped first, so latency stays bounded.
    void Write(IDTSoundBuffer* buffer);
    void SetFormat(const ZTR_SOUNDBUFFER_INIT_DATA* pFormat) override;
    void PrepareOutputPool();

    // The driver's call-backs.
    static void BufferSwitch(LONG index, LONG processNow);
    static ztr::asio::ASIOTime* BufferSwitchTimeInfo(ztr::asio::ASIOTime* time, LONG index,
                                                     LONG processNow);
    static void SampleRateDidChange(double rate);
    static LONG AsioMessage(LONG selector, LONG value, void* message, double* option);

    // A driver that stopped for good (its server went away) asks for a reset with the reason as
    // the message; no buffer switch comes after it. The blocks learn it here: whether the driver
    // is lost, the text for the message log, and TakeLossReport, true for the one caller of the
    // process that is to report it.
    static bool IsDriverLost();
    static std::string LossText();
    static bool TakeLossReport();

    // The thread's two ends: false and the error text when the driver cannot be used.
    bool InitInstance(std::string* errorText);
    void ExitInstance();

    bool IsInitialised() const { return m_initialised; }

private:
    int m_driverIndex = 0;
    double m_requestedRate = 0.0;
    bool m_outputFormatKnown = false;
    bool m_initialised = false;
    std::atomic<long> m_startCount{0};
};

// The process's wrapper for a block: attached when one runs (user count + 1), else created with
// the block's driver, rate and (for an output block, non-NULL) output format, its thread started
// and its initialisation awaited for at most a few seconds. NULL and *errorText when the driver
// could not be initialised. *rateDiffers: an existing wrapper runs at another rate (it is
// attached all the same, so that the block's Done detaches it).
CASIODriverWrapper* AcquireDriverWrapper(int driverIndex, int rate,
                                         const ZTR_SOUNDBUFFER_INIT_DATA* outputFormat,
                                         std::string* errorText, bool* rateDiffers);
// User count - 1; the last user ends the wrapper's thread and deletes the wrapper.
void ReleaseDriverWrapper(CASIODriverWrapper* wrapper);
